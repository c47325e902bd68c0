// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The graphics session with scripted keys: the text cursor and its rules,
// annotation as whole cells, saving the picture pair, printing, and the
// cursor mode's cross-hair and read-out.

#include "graphics/GraphicsSession.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PrintStreamDecoder.hpp"
#include "support/ScratchFolderTest.hpp"
#include "SessionFixture.hpp"
#include "graphics/GraphicsPrint.hpp"
#include "graphics/PictureFile.hpp"
#include "platform/PcFont.hpp"

namespace tavo {
namespace {

using testing::SessionScreen;

const std::string helpLine1 = "[Esc] = quit   [F1] = print screen   [F2] = save screen   [F3] = cursor mode";
const std::string helpLine2 = "Fast Cursor Mode = [PgUp]  [PgDn]  [Shift]+arrow keys  [Home]  [End]";

// The pixels of text cell (row, col) hold character ch in colour 15 on 0.
bool cellShows(const Framebuffer& fb, int row, int col, std::uint8_t ch) {
  Framebuffer expected = fb;
  drawTextCell(expected, row, col, ch, 15, 0);
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (col - 1) * 8; x < col * 8; ++x)
      if (pixelAt(fb, x, y) != pixelAt(expected, x, y)) return false;
  return true;
}

struct Where {
  int row, col;
};

// Where a marker typed after the keys lands, starting on row 5.
struct CursorCase {
  const char* what;
  std::vector<KeyEvent> keys;
  Where marker;
};

std::vector<KeyEvent> right(int n) { return std::vector<KeyEvent>(n, KeyEvent{keyRight}); }
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<KeyEvent> keys(std::initializer_list<KeyEvent> k) { return k; }
KeyEvent ch(char c) { return {static_cast<std::int16_t>(c)}; }

TEST(GraphicsSession, TheTextCursorFollowsItsRules) {
  const KeyEvent enter{keyEnter}, tab{keyTab}, left{keyLeft}, down{keyDown}, end{keyEnd};
  const CursorCase cases[] = {
      {"ABC at column 10", right(9) + keys({ch('A'), ch('B'), ch('C')}), {5, 13}},
      {"Enter after ABC goes to the left margin", right(9) + keys({ch('A'), ch('B'), ch('C'), enter}), {6, 1}},
      {"Tab at column 10", right(9) + keys({tab}), {5, 18}},
      {"Enter returns to the margin Tab set", right(9) + keys({tab, enter}), {6, 18}},
      {"Ctrl+Enter sets the margin", right(9) + keys({{keyEnter, false, true}, enter}), {6, 10}},
      {"Ctrl+L sets the margin", right(4) + keys({{keyCtrlL}, enter}), {6, 5}},
      {"Shift+Tab moves back and sets the margin", right(19) + keys({{keyShiftTab}, enter}), {6, 12}},
      {"Left at column 1 goes to column 80 above", keys({left}), {4, 80}},
      {"Right at column 80 goes to the margin below", keys({left, {keyRight}}), {5, 1}},
      {"Ctrl+Right past column 80 goes to the margin below", keys({tab}) + std::vector<KeyEvent>(9, {keyCtrlRight}),
       {6, 9}},
      {"a margin beyond column 79 starts again at column 1", right(70) + keys({tab, tab}), {5, 1}},
      {"Down on the last row stays on it", keys({end, down, left}), {30, 79}},
      {"End goes to the last cell of the screen", keys({end}), {30, 80}},
      {"PgUp stops at row 1", keys({{keyPgUp}, {keyPgUp}}), {1, 1}},
      {"Shift+Down moves 5 rows", keys({{keyDown, true}}), {10, 1}},
      {"Home", right(20) + keys({{keyHome}}), {1, 1}},
      {"Backspace at column 1 stays", keys({{keyBackspace}}), {5, 1}},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    SessionScreen s;
    s.drawKnownPlot();
    s.g.sessionTextRow = 5;
    for (const KeyEvent& k : c.keys) s.keys.script.add(k);
    s.type("Z\x1b");
    s.run();
    const testing::SeenScreen& last = s.keys.seen.back();  // Esc clears the last row
    EXPECT_EQ(last.text.at(c.marker.row, c.marker.col).ch, 'Z');
    EXPECT_TRUE(cellShows(last.pixels, c.marker.row, c.marker.col, 'Z'));
  }
}

TEST(GraphicsSession, CharactersReplaceWholeCellsAndTheCursorShowsAsItsCellInverted) {
  SessionScreen s;
  s.drawKnownPlot();
  s.g.sessionTextRow = 13;  // the row of the y title and the plot area
  for (int i = 0; i < 20; ++i) s.press(keyRight);
  s.type("AB");
  s.press(keyBackspace);
  s.press(keyDel);
  s.type("\x1b");
  s.run();
  EXPECT_TRUE(cellShows(s.fb(), 13, 21, 'A'));
  EXPECT_TRUE(cellShows(s.fb(), 13, 22, ' '));  // Backspace blanked it, Del again
  EXPECT_EQ(s.console.screen.at(13, 22).ch, ' ');

  // While the first key is awaited the cell at row 13 column 1 is inverted;
  // it is back as it was once the key is read.
  const Framebuffer& before = s.keys.seen.at(0).pixels;
  // The framebuffer names the cell as the pointer while it waits, and no
  // longer once the session is over.
  std::vector<std::pair<int, int>> cell;
  for (int y = 12 * 16; y < 13 * 16; ++y)
    for (int x = 0; x < 8; ++x) cell.emplace_back(x, y);
  std::vector<std::pair<int, int>> pointer = before.pointerPixels;
  std::sort(pointer.begin(), pointer.end());
  std::sort(cell.begin(), cell.end());
  EXPECT_EQ(pointer, cell);
  EXPECT_TRUE(s.fb().pointerPixels.empty());
  Framebuffer after = before;
  for (int y = 12 * 16; y < 13 * 16; ++y)
    for (int x = 0; x < 8; ++x) after.pixels[y * 640 + x] ^= 15;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(after, x, y), pixelAt(s.keys.seen.at(1).pixels, x, y) ^ ((y >= 192 && y < 208 && x >= 8 && x < 16) ? 15 : 0)) << x << "," << y;
}

