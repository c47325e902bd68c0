// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/OutputBrowser.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

using testing::CurrentScratchFolder;

// Row r of the window as its cells' bytes, with the trailing cells of code 0
// left off (a cell nothing was written to holds 0, not a blank).
std::string shown(const TextScreen& s, int row) {
  std::string text = textAt(s, row, 1, textColumns);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Only rows 1 to 24 belong to the viewer; row 25 is the status bar and is checked on its own.
std::vector<std::string> shownRows(const TextScreen& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 24; ++r) rows.push_back(shown(s, r));
  return rows;
}

// The 24 rows showing lines first..last of a numbered file, then blank rows.
std::vector<std::string> numberedRows(int first, int last) {
  std::vector<std::string> rows;
  for (int n = first; n <= last && rows.size() < 24; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "line %04d", n);
    rows.push_back(line);
  }
  // Short ranges are filled up with empty strings, which is what shown() returns for a row nothing
  // was written to.
  rows.resize(24);
  return rows;
}

// Without a width a line takes 11 bytes, 9 of text and CR LF; the tests that cut or append to
// files compute their offsets from that. With a width, dots fill the line so that text and line
// end together take exactly that many bytes. A width below 11 with CR LF would cut into the
// number.
std::string numberedLines(int count, const char* lineEnd = "\r\n", int width = 0) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "line %04d", n);
    std::string l = line;
    if (width > 0) l.resize(static_cast<std::size_t>(width) - std::char_traits<char>::length(lineEnd), '.');
    text += l + lineEnd;
  }
  return text;
}

// Takes its argument by value, so the padding to 24 rows works on a copy.
std::vector<std::string> rowsOf(std::vector<std::string> first) {
  first.resize(24);
  return first;
}

// Shows `name` in the browser's window, presses `keys` and then Esc.
TextScreen view(const std::string& name, const std::vector<std::int16_t>& keys) {
  HeadlessConsole pc;
  for (std::int16_t k : keys) pc.keys.add(k);
  pc.keys.add(keyEsc);
  viewTextFile(pc.console, name, browserWindow);
  // Keys left over mean that an earlier key ended the viewer, in which case the screen compared
  // later would not be the result of the whole script.
  EXPECT_EQ(pc.keys.remaining(), 0u) << "the viewer left before Esc";
  return pc.console.screen;
}

