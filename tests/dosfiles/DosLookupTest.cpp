// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosFiles.hpp"

#include <gtest/gtest.h>

#include "dosfiles/DataPath.hpp"
#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

using testing::ScratchFolder;

// Each lookup must return the path as it was written to the disk, however the folders and the name
// are spelled in the request. The base folder counts for relative names; an absolute one needs
// none.
TEST(DosLookup, MatchesEveryPartOfTheNameRegardlessOfCase) {
  ScratchFolder folder;
  const auto grv = folder.write("egm96.grv", "x");
  const auto nested = folder.write("Data/Fields/jgm3.GRV", "x");

  EXPECT_EQ(findDosFile("egm96.grv", folder.path()), grv);
  EXPECT_EQ(findDosFile("EGM96.GRV", folder.path()), grv);
  EXPECT_EQ(findDosFile("DATA/FIELDS/JGM3.grv", folder.path()), nested);
  EXPECT_EQ(findDosFile("data\\fields\\JGM3.GRV", folder.path()), nested);  // DOS separators
  EXPECT_EQ(findDosFile((folder.path() / "DATA/fields/JGM3.GRV").string()), nested);  // absolute
}

TEST(DosLookup, PrefersTheExactSpellingThenByteOrder) {
  ScratchFolder folder;
  // The three spellings can only exist side by side where the file system tells upper from lower
  // case.
  folder.write("sample.in", "lower");
  folder.write("Sample.in", "mixed");
  const auto upper = folder.write("SAMPLE.IN", "upper");
  EXPECT_EQ(findDosFile("SAMPLE.IN", folder.path()), upper);
  EXPECT_EQ(findDosFile("sample.IN", folder.path()), upper);  // "SAMPLE.IN" < "Sample.in" < "sample.in"
}

TEST(DosLookup, OnlyRegularFilesAreFound) {
  ScratchFolder folder;
  // The folder SUB really exists, so the lookups of "sub" and "SUB/" fail because of what they
  // name and not because nothing is there.
  folder.write("SUB/A.IN", "x");
  EXPECT_FALSE(findDosFile("MISSING.GRV", folder.path()));
  EXPECT_FALSE(findDosFile("sub", folder.path()));          // a folder
  EXPECT_FALSE(findDosFile("NONE/A.IN", folder.path()));    // no such folder
  EXPECT_FALSE(findDosFile("", folder.path()));
  EXPECT_FALSE(findDosFile("SUB/", folder.path()));
}

// Candidates of the wrong kind are dropped before the spelling and the byte order are weighed;
// otherwise an entry that cannot be used would hide one that can.
TEST(DosLookup, TheTieRuleOnlyWeighsEntriesOfTheKindLookedFor) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.path() / "Field.grv");
  const auto file = folder.write("field.GRV", "x");
  // This file has exactly the spelling of the folder part looked up below, so it would win over
  // DATA if its kind did not matter.
  folder.write("data", "a file, not the folder");
  const auto nested = folder.write("DATA/X.IN", "x");
  EXPECT_EQ(findDosFile("FIELD.GRV", folder.path()), file);  // "Field.grv" sorts first but is a folder
  // This lookup takes files and folders alike, so here byte order decides and the folder wins: "F"
  // comes before "f".
  EXPECT_EQ(findDosEntry("FIELD.GRV", folder.path()), folder.path() / "Field.grv");
  EXPECT_EQ(findDosFile("data\\x.in", folder.path()), nested);  // the file "data" is no folder
  EXPECT_EQ(entryKindWords(folder.path() / "Field.grv"), "a folder");
}

TEST(DataPath, LooksInTheBaseFolderFirstThenInEachFolderInTurn) {
  ScratchFolder base, first, second;
  const auto own = base.write("own.dat");
  // The second folder holds this name too, in another spelling. Neither is spelled like the
  // request, so the order of the folders decides.
  const auto early = first.write("Both.Dat");
  second.write("both.dat");
  const auto late = second.write("LATE.DAT");
  // The base folder is not in the list; it is passed to each lookup and searched before the listed
  // folders.
  const DataPath path{{first.path(), second.path()}};
  EXPECT_EQ(path.find("OWN.DAT", base.path()), own);
  EXPECT_EQ(path.find("BOTH.DAT", base.path()), early);
  EXPECT_EQ(path.find("late.dat", base.path()), late);
  // A name found in none of the three folders gives an empty result.
  EXPECT_FALSE(path.find("NONE.DAT", base.path()));
  // An absolute name means that file only.
  EXPECT_FALSE(path.find((base.path() / "LATE.DAT").string(), base.path()));
}

}  // namespace
}  // namespace tavo
