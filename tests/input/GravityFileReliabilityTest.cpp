// A gravity coefficient file that goes away between the existence test of
// the mission reader and the read: the read says so, naming the file, and
// leaves the tables as they were.

#include <gtest/gtest.h>

#include <filesystem>

#include "input/DosFileName.hpp"
#include "input/GravityFile.hpp"
#include "input/TemporaryFolder.hpp"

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
    test::TemporaryFolder folder;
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

}  // namespace
}  // namespace tavo