std::vector<std::int16_t> repeated(std::int16_t key, int times, std::vector<std::int16_t> then = {}) {
  std::vector<std::int16_t> keys(static_cast<std::size_t>(times), key);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// rows must hold 24 entries, because the test loop indexes it from 0 to 23; rowsOf and
// numberedRows take care of that.
struct ViewCase {
  const char* what;
  std::string content;
  std::vector<std::int16_t> keys;
  std::vector<std::string> rows;
};

TEST(ViewTextFile, KeysMoveTheViewAsTheKeyTableSays) {
  const std::string ten = numberedLines(10);
  const std::string thirty = numberedLines(30);
  // The first line has 82 characters for 80 columns, so X is the last one visible, and Y and Z
  // come into view with one Right each.
  const std::string wide = std::string(79, 'a') + "XYZ\r\n" + "0123456789\r\n";
  const std::vector<ViewCase> cases = {
      {"empty file", "", {}, rowsOf({})},
      {"empty file, Down PgDn End", "", {keyDown, keyPgDn, keyEnd}, rowsOf({})},
      {"empty file, Up PgUp Home", "", {keyUp, keyPgUp, keyHome}, rowsOf({})},
      {"10 lines", ten, {}, numberedRows(1, 10)},
      {"10 lines, Down PgDn End do nothing", ten, {keyDown, keyPgDn, keyEnd}, numberedRows(1, 10)},
      {"30 lines, End", thirty, {keyEnd}, numberedRows(8, 30)},
      {"30 lines, Down from line 7 as End", thirty, repeated(keyDown, 7), numberedRows(8, 30)},
      {"30 lines, a further Down does nothing", thirty, repeated(keyDown, 8), numberedRows(8, 30)},
      {"30 lines, PgDn", thirty, {keyPgDn}, numberedRows(25, 30)},
      {"30 lines, PgDn then PgUp", thirty, {keyPgDn, keyPgUp}, numberedRows(1, 24)},
      {"30 lines, End then Up", thirty, {keyEnd, keyUp}, numberedRows(7, 30)},
      {"30 lines, End then Home", thirty, {keyEnd, keyHome}, numberedRows(1, 24)},
      {"100 lines, PgDn twice", numberedLines(100), {keyPgDn, keyPgDn}, numberedRows(49, 72)},
      // From line 80, 26 lines down meets the end: the last line (100) less 22.
      {"100 lines, PgDn near the end", numberedLines(100), repeated(keyDown, 79, {keyPgDn}), numberedRows(78, 100)},
      {"keypad -, 5, + only redraw", thirty, {-74, -76, -78, 'x', keyF1}, numberedRows(1, 24)},
      {"a long line is cut at column 80", wide, {}, rowsOf({std::string(79, 'a') + "X", "0123456789"})},
      {"Right shifts every row", wide, {keyRight, keyRight}, rowsOf({std::string(77, 'a') + "XYZ", "23456789"})},
      {"Left shifts back", wide, {keyRight, keyRight, keyLeft}, rowsOf({std::string(78, 'a') + "XY", "123456789"})},
      {"Left at offset 0 does nothing", wide, {keyLeft}, rowsOf({std::string(79, 'a') + "X", "0123456789"})},
      {"Home returns to offset 0", wide, {keyRight, keyHome}, rowsOf({std::string(79, 'a') + "X", "0123456789"})},
      {"a last line without a line end", "one\r\ntwo", {}, rowsOf({"one", "two"})},
      {"a last line without a line end, End", numberedLines(29) + "last", {keyEnd}, [] {
         auto rows = numberedRows(8, 29);
         rows[22] = "last";
         return rows;
       }()},
      // Without a CR the next row starts where the line feed left the write column.
      {"LF alone keeps the column", "one\ntwo\n\nfour\n", {}, rowsOf({"one", std::string(3, '\0') + "two", "", std::string(6, '\0') + "four"})},
      {"Down onto and past an empty line moves one line each", "one\r\n\nthree\r\n" + thirty, {keyDown, keyDown},
       [] {
         auto rows = numberedRows(0, 23);
         rows[0] = "three";
         return rows;
       }()},
      {"CR overwrites, the LF keeps the column", "ABCDEF\rXY\nnext\r\n", {}, rowsOf({"XYCDEF", std::string(2, '\0') + "next"})},
      {"CR after CR clears the rest", "ABCDEF\rXY\r\nnext\r\n", {}, rowsOf({"XY", "next"})},
      {"a tab is blanks to the next stop", "a\tb\r\n\tc\r\n", {}, rowsOf({"a" + std::string(7, '\0') + "b", std::string(8, '\0') + "c"})},
      // The shift uses up the tab's blanks first: stops stay those of the unshifted view.
      {"a tab under the shift", "\tX\tY\r\n", repeated(keyRight, 3), rowsOf({std::string(5, '\0') + "X" + std::string(7, '\0') + "Y"})},
      {"a tab reaching the right edge ends the row", std::string(76, 'a') + "\tb\r\nnext\r\n", {},
       rowsOf({std::string(76, 'a'), "next"})},
  };
  for (const ViewCase& c : cases) {
    // Each case gets its own folder, so T.OUT holds just this case's content.
    CurrentScratchFolder folder;
    folder.write("T.OUT", c.content);
    const TextScreen s = view("T.OUT", c.keys);
    const std::vector<std::string> rows = shownRows(s);
    for (int r = 0; r < 24; ++r) EXPECT_EQ(rows[r], c.rows[r]) << c.what << ", row " << r + 1;
    EXPECT_EQ(s.at(1, 1).attr, 7) << c.what;
  }
}

// Steps one line at a time through a file of several buffer lengths, from
// the top to the end and back, checking the top row after every key.
TEST(ViewTextFile, DownAndUpAcrossTheBufferBoundariesMoveOneLine) {
  for (int width : {50, 64, 333}) {  // 64 puts line starts on the 16384-byte boundaries
    CurrentScratchFolder folder;
    const int count = 120000 / width;
    folder.write("BIG.OUT", numberedLines(count, "\r\n", width));
    const auto file = DosByteFile::open("BIG.OUT");
    ASSERT_TRUE(file);
    TextView v(*file, browserWindow);
    TextScreen s;
    v.draw(s);
    auto topLine = [&] { return shown(s, 1).substr(0, 9); };
    auto lineName = [](int n) { return numberedRows(n, n)[0]; };
    // The last top line in this loop is count - 23, where the final line stands on row 24. One
    // more Down would go to the End position, count - 22, so the way back below begins with count
    // - 24.
    for (int n = 2; n <= count - 23; ++n) {
      v.handleKey(keyDown);
      v.draw(s);
      ASSERT_EQ(topLine(), lineName(n)) << "width " << width << ", Down";
      // Lines have equal length, so line n starts at byte (n - 1) * width. This catches a position
      // that drifts while the drawn text still looks right.
      ASSERT_EQ(v.topPosition(), static_cast<std::uint64_t>(n - 1) * width);
    }
    // Shows that the buffer has moved along the file several times; otherwise the walk would not
    // have crossed its boundaries.
    EXPECT_GT(v.buffer().start(), 3 * ViewerBuffer::standardHalf);
    for (int n = count - 24; n >= 1; --n) {
      v.handleKey(keyUp);
      v.draw(s);
      ASSERT_EQ(topLine(), lineName(n)) << "width " << width << ", Up";
    }
    EXPECT_EQ(v.buffer().start(), 0u);
    v.handleKey(keyEnd);
    v.draw(s);
    EXPECT_EQ(topLine(), lineName(count - 22));
    EXPECT_EQ(shown(s, 23).substr(0, 9), lineName(count));
    EXPECT_EQ(shown(s, 24), "");
    v.handleKey(keyHome);
    v.draw(s);
    EXPECT_EQ(topLine(), lineName(1));
    EXPECT_EQ(v.buffer().start(), 0u);
  }
}

// PgDn and PgUp through the whole file, compared line for line with what the
// file holds.
TEST(ViewTextFile, PagesThroughALongFile) {
  CurrentScratchFolder folder;
  const int count = 2000;  // about 96 kB
  folder.write("BIG.OUT", numberedLines(count, "\r\n", 48));
  const auto file = DosByteFile::open("BIG.OUT");
  ASSERT_TRUE(file);
  TextView v(*file, browserWindow);
  TextScreen s;
  int top = 1;
  for (; top + 24 <= count; top += 24) {
    v.draw(s);
    ASSERT_EQ(shown(s, 1).substr(0, 9), numberedRows(top, top)[0]);
    ASSERT_EQ(shown(s, 24).substr(0, 9), numberedRows(top + 23, top + 23)[0]);
    v.handleKey(keyPgDn);
  }
  v.draw(s);
  EXPECT_TRUE(v.atEnd());
  for (; top > 1; top -= 24) v.handleKey(keyPgUp);
  v.draw(s);
  EXPECT_EQ(shown(s, 1).substr(0, 9), "line 0001");
}

// A table that a run is still writing, and one that is cut short while shown.
TEST(ViewTextFile, FollowsAFileThatGrowsOrShrinksWhileShown) {
  CurrentScratchFolder folder;
  folder.write("RUN.OUT", numberedLines(3));
  const auto file = DosByteFile::open("RUN.OUT");
  ASSERT_TRUE(file);
  TextView v(*file, browserWindow);
  TextScreen s;
  v.draw(s);
  EXPECT_EQ(shownRows(s), numberedRows(1, 3));
  {
    std::ofstream(folder.path() / "RUN.OUT", std::ios::binary | std::ios::app) << numberedLines(1000).substr(33);
  }
  v.handleKey(-76);  // keypad 5: drawn again
  v.draw(s);
  EXPECT_EQ(shownRows(s), numberedRows(1, 24));
  v.handleKey(keyEnd);  // the end flag of the first drawing went with the growth
  v.draw(s);
  EXPECT_EQ(shownRows(s), numberedRows(978, 1000));

  // Cut to 5 lines and a half: nothing of what was held beyond shows.
  std::filesystem::resize_file(folder.path() / "RUN.OUT", 5 * 11 + 4);
  v.handleKey(-76);
  v.draw(s);
  EXPECT_EQ(shownRows(s), rowsOf({"line 0001", "line 0002", "line 0003", "line 0004", "line 0005", "line"}));
  v.handleKey(keyEnd);
  v.draw(s);
  EXPECT_EQ(shownRows(s), rowsOf({"line 0001", "line 0002", "line 0003", "line 0004", "line 0005", "line"}));
  std::filesystem::resize_file(folder.path() / "RUN.OUT", 0);
  // With nothing left in the file, the position held from before lies beyond its end; these keys
  // must still lead to a blank window.
  for (std::int16_t k : {keyDown, keyUp, keyPgDn, keyEnd, keyHome}) {
    v.handleKey(k);
    v.draw(s);
    EXPECT_EQ(shownRows(s), rowsOf({})) << k;
  }
}

// A file whose reads fail from some offset on.
class FailingFile : public ByteFile {
 public:
  // readable must not exceed the number of bytes, because readAt checks offsets against it alone
  // before copying.
  FailingFile(std::string bytes, std::uint64_t readable) : bytes_(std::move(bytes)), readable_(readable) {}
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    if (offset >= readable_) return 0;
    // A read that crosses the limit returns the bytes before it, a short count; only a read
    // starting at or behind the limit returns 0.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), readable_ - offset));
    std::copy_n(bytes_.data() + offset, n, into.data());
    return n;
  }
  // Reports the full size although the tail cannot be read, so a viewer that trusted the length
  // alone would place End in the wrong spot.
  std::optional<std::uint64_t> length() override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::uint64_t readable_;
};

