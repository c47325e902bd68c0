// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/FileSelection.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

// Drives the file selection dialogue with scripted keys on a headless console and checks the
// resulting text screen cell by cell. The PickFromList tests feed a made-up list straight to
// pickFromList, so they cover layout, scrolling and cursor rules without a disk. The
// SelectFileTest cases write real files into a scratch folder and go through selectFile, which
// adds the directory search, the notice for an empty result and the write-back of the chosen name.
// Keys have to be queued before the call, because the dialogue reads them while it runs. The four
// attributes differ from each other, so a cell drawn in the wrong role is noticed.
constexpr std::uint8_t textAttr = 15, cellAttr = 112, currentAttr = 23, frameAttr = 118;

// Entry 0 holds the mask, so names are numbered from 1 and list[i] is file i. Each name is padded
// to the 12 characters of a grid cell, as "F01.IN" plus six blanks.
FileList numberedList(int n) {
  FileList list{"*.IN"};
  for (int i = 1; i <= n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%02d.IN      ", i);
    list.push_back(name);
  }
  return list;
}

// Grid cell position of the visible name k (0-based from the first visible).
std::pair<int, int> cellOf(int k) {
  // The grid has 7 rows and 5 columns and fills downwards: k = 10 gives row 10 + 3 = 13 and column
  // 22. Only k from 0 to 34 is valid; 35 would read past the array.
  static const int columns[] = {8, 22, 36, 50, 64};
  return {10 + k % 7, columns[k / 7]};
}

struct PickResult {
  int index;
  int key;
};

// The count argument works both ways: it goes in as the number of names and comes back as the
// 1-based index of the current one. It is a by-value parameter here, so the caller's number stays
// as it was.
PickResult pick(HeadlessConsole& pc, const FileList& list, int count) {
  int key = 0;
  pickFromList(pc.console, list, count, key, textAttr, cellAttr, currentAttr, frameAttr);
  return {count, key};
}

// Ten names fill the first column and three cells of the second. The corner and side codes are the
// single-line box characters of code page 437, and the frame on rows 9 and 17 encloses the seven
// name rows 10 to 16.
TEST(PickFromList, LayoutAndFillOrderDownEachColumn) {
  HeadlessConsole pc("\r");
  const FileList list = numberedList(10);
  pick(pc, list, 10);
  const TextScreen& s = pc.console.screen;
  EXPECT_EQ(textAt(s, 7, 7, 16), "10 file(s) found");
  EXPECT_EQ(s.at(7, 7).attr, textAttr);
  EXPECT_EQ(s.at(9, 6), (TextCell{218, frameAttr}));
  EXPECT_EQ(s.at(9, 77), (TextCell{191, frameAttr}));
  EXPECT_EQ(s.at(17, 6), (TextCell{192, frameAttr}));
  EXPECT_EQ(s.at(17, 77), (TextCell{217, frameAttr}));
  EXPECT_EQ(s.at(13, 6), (TextCell{179, frameAttr}));
  EXPECT_EQ(s.at(13, 7), (TextCell{' ', cellAttr}));
  EXPECT_EQ(s.at(13, 76), (TextCell{' ', cellAttr}));
  for (int k = 0; k < 10; ++k) {
    const auto [row, col] = cellOf(k);
    EXPECT_EQ(textAt(s, row, col, 12), list[static_cast<std::size_t>(k + 1)]) << k;
    EXPECT_EQ(s.at(row, col).attr, k == 0 ? currentAttr : cellAttr) << k;
  }
  const auto [row10, col10] = cellOf(10);  // after the last name: blanks
  EXPECT_EQ(textAt(s, row10, col10, 12), std::string(12, ' '));
  EXPECT_EQ(textAt(s, 19, 7, 23), "Filename : F01.IN      ");
  EXPECT_EQ(textAt(s, 24, 5, 49), "Use cursor keys to select file then press <ENTER>");
}

TEST(PickFromList, ThirtySixthNameAppearsWhenGridScrollsByOneColumn) {
  HeadlessConsole pc;
  const FileList list = numberedList(36);
  for (int i = 0; i < 34; ++i) pc.keys.add(keyDown);
  pc.keys.add('\r');
  // After 34 presses the 35th name is current and the 36th is still hidden.
  {
    const PickResult r = pick(pc, list, 36);
    EXPECT_EQ(r.index, 35);
    const TextScreen& s = pc.console.screen;
    EXPECT_EQ(textAt(s, 10, 8, 6), "F01.IN");
    EXPECT_EQ(textAt(s, 16, 64, 6), "F35.IN");
  }
  // The second call starts again on the first name, so 35 presses reach name 36. The grid then
  // moves on by one column of 7 names, and name 36 has k = 36 - 8 = 28, which is row 10 of the
  // last column.
  for (int i = 0; i < 35; ++i) pc.keys.add(keyDown);
  pc.keys.add('\r');
  const PickResult r = pick(pc, list, 36);
  EXPECT_EQ(r.index, 36);
  const TextScreen& s = pc.console.screen;
  EXPECT_EQ(textAt(s, 10, 8, 6), "F08.IN");  // top = 8
  EXPECT_EQ(textAt(s, 16, 50, 6), "F35.IN");
  EXPECT_EQ(textAt(s, 10, 64, 6), "F36.IN");  // first row of the last grid column
  EXPECT_EQ(s.at(10, 64).attr, currentAttr);
  // This cell showed F30 while the grid was unscrolled, so blanks here prove that scrolling clears
  // the cells behind the last name.
  EXPECT_EQ(textAt(s, 11, 64, 12), std::string(12, ' '));
  EXPECT_EQ(textAt(s, 19, 18, 6), "F36.IN");
}