TEST(GraphicsSession, HelpLinesAndTheRowKeptForTheNextSession) {
  SessionScreen s;
  s.drawKnownPlot();
  s.press(keyDown);
  s.press(keyDown);
  s.type("\x1b");
  s.run();
  const testing::SeenScreen& first = s.keys.seen.at(0);
  EXPECT_EQ(testing::seenText(first, 29, 2, 76), helpLine1);
  EXPECT_EQ(testing::seenText(first, 30, 6, 68), helpLine2);
  EXPECT_TRUE(cellShows(first.pixels, 30, 6, 'F'));
  // Esc clears the last row, cells and pixels.
  EXPECT_EQ(textAt(s.console.screen, 30, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(cellShows(s.fb(), 30, 6, ' '));
  EXPECT_EQ(s.g.graphicsOpen, -1);

  s.type("Q\x1b");
  s.run();
  EXPECT_EQ(s.console.screen.at(3, 1).ch, 'Q');
}

using SessionFiles = testing::ScratchFolderTest;

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SessionFiles, F2AndPlot1WritesThePictureOfTheScreenWithoutHelpOrPrompt) {
  SessionScreen s;
  s.drawKnownPlot();
  const std::vector<std::uint8_t> plotImage = displayMemoryImage(s.fb());
  s.press(keyF2);
  s.type("PLOT1\r");
  s.type("\x1b");
  s.run();
  // While the name is typed the prompt stands on the last row.
  EXPECT_EQ(testing::seenText(s.keys.seen.at(1), 30, 1, 37), "Filename (.PIC will be appended) = ? ");
  const std::string picture = fileText("PLOT1.PIC");
  ASSERT_EQ(picture.size(), 7u + 38400u);
  EXPECT_EQ(picture.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x00\x96", 7));
  EXPECT_EQ(std::vector<std::uint8_t>(picture.begin() + 7, picture.end()), plotImage);
  EXPECT_EQ(fileText("PLOT1.PAR"), "0,10,0,100,16,8,12\r\n");
  EXPECT_EQ(fileText("PLOT1.PNG").substr(1, 3), "PNG");
  EXPECT_EQ(s.pictureName, "PLOT1.PIC");
  // After the save the help lines are back.
  EXPECT_EQ(testing::seenText(s.keys.seen.back(), 29, 2, 76), helpLine1);
}

TEST_F(SessionFiles, EnterOnTheOfferedNameSavesItAgainAndADifferentCaseOverwrites) {
  SessionScreen s;
  s.drawKnownPlot();
  s.pictureName = "PLOT1.PIC";
  s.press(keyF2);
  s.type("\r");
  s.type("\x1b");
  s.run();
  EXPECT_TRUE(std::filesystem::exists("PLOT1.PIC"));
  EXPECT_TRUE(std::filesystem::exists("PLOT1.PAR"));

  s.type("X");  // a change that the second save must hold
  s.press(keyF2);
  s.type("plot1\r\x1b");
  s.run();
  EXPECT_FALSE(std::filesystem::exists("plot1.PIC"));
  // The screen as saved: without the help line that came back after it.
  Framebuffer saved = s.fb();
  for (int y = 28 * 16; y < 480; ++y)
    for (int x = 0; x < 640; ++x) setPixel(saved, x, y, 0);
  const std::vector<std::uint8_t> image = displayMemoryImage(saved);
  const std::string picture = fileText("PLOT1.PIC");
  EXPECT_EQ(std::vector<std::uint8_t>(picture.begin() + 7, picture.end()), image);
  EXPECT_EQ(s.pictureName, "plot1.PIC");
}

TEST_F(SessionFiles, F1AtThePromptCancelsAndF1PrintsAgainAfterwards) {
  SessionScreen s;
  s.drawKnownPlot();
  s.press(keyF2);
  s.type("PL");
  s.press(keyF1);
  s.press(keyF1);
  s.type("\x1b");
  std::string printed;
  s.console.printers.mapPortToSink(1, [&](std::uint8_t b) {
    printed.push_back(static_cast<char>(b));
    return true;
  });
  s.run();
  EXPECT_TRUE(std::filesystem::is_empty("."));
  EXPECT_EQ(s.pictureName, "");
  // Back in the session with the help lines, and no part of the prompt left.
  const testing::SeenScreen& back = s.keys.seen.at(4);
  EXPECT_EQ(testing::seenText(back, 29, 2, 76), helpLine1);
  EXPECT_EQ(testing::seenText(back, 30, 1, 5), "     ");
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\x0c');
}

TEST_F(SessionFiles, AnEmptyNameWithNoDefaultSavesNothing) {
  SessionScreen s;
  s.drawKnownPlot();
  s.press(keyF2);
  s.type("\r\x1b");
  s.run();
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(SessionFiles, APictureThatCannotBeWrittenIsSaidAndTheSessionGoesOn) {
  std::filesystem::create_directory("BAD.PIC");
  SessionScreen s;
  s.drawKnownPlot();
  s.pictureName = "OLD.PIC";
  s.press(keyF2);
  s.type("BAD\r");
  s.type(" ");  // the key that takes the message away
  s.type("Q\x1b");
  s.run();
  const testing::SeenScreen& said = s.keys.seen.at(5);  // prompt, B, A, D, Enter: then the message
  EXPECT_EQ(testing::seenText(said, 30, 1, 20), "Not saved: BAD.PIC: ");
  EXPECT_FALSE(std::filesystem::exists("BAD.PAR"));
  EXPECT_EQ(s.pictureName, "OLD.PIC");
  EXPECT_EQ(s.console.screen.at(1, 1).ch, 'Q');
}

TEST(GraphicsSession, APrinterThatFailsMidDumpLeavesTheSessionGoingOn) {
  SessionScreen s;
  s.drawKnownPlot();
  s.printer = {1, 2, 0, 0};
  int attempts = 0;
  s.console.printers.mapPortToSink(2, [&](std::uint8_t) { return ++attempts <= 500; });
  s.press(keyF1);
  s.type("Q\x1b");
  s.run();
  EXPECT_EQ(attempts, 502);  // 500 bytes, the failing one, the form feed
  EXPECT_EQ(s.printer.printerPort, 2);
  EXPECT_EQ(s.console.screen.at(1, 1).ch, 'Q');
  EXPECT_EQ(testing::seenText(s.keys.seen.at(1), 29, 2, 76), helpLine1);
}

// The pixels that differ between two screens.
std::vector<std::pair<int, int>> changedPixels(const Framebuffer& a, const Framebuffer& b) {
  std::vector<std::pair<int, int>> changed;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (pixelAt(a, x, y) != pixelAt(b, x, y)) changed.emplace_back(x, y);
  return changed;
}

TEST(CursorMode, TheReadOutStartsAtTheCentreAndMovesByPixels) {
  SessionScreen s;
  s.drawKnownPlot();
  const Framebuffer plot = s.fb();
  s.press(keyF3);
  s.press(keyRight, true);  // fast: 24 pixels
  s.press(keyF1);
  s.press(keyF3);  // the cross-hair stays where it was
  s.press(keyDown);
  s.press(keyF1);
  s.type("\x1b");
  s.run();
  const auto& seen = s.keys.seen;
  // seen[0]: the session; [1] cursor mode at the centre; [2] after Shift+Right;
  // [3] the session; [4] cursor mode again; [5] after Down.
  EXPECT_EQ(testing::seenText(seen[1], 29, 1, 45), "    X =  5              Y =  50              ");
  std::string status = "[F1] = text mode  [F2] = print  \xFE\xFE Fast Cursor = [Shift]+arrow [PgUp] [PgDn]";
  ASSERT_EQ(status.size(), 76u);
  EXPECT_EQ(testing::seenText(seen[1], 30, 2, 76), status);
  // dx = 10 / 492 per pixel, so 24 pixels are 0.4878..; dy = 100 / 363.
  EXPECT_EQ(testing::seenText(seen[2], 29, 5, 20), "X =  5.4878         ");
  EXPECT_EQ(testing::seenText(seen[4], 29, 5, 20), "X =  5.4878         ");
  EXPECT_EQ(testing::seenText(seen[5], 29, 25, 20), "Y =  49.7245        ");

  // The cross-hair at the centre: 17 pixels each way, drawn inverted.
  auto changed = changedPixels(plot, seen[1].pixels);
  int inPlot = 0, cx = 374, cy = 216;  // pixel of (5, 50): 128 + 246, 398 - 181.5 rounded to even
  for (auto [x, y] : changed)
    if (y < 28 * 16) {
      ++inPlot;
      EXPECT_TRUE(x == cx || y == cy) << x << "," << y;
    }
  EXPECT_EQ(inPlot, 33);
  EXPECT_EQ(seen[1].pixels.pointerPixels.size(), 33u);  // the cross-hair is the pointer, not the read-out
  EXPECT_TRUE(std::all_of(seen[1].pixels.pointerPixels.begin(), seen[1].pixels.pointerPixels.end(),
                          [&](std::pair<int, int> p) { return p.first == cx || p.second == cy; }));
  // Fast move: the vertical arm is now 24 pixels to the right.
  auto moved = changedPixels(plot, seen[2].pixels);
  bool armAt398 = false;
  for (auto [x, y] : moved) armAt398 |= (x == cx + 24 && y == cy - 8);
  EXPECT_TRUE(armAt398);
  // Back in the session the plot is as it was.
  for (auto [x, y] : changedPixels(plot, seen[3].pixels))
    ASSERT_TRUE(y >= 28 * 16 || (x < 8 && y < 16)) << x << "," << y;  // help rows, text cursor
}

TEST(CursorMode, TheCrossHairNeverLeavesThePlotAreaNorReachesItsTopRow) {
  SessionScreen s;
  s.drawKnownPlot();
  const Framebuffer plot = s.fb();
  s.press(keyF3);
  for (int i = 0; i < 12; ++i) s.press(keyPgUp);
  for (int i = 0; i < 12; ++i) s.press(keyCtrlLeft);
  for (int i = 0; i < 30; ++i) s.press(keyPgDn);
  for (int i = 0; i < 30; ++i) s.press(keyTab);
  s.press(keyF1);
  s.type("\x1b");
  s.run();
  const auto& seen = s.keys.seen;
  const PlotViewport& v = s.g.viewport;
  for (std::size_t k = 1; k + 2 < seen.size(); ++k) {
    for (auto [x, y] : changedPixels(plot, seen[k].pixels)) {
      if (y >= 28 * 16) continue;  // the read-out rows
      ASSERT_GE(x, v.left) << k;
      ASSERT_LE(x, v.right) << k;
      ASSERT_GT(y, v.top) << k;
      ASSERT_LE(y, v.bottom) << k;
    }
  }
  // At the top-left corner: X = xMin, Y = yMax less one pixel.
  EXPECT_EQ(testing::seenText(seen[24], 29, 5, 40), "X =  0              Y =  99.7245        ");
  EXPECT_EQ(testing::seenText(seen.at(seen.size() - 3), 29, 5, 40), "X =  10             Y =  0              ");
}

TEST(CursorMode, F2PrintsTheScreenWithoutTheCrossHair) {
  SessionScreen s;
  s.g.xMin = 0.0f, s.g.xMax = 10.0f, s.g.yMin = 0.0f, s.g.yMax = 100.0f;
  openGraphics(s.console, s.g);  // an empty plot: the cross-hair would show on it
  const Framebuffer plot = s.fb();
  std::string printed;
  s.console.printers.mapPortToSink(1, [&](std::uint8_t b) {
    printed.push_back(static_cast<char>(b));
    return true;
  });
  s.press(keyF3);
  s.press(keyF2);
  s.press(keyF1);
  s.type("\x1b");
  s.run();
  const testing::DotPage page = testing::decodeEscP(printed);
  EXPECT_EQ(page.formFeeds, 1);
  long dots = 0;
  for (const auto& row : page.dots)
    for (bool d : row) dots += d;
  long framePixels = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) framePixels += pixelAt(plot, x, y) != 0;
  EXPECT_EQ(dots, framePixels);  // the frame only: no cross-hair, no read-out, no help lines
}

}  // namespace
}  // namespace tavo