TEST(ViewTextFile, AReadErrorIsTheEndOfTheFile) {
  const std::string text = numberedLines(8000);  // 88 kB
  constexpr std::uint64_t readable = 3636 * 11 + 5;  // inside line 3637: "line "
  FailingFile file(text, readable);
  HeadlessConsole pc;
  for (std::int16_t k : {keyEnd, keyDown, keyPgDn}) pc.keys.add(k);
  pc.keys.add(keyEsc);
  viewTextFile(pc.console, file, browserWindow);
  auto rows = numberedRows(3637 - 22, 3637);
  rows[22] = "line ";
  rows[23] = "";
  EXPECT_EQ(shownRows(pc.console.screen), rows);
}

TEST(ViewTextFile, DrawsOnlyInsideItsWindow) {
  CurrentScratchFolder folder;
  folder.write("T.OUT", numberedLines(40, "\r\n", 30));
  HeadlessConsole pc;
  TextScreen& s = pc.console.screen;
  // The marker cell makes a stray write visible in text or colour. The file's lines are 28
  // characters long and the window only 10 wide, so a missing cut at the right edge would show up
  // here.
  for (TextCell& c : s.cells) c = TextCell{'#', 0x1E};
  const ViewerWindow window{5, 11, 10, 20, 0x4F, 8};  // 6 rows of 10 columns
  pc.keys.add(keyPgDn);  // 8 lines down, 2 up
  pc.keys.add(keyEsc);
  viewTextFile(pc.console, "T.OUT", window);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const bool inside = row >= 5 && row <= 10 && col >= 11 && col <= 20;
      if (!inside) ASSERT_EQ(s.at(row, col), (TextCell{'#', 0x1E})) << row << "," << col;
    }
  EXPECT_EQ(textAt(s, 5, 11, 10), "line 0007.");
  EXPECT_EQ(textAt(s, 10, 11, 10), "line 0012.");
  EXPECT_EQ(s.at(5, 11).attr, 0x4F);
}