// Left and Right move by 7 names and are clamped to the list: with 12 names, Right goes 1, 8 and
// then 12 instead of 15. Six times Right in 40 names passes 36 and stops at 40 instead of 43.
TEST(PickFromList, CursorKeyRules) {
  struct Case {
    const char* what;
    int count;
    std::vector<std::int16_t> keys;
    int index;
  };
  const std::vector<Case> cases = {
      {"Up on the first name stays", 40, {keyUp}, 1},
      {"Down stops at the last name", 3, {keyDown, keyDown, keyDown, keyDown}, 3},
      {"Left in the first column jumps to the first name", 40, {keyDown, keyDown, keyDown, keyDown, keyLeft}, 1},
      {"Left goes back one column", 40, {keyRight, keyRight, keyDown, keyLeft}, 9},
      {"Right moves one column", 40, {keyRight, keyDown}, 9},
      {"Right in the last column stops at the last name", 12, {keyRight, keyRight}, 12},
      {"Right past the visible grid", 40, {keyRight, keyRight, keyRight, keyRight, keyRight, keyRight}, 40},
      {"Up from the top of a scrolled grid", 40, {keyRight, keyRight, keyRight, keyRight, keyRight, keyUp}, 35},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HeadlessConsole pc;
    for (auto key : k.keys) pc.keys.add(key);
    pc.keys.add('\r');
    const PickResult r = pick(pc, numberedList(k.count), k.count);
    EXPECT_EQ(r.index, k.index);
    EXPECT_EQ(r.key, keyEnter);
    char expected[8];
    std::snprintf(expected, sizeof expected, "F%02d.IN", k.index);
    // The name starts at column 18, behind the 11 characters of "Filename : " that begin at column
    // 7.
    EXPECT_EQ(textAt(pc.console.screen, 19, 18, 6), expected);
  }
}

TEST(PickFromList, ScrolledGridShowsCurrentNameWhereItBelongs) {
  HeadlessConsole pc;
  for (int i = 0; i < 5; ++i) pc.keys.add(keyRight);  // cur 36, top 8
  pc.keys.add(keyLeft);                              // cur 29, still visible
  pc.keys.add('\r');
  const PickResult r = pick(pc, numberedList(40), 40);
  EXPECT_EQ(r.index, 29);
  const TextScreen& s = pc.console.screen;
  EXPECT_EQ(textAt(s, 10, 8, 6), "F08.IN");
  // Name 29 is at k = 21, row 10 of the fourth column. The grid scrolls only when the current name
  // would leave it, so top stays 8 after the Left.
  const auto [row, col] = cellOf(29 - 8);
  EXPECT_EQ(textAt(s, row, col, 6), "F29.IN");
  EXPECT_EQ(s.at(row, col).attr, currentAttr);
}

// A key that does not move the cursor ends the pick and is handed back as it came. The index stays
// at 2, where Down left it, so the caller has to look at the key before it takes the index as a
// choice.
TEST(PickFromList, EndingKeys) {
  for (std::int16_t key : {std::int16_t{keyEsc}, std::int16_t{'a'}, std::int16_t{keyF1}, std::int16_t{keyPgDn}}) {
    HeadlessConsole pc;
    pc.keys.add(keyDown);
    pc.keys.add(key);
    const PickResult r = pick(pc, numberedList(5), 5);
    EXPECT_EQ(r.key, key);
    EXPECT_EQ(r.index, 2);
  }
}

// Google Test builds a new fixture for each test, so files and queued keys do not carry over from
// one to the next.
struct SelectFileTest : ::testing::Test {
  testing::CurrentScratchFolder folder;
  HeadlessConsole pc;
};

TEST_F(SelectFileTest, NoMatchingFileShowsNoticeAndEmptiesSpec) {
  folder.write("OTHER.OUT");
  pc.keys.add('x');
  std::string fileSpec = "*.IN";
  // A start value other than 0 shows that selectFile itself sets the result to 0.
  int selected = 7;
  selectFile(pc.console, "Please select", fileSpec, selected);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(fileSpec, "");
  EXPECT_EQ(pc.keys.remaining(), 0u);
  const TextScreen& s = pc.console.screen;
  EXPECT_EQ(textAt(s, 8, 21, 39), "No disk files of this type were found!!");
  EXPECT_EQ(textAt(s, 25, 26, 29), "< press any key to continue >");
  EXPECT_EQ(s.at(1, 2).ch, 201);
  EXPECT_EQ(s.at(8, 21).attr, 0x1F);
}

