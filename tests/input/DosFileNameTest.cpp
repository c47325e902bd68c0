/*
 * Checks how a DOS-style path is matched to a real file: which spellings match, which file wins
 * when several do, and what counts as not found. Each test builds its own scratch folder and,
 * where a file should be found, compares the result with the path that write() returned.
 */
#include "input/DosFileName.hpp"

#include <gtest/gtest.h>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

using testing::ScratchFolder;

TEST(DosFileName, MatchesEveryPartOfTheNameRegardlessOfCase) {
  ScratchFolder folder;
  const auto grv = folder.write("egm96.grv", "x");
  const auto nested = folder.write("Data/Fields/jgm3.GRV", "x");

  EXPECT_EQ(findDosFile("egm96.grv", folder.path()), grv);
  EXPECT_EQ(findDosFile("EGM96.GRV", folder.path()), grv);
  EXPECT_EQ(findDosFile("DATA/FIELDS/JGM3.grv", folder.path()), nested);
  EXPECT_EQ(findDosFile("data\\fields\\JGM3.GRV", folder.path()), nested);  // DOS separators
  EXPECT_EQ(findDosFile((folder.path() / "DATA/fields/JGM3.GRV").string()), nested);  // absolute
}

// The three names differ only in case, so this needs a file system that keeps them as separate
// files.
TEST(DosFileName, PrefersTheExactSpellingThenByteOrder) {
  ScratchFolder folder;
  folder.write("sample.in", "lower");
  folder.write("Sample.in", "mixed");
  const auto upper = folder.write("SAMPLE.IN", "upper");
  EXPECT_EQ(findDosFile("SAMPLE.IN", folder.path()), upper);
  // No file is spelled this way, so byte order decides: 'S' sorts before 's', then 'A' before 'a'.
  EXPECT_EQ(findDosFile("sample.IN", folder.path()), upper);  // "SAMPLE.IN" < "Sample.in" < "sample.in"
}

TEST(DosFileName, OnlyRegularFilesAreFound) {
  ScratchFolder folder;
  folder.write("SUB/A.IN", "x");
  EXPECT_FALSE(findDosFile("MISSING.GRV", folder.path()));
  // Matches SUB when case is ignored, so the refusal comes from its being a folder and not from a
  // missing name.
  EXPECT_FALSE(findDosFile("sub", folder.path()));          // a folder
  EXPECT_FALSE(findDosFile("NONE/A.IN", folder.path()));    // no such folder
  EXPECT_FALSE(findDosFile("", folder.path()));
  EXPECT_FALSE(findDosFile("SUB/", folder.path()));
}

}  // namespace
}  // namespace tavo
