// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// A gravity coefficient file that goes away between the existence test of
// the mission reader and the read, or fails in the middle of the read, and
// one read a block at a time: the read says what went wrong, naming the
// file, and leaves the tables as they were; blocks change nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "dosfiles/DosFiles.hpp"
#include "input/GravityFile.hpp"
#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;

TEST(GravityFileReliability, AFileGoneAfterTheExistenceTestIsReportedAndChangesNothing) {
  struct Case {
    const char* name;
    void (*replace)(const fs::path&);
  };
  const Case cases[] = {
      {"removed", [](const fs::path& p) { fs::remove(p); }},
      {"replaced by a folder",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  for (const Case& c : cases) {
    testing::ScratchFolder folder;
    folder.write("EGM96.GRV", "2, 0, -1.0826266835531514E-03, 0.0\r\n");
    const auto found = findDosFile("egm96.grv", folder.path());
    ASSERT_TRUE(found) << c.name;
    c.replace(*found);
    GravityTables tables;
    tables.c[2][0] = -2e-3;
    const auto error = readGravityFile(*found, "egm96.grv", tables);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->message(), "egm96.grv: the file cannot be opened for reading") << c.name;
    EXPECT_EQ(tables.c[2][0], -2e-3) << c.name;
  }
}

// The file as a stream is read 64 KiB at a time. Blanks before the first
// field change nothing, so with a run of them in front every place of a text
// in turn falls on the end of the first block: a field, a record, a pair of
// commas or an error straddling two blocks reads as in one piece.
TEST(GravityFileReliability, ReadingInBlocksGivesWhatReadingTheWholeTextGives) {
  constexpr std::size_t block = 1 << 16;
  const std::string texts[] = {
      "2,\n0,\n-1.0826e-3\n0 3 1\n2.5e-6,-7e-7\n\n",
      "2, 0, -1.0826e-3, 0\r\n3, 1, 2.5e-6, -7e-7\r\n\x1a" "3, 2, x",
      "2, 0, -1.0826e-3,, 0\r\n",
      "2, 0, -1.0826e-3, 0\r\n3, 1, 2.5e-6\r\n",
      "2, 0, -1.0826e-3, 0\r\n3, 1, 2.5e-6, -7e-7x\r\n",
  };
  for (const std::string& text : texts) {
    GravityTables whole;
    const auto wholeError = readGravityRecords(std::string_view(text), "T.GRV", whole);
    for (std::size_t into = 0; into <= text.size(); ++into) {
      std::istringstream stream(std::string(block - into, ' ') + text);
      GravityTables inBlocks;
      const auto error = readGravityRecords(stream, "T.GRV", inBlocks);
      ASSERT_EQ(error.has_value(), wholeError.has_value()) << text << " at " << into;
      if (error) {
        EXPECT_EQ(error->message(), wholeError->message()) << into;
      }
      EXPECT_TRUE(inBlocks.c == whole.c && inBlocks.s == whole.s) << text << " at " << into;
    }
  }
}

// A stream that gives its text and then fails, as a disk with a bad sector.
class FailingAfter : public std::streambuf {
 public:
  explicit FailingAfter(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("read error"); }

 private:
  std::string text_;
};

TEST(GravityFileReliability, AReadThatFailsHalfWayIsReportedAndChangesNothing) {
  FailingAfter source("2, 0, -1.0826e-3, 0\r\n3, 1, ");
  std::istream in(&source);
  GravityTables tables;
  tables.c[2][0] = -2e-3;
  const auto error = readGravityRecords(in, "egm96.grv", tables);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "egm96.grv: the file cannot be read");
  EXPECT_EQ(tables.c[2][0], -2e-3);
}

}  // namespace
}  // namespace tavo