TEST_F(SelectFileTest, SingleFileHighlightedAndChosenWithEnter) {
  folder.write("one.in");
  folder.write("two.out");
  pc.keys.add('\r');
  std::string fileSpec = "*.IN";
  int selected = 0;
  selectFile(pc.console, "Please select the desired TAVO input data file", fileSpec, selected);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(fileSpec, "one.in      ");
  const TextScreen& s = pc.console.screen;
  EXPECT_EQ(textAt(s, 7, 7, 15), "1 file(s) found");
  EXPECT_EQ(textAt(s, 10, 8, 12), "one.in      ");
  EXPECT_EQ(s.at(10, 8).attr, 23);
  // The title as a light bar with a blank on each side.
  const std::string title = " Please select the desired TAVO input data file ";
  // The title with its blanks has 48 characters, so it starts at column 40 - 24 = 16.
  const int col = 40 - static_cast<int>(title.size()) / 2;
  EXPECT_EQ(textAt(s, 3, col, static_cast<int>(title.size())), title);
  EXPECT_EQ(s.at(3, col).attr, 0x70);
}

// Esc and an empty search both give 0; the kept mask tells them apart, since the empty search
// clears fileSpec.
TEST_F(SelectFileTest, EscKeepsTheMask) {
  folder.write("A.IN");
  pc.keys.add(keyEsc);
  std::string fileSpec = "*.IN";
  int selected = 0;
  selectFile(pc.console, "t", fileSpec, selected);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(fileSpec, "*.IN");
}

// Adds a file to the folder when it hands out a given key, to show that the
// dialogue searches the directory again.
class KeysThatCreateFile : public ScriptedKeySource {
 public:
  std::function<void()> onFirstKey;
  KeyEvent waitKey() override {
    // The hook runs before the first key is handed out and is then cleared, so the file is created
    // once and later waits go straight to the script.
    if (onFirstKey) {
      onFirstKey();
      onFirstKey = nullptr;
    }
    return ScriptedKeySource::waitKey();
  }
};

// Down makes N.IN current before the letter restarts the dialogue. Enter then yields A.IN only if
// the folder was read again and the cursor went back to 1: the old list would give M.IN, and so
// would a kept index of 2.
TEST_F(SelectFileTest, LetterKeyRestartsWithFreshDirectoryOnFirstName) {
  folder.write("M.IN");
  folder.write("N.IN");
  KeysThatCreateFile keys;
  keys.add(keyDown);
  keys.add('q');
  keys.add('\r');
  keys.onFirstKey = [&] { folder.write("A.IN"); };
  Console console(keys, pc.clock, pc.presenter);
  std::string fileSpec = "*.IN";
  int selected = 0;
  selectFile(console, "t", fileSpec, selected);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(fileSpec, "A.IN        ");
  EXPECT_EQ(textAt(console.screen, 7, 7, 15), "3 file(s) found");
}

// A grid cell has 12 columns, so a longer name shows its first 11 characters and a tilde. The
// filename line and fileSpec keep the full 27 characters, which are needed to open the file.
TEST_F(SelectFileTest, LongNameIsShownCutButChosenWhole) {
  folder.write("a_very_long_mission_name.in");
  pc.keys.add('\r');
  std::string fileSpec = "*.IN";
  int selected = 0;
  selectFile(pc.console, "t", fileSpec, selected);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(fileSpec, "a_very_long_mission_name.in");
  EXPECT_EQ(textAt(pc.console.screen, 10, 8, 12), "a_very_long~");
  EXPECT_EQ(textAt(pc.console.screen, 19, 18, 27), "a_very_long_mission_name.in");
  EXPECT_TRUE(fileExists(trimFileName(fileSpec)));
}

TEST_F(SelectFileTest, FileTestsMatchCaseInsensitivelyAndSkipFolders) {
  folder.write("Mixed.In");
  folder.write(".hidden.in");
  folder.write("x.inp");
  std::filesystem::create_directory(folder.path() / "DIR.IN");
  EXPECT_TRUE(fileExists("MIXED.IN"));
  EXPECT_TRUE(fileExists("mixed.in"));
  EXPECT_FALSE(fileExists("DIR.IN"));
  EXPECT_FALSE(fileExists("missing.in"));
  // "x.inp" does not count, as the mask must match the whole extension, and the folder DIR.IN is
  // left out although its name fits.
  EXPECT_EQ(countFiles("*.IN"), 2);
  EXPECT_EQ(countFiles("*.*"), 3);
  FileList list{"*.in"};
  listFiles(list);
  // The mask stays in entry 0, so two matches make three entries. The assertion stops the test
  // before the indexing below could run past a shorter list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], ".hidden.in  ");
  EXPECT_EQ(list[2], "Mixed.In    ");
}

}  // namespace
}  // namespace tavo
