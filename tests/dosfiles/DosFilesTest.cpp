// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosFiles.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "dosfiles/DosNames.hpp"
#include "dosfiles/DosText.hpp"
#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

// The extension is what follows the last dot, so "A.B.IN" matches "*.IN", and "*.*" also takes a
// name without one. A question mark may stand for no character at the end of a part: "RUN?.OUT"
// takes RUN.OUT and RUN1.OUT but not RUN12.OUT. A mask without a dot asks for no extension, except
// that "*" alone takes everything.
TEST(DosMask, WildCardsAreMatchedPerNamePartWithoutCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"SAMPLE.IN", "*.IN", true},       {"sample.in", "*.IN", true},      {"SAMPLE.INP", "*.IN", false},
      {"SAMPLE", "*.IN", false},         {"A.B.IN", "*.IN", true},         {"SAMPLE.OUT", "*.*", true},
      {"SAMPLE", "*.*", true},           {"SAMPLE", "*", true},            {"SAMPLE.IN", "*", true},
      {"RUN1.OUT", "RUN?.OUT", true},    {"RUN.OUT", "RUN?.OUT", true},    {"RUN12.OUT", "RUN?.OUT", false},
      {"RUN1.OUT", "R*1.O?T", true},     {"PIC.PI", "*.PI?", true},        {"PIC.PIC", "P*", false},
      {"PRINTER.DAT", "printer.dat", true},
  };
  for (const Case& k : cases) EXPECT_EQ(matchesDosMask(k.name, k.mask), k.matches) << k.name << " " << k.mask;
}

TEST(DosFiles, ResolvesNamesAndFolderPartsInAnyCase) {
  testing::CurrentScratchFolder folder;
  std::filesystem::create_directories(folder.path() / "Data" / "grav");
  folder.write("Data/grav/Egm96.Grv");
  // These two names differ only in case, so the test needs a file system that keeps them apart;
  // each must be found by its own exact spelling.
  folder.write("exact.dat");
  folder.write("EXACT.DAT");
  // The result has the spelling on the disk and not the one asked for, so it can be opened as it
  // stands.
  EXPECT_EQ(findDosFile("DATA\\GRAV\\EGM96.GRV"), std::filesystem::path("Data/grav/Egm96.Grv"));
  EXPECT_EQ(findDosFile("exact.dat"), std::filesystem::path("exact.dat"));
  EXPECT_EQ(findDosFile("EXACT.DAT"), std::filesystem::path("EXACT.DAT"));
  EXPECT_FALSE(findDosFile("Data"));
  EXPECT_FALSE(findDosFile("nope/EGM96.GRV"));
  EXPECT_FALSE(findDosFile(""));
  EXPECT_TRUE(dosFileExists((folder.path() / "data/GRAV/egm96.grv").string()));
  const auto names = findDosFiles("data/grav/*.GRV");
  ASSERT_EQ(names.size(), 1u);
  // A search gives bare names, without the folder part of the mask.
  EXPECT_EQ(names[0], "Egm96.Grv");
}

TEST(DosFiles, SearchIsSortedWithoutCaseAndMissingFolderGivesNothing) {
  testing::CurrentScratchFolder folder;
  // The files are written out of order so that the result shows the sorting. A.IN comes before
  // a2.in because a dot sorts before the digit 2.
  for (const char* n : {"b.in", "A.IN", "c.IN", "a2.in"}) folder.write(n);
  EXPECT_EQ(findDosFiles("*.in"), (std::vector<std::string>{"A.IN", "a2.in", "b.in", "c.IN"}));
  EXPECT_TRUE(findDosFiles("missing/*.in").empty());
}

TEST(DosFiles, ReadsCrLfAndLfLines) {
  testing::CurrentScratchFolder folder;
  // The last line has no line end and must still be returned.
  folder.write("t.txt", "one\r\ntwo\nthree");
  const auto lines = readDosTextLines("t.txt");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two", "three"}));
  // A file that cannot be read gives no list at all, which a caller can tell from an empty one.
  EXPECT_FALSE(readDosTextLines("missing.txt"));
}

TEST(DosNames, UpperCaseChangesAsciiLettersOnly) {
  EXPECT_EQ(toUpperAscii("Osculating-1x"), "OSCULATING-1X");
  // The byte E9 lies outside ASCII and has to stay as it is, whatever character set the name was
  // written in.
  EXPECT_EQ(toUpperAscii("\xe9t\xe9.in"), "\xe9T\xe9.IN");
  EXPECT_TRUE(equalIgnoringCase("Egm96.Grv", "EGM96.GRV"));
  // One name is the beginning of the other, so a comparison that stopped at the shorter end would
  // wrongly call them equal.
  EXPECT_FALSE(equalIgnoringCase("EGM96.GRV", "EGM96.GR"));
  EXPECT_EQ(withSlashes("DATA\\GRAV\\X.GRV"), "DATA/GRAV/X.GRV");
}

}  // namespace
}  // namespace tavo