TEST(ViewTextFile, AMissingFileReturnsAtOnce) {
  CurrentScratchFolder folder;
  HeadlessConsole pc;
  // This key must still be queued at the end, which proves that the viewer did not wait for input
  // on a missing file.
  pc.keys.add(keyDown);
  const TextScreen before = pc.console.screen;
  viewTextFile(pc.console, "GONE.OUT", browserWindow);
  EXPECT_EQ(pc.keys.remaining(), 1u);
  EXPECT_EQ(pc.console.screen.cells, before.cells);
}

TEST(BrowseOutputFile, StatusBarThenTheChosenFile) {
  CurrentScratchFolder folder;
  folder.write("LEO1.OUT", numberedLines(30));
  folder.write("notes.txt", "not a table\r\n");
  // Enter is for the selection grid, where LEO1.OUT is the only match and thus already current;
  // End and Esc then go to the viewer.
  HeadlessConsole pc("\r");
  pc.keys.add(keyEnd);
  pc.keys.add(keyEsc);
  browseOutputFile(pc.console);
  const TextScreen& s = pc.console.screen;
  // The escapes 1B, 18, 19 and 1A are the arrows left, up, down and right in code page 437. The
  // blank after each one also ends the hex escape, which would otherwise take in a following hex
  // digit. The bar has to fill exactly 80 columns, as it is compared with the whole row.
  const std::string bar = "  File: LEO1.OUT" + std::string(10, ' ') + "Quit: ESC" + std::string(6, ' ') +
                          "Move: \x1B \x18 \x19 \x1A   PgUp  PgDn  Home  End  ";
  ASSERT_EQ(bar.size(), 80u);
  EXPECT_EQ(rowText(s, 25), bar);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(s.at(25, col).attr, 0x70) << col;  // black on light grey
  EXPECT_EQ(shownRows(s), numberedRows(8, 30));
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(s.attribute, 0x70);
  EXPECT_EQ(pc.keys.remaining(), 0u);
}

TEST(BrowseOutputFile, ReturnsWhenNoFileIsChosen) {
  {
    CurrentScratchFolder folder;  // no table at all: the notice, a key, back
    HeadlessConsole pc("x");
    browseOutputFile(pc.console);
    // The notice waits for one key and the 'x' serves it; with no key left over, the browser must
    // return without opening a viewer.
    EXPECT_NE(rowText(pc.console.screen, 8).find("No disk files of this type were found!!"), std::string::npos);
    EXPECT_EQ(pc.keys.remaining(), 0u);
  }
  {
    CurrentScratchFolder folder;
    folder.write("A.OUT", "x\r\n");
    HeadlessConsole pc("\x1b");
    pc.keys.add(keyDown);
    browseOutputFile(pc.console);
    EXPECT_EQ(pc.keys.remaining(), 1u);  // Esc in the grid ended it; the viewer never read a key
  }
}

}  // namespace
}  // namespace tavo
