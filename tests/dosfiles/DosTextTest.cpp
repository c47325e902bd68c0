// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosText.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolderTest.hpp"

namespace tavo {
namespace {

using Lines = std::vector<std::string>;

// The mission and gravity readers: lines end at LF (one CR before it is
// dropped); the tables the plotter reads: CR LF, LF or CR.
constexpr DosTextOptions missionText{true, false};
constexpr DosTextOptions tableText{true, true};

// The lines of bytes from each source the reader takes; all three must agree.
// Each line's text and line end give back the bytes up to the mark (unless
// a line was cut).
struct DosTextTest : testing::ScratchFolderTest {
  Lines linesOf(const std::string& bytes, DosTextOptions options, std::vector<DosLine>* whole = nullptr) {
    std::ofstream("F.TXT", std::ios::binary) << bytes;
    std::istringstream stream(bytes);
    DosTextReader file(options), text(options), streamed(options);
    EXPECT_TRUE(file.open("F.TXT"));
    text.openText(bytes);
    streamed.openStream(stream);
    Lines lines;
    std::string kept;
    bool cut = false;
    for (DosLine line; file.nextLine(line);) {
      lines.push_back(line.text);
      kept += line.text;
      kept += line.ending();
      cut = cut || line.tooLong;
      if (whole) whole->push_back(line);
      EXPECT_EQ(file.lineNumber(), static_cast<long long>(lines.size()));
    }
    EXPECT_EQ(file.failure(), "");
    if (!cut) EXPECT_EQ(kept, options.endOfFileMark ? bytes.substr(0, bytes.find(dosEndOfFileMark)) : bytes);
    for (DosTextReader* other : {&text, &streamed}) {
      Lines again;
      std::string keptAgain;
      for (DosLine line; other->nextLine(line);) {
        again.push_back(line.text);
        keptAgain += line.text;
        keptAgain += line.ending();
      }
      EXPECT_EQ(again, lines) << "another source of the same bytes";
      EXPECT_EQ(keptAgain, kept) << "another source of the same bytes";
    }
    return lines;
  }
};

TEST_F(DosTextTest, LineEndsOfEachKindOfReaderAndTheEndOfFileMark) {
  const struct {
    const char* bytes;
    Lines mission, table;
  } cases[] = {
      {"", {}, {}},
      {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
      // A CR alone ends a table's line; in a mission it stays (and is refused there).
      {"a\nb\rc\r\n\r\nd", {"a", "b\rc", "", "d"}, {"a", "b", "c", "", "d"}},
      {"a\r\r\nb", {"a\r", "b"}, {"a", "", "b"}},
      {"end\r", {"end"}, {"end"}},  // one CR at the end is the line end
      // The mark ends the text, inside a line or at its start.
      {"a\r\nb\r\n\x1A", {"a", "b"}, {"a", "b"}},
      {"a\r\nb\x1A\r\nc\r\n", {"a", "b"}, {"a", "b"}},
      {"end\r\x1A rest", {"end"}, {"end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(linesOf(c.bytes, missionText), c.mission);
    EXPECT_EQ(linesOf(c.bytes, tableText), c.table);
  }
  // Without the mark option 0x1A is an ordinary character.
  EXPECT_EQ(linesOf("x\x1Ay", {}), Lines{"x\x1Ay"});
  std::vector<DosLine> marked;
  linesOf("one\r\ntwo\x1A", tableText, &marked);
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_FALSE(marked[0].endOfFileMark);
  EXPECT_TRUE(marked[1].endOfFileMark);
  // How each line ended: CR LF, LF, a CR alone (a table's), none.
  std::vector<DosLine> ends;
  linesOf("a\r\nb\nc\rd", tableText, &ends);
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_EQ(ends[0].ending(), "\r\n");
  EXPECT_EQ(ends[1].ending(), "\n");
  EXPECT_EQ(ends[2].ending(), "\r");
  EXPECT_EQ(ends[3].ending(), "");
}

TEST_F(DosTextTest, LongLinesAreCutAndLinesCrossBlockBoundaries) {
  // A first line of 65535 characters puts its CR at the end of the reader's
  // first 64 KiB block and its LF at the start of the next; lines of 999
  // characters then end at ever other offsets of the blocks.
  constexpr std::size_t bound = 4096;
  const std::string longLine(65535, 'x');
  std::string bytes = longLine + "\r\n";
  Lines expected{longLine.substr(0, bound)};
  for (int i = 0; i < 200; ++i) {
    std::string line(999, static_cast<char>('a' + i % 26));
    expected.push_back(line);
    bytes += line + "\r\n";
  }
  bytes += "after";
  expected.push_back("after");
  for (bool carriageReturnEndsLine : {false, true}) {
    std::vector<DosLine> lines;
    EXPECT_EQ(linesOf(bytes, {true, carriageReturnEndsLine, bound}, &lines), expected);
    ASSERT_EQ(lines.size(), 202u);
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_FALSE(lines[1].tooLong);
    EXPECT_FALSE(lines[201].tooLong);
  }
  // A line of exactly the bound is whole, its CR LF not counted.
  std::vector<DosLine> exact;
  linesOf(std::string(bound, 'y') + "\r\nz", {true, false, bound}, &exact);
  ASSERT_EQ(exact.size(), 2u);
  EXPECT_FALSE(exact[0].tooLong);
  EXPECT_EQ(exact[0].text.size(), bound);
}

TEST_F(DosTextTest, CharactersEndAtTheMark) {
  DosTextReader reader(missionText);
  reader.openText("1, 2\r\n3\x1A 4");
  std::string read;
  for (; reader.more(); reader.advance()) read += reader.peek();
  EXPECT_EQ(read, "1, 2\r\n3");
  EXPECT_TRUE(reader.endOfFileMarkSeen());
}

TEST_F(DosTextTest, FilesThatCannotBeReadSayWhy) {
  DosTextReader reader(tableText);
  EXPECT_FALSE(reader.open("MISSING.OUT"));
  EXPECT_NE(reader.failure(), "");
  DosLine line;
  EXPECT_FALSE(reader.nextLine(line));

  // A folder opens but every read of it fails: the end of the file, with the reason.
  std::filesystem::create_directory("DIR.OUT");
  ASSERT_TRUE(reader.open("DIR.OUT"));
  EXPECT_FALSE(reader.nextLine(line));
  EXPECT_NE(reader.failure(), "");
}

}  // namespace
}  // namespace tavo
