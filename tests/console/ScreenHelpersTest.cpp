// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/ScreenHelpers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

// Each test gets a fresh console without a real screen or keyboard, calls a helper on it and reads
// back the cells, the cursor and the current attribute. The two references are short names for
// parts of pc, so pc has to stay declared first: members are initialised in the order of their
// declaration.
struct ScreenHelpersTest : ::testing::Test {
  HeadlessConsole pc;
  Console& console = pc.console;
  TextScreen& s = pc.console.screen;
};

TEST_F(ScreenHelpersTest, ResetMakesWholeScreenBlueAndClosesGraphics) {
  // The graphics screen has 30 text rows, so the later check for 25 rows shows that the reset
  // really went back to text mode.
  ASSERT_TRUE(openGraphicsScreen(console, GraphicsMode::vga));
  EXPECT_EQ(s.rows, 30);
  EXPECT_EQ(console.framebuffer.width, 640);
  putText(s, 5, 5, "old", 0x07);
  // The flag goes in as 0 and comes back as -1 because a graphics screen was open; the next test
  // passes the same 0 in text mode and gets it back unchanged.
  int flag = 0;
  resetTextScreen(console, flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(s.rows, 25);
  EXPECT_EQ(s.graphicsMode, GraphicsMode::none);
  EXPECT_EQ(console.framebuffer.mode, GraphicsMode::none);
  // An attribute holds the background in its high four bits and the foreground in its low four, so
  // 0x1F is bright white (15) on blue (1).
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.at(r, c), (TextCell{' ', 0x1F})) << r << "," << c;
  EXPECT_EQ(s.attribute, 0x1F);
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorCol, 1);
}

TEST_F(ScreenHelpersTest, ResetWithFlagZeroInTextModeDoesNothing) {
  putText(s, 5, 5, "old", 0x07);
  int flag = 0;
  resetTextScreen(console, flag);
  EXPECT_EQ(textAt(s, 5, 5, 3), "old");
  EXPECT_EQ(flag, 0);
}

TEST_F(ScreenHelpersTest, DoubleFrameOnBlueScreenKeepsAttributes) {
  resetTextScreen(console);
  // Columns 2 and 79 leave one free column on each side, which the checks of columns 1 and 80
  // below rely on.
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
  EXPECT_EQ(s.at(1, 2), (TextCell{201, 0x1F}));
  EXPECT_EQ(s.at(1, 79), (TextCell{187, 0x1F}));
  EXPECT_EQ(s.at(25, 2), (TextCell{200, 0x1F}));
  EXPECT_EQ(s.at(25, 79), (TextCell{188, 0x1F}));
  EXPECT_EQ(s.at(1, 40).ch, 205);
  EXPECT_EQ(s.at(25, 3).ch, 205);
  EXPECT_EQ(s.at(13, 2).ch, 186);
  EXPECT_EQ(s.at(13, 79).ch, 186);
  // Outside and inside the frame nothing changed.
  EXPECT_EQ(s.at(1, 1).ch, ' ');
  EXPECT_EQ(s.at(1, 80).ch, ' ');
  EXPECT_EQ(s.at(13, 3).ch, ' ');
}

TEST_F(ScreenHelpersTest, FrameStylesAndGivenAttribute) {
  struct Case {
    int style;
    std::uint8_t h, v, tl, tr, bl, br;
  };
  // Styles 1 to 4 pick line characters of the PC character set: 3 has double horizontal and single
  // vertical lines, 4 the reverse. The last entry shows that another number, here 42, is itself
  // the character for all sides and corners.
  const Case cases[] = {{1, 196, 179, 218, 191, 192, 217},
                        {2, 205, 186, 201, 187, 200, 188},
                        {3, 205, 179, 213, 184, 212, 190},
                        {4, 196, 186, 214, 183, 211, 189},
                        {42, 42, 42, 42, 42, 42, 42}};
  for (const Case& k : cases) {
    // The clear leaves blanks with attribute 0x07, which the check of the inside cell at the end
    // of the loop expects.
    clearWholeScreen(s);
    // Three rows by three columns is the smallest frame with an inside: one cell, at row 4, column
    // 11.
    drawBox(console, 3, 10, 5, 12, k.style, 0x76);
    SCOPED_TRACE(k.style);
    EXPECT_EQ(s.at(3, 10), (TextCell{k.tl, 0x76}));
    EXPECT_EQ(s.at(3, 11), (TextCell{k.h, 0x76}));
    EXPECT_EQ(s.at(3, 12), (TextCell{k.tr, 0x76}));
    EXPECT_EQ(s.at(4, 10), (TextCell{k.v, 0x76}));
    EXPECT_EQ(s.at(4, 12), (TextCell{k.v, 0x76}));
    EXPECT_EQ(s.at(5, 10), (TextCell{k.bl, 0x76}));
    EXPECT_EQ(s.at(5, 11), (TextCell{k.h, 0x76}));
    EXPECT_EQ(s.at(5, 12), (TextCell{k.br, 0x76}));
    EXPECT_EQ(s.at(4, 11), (TextCell{' ', 0x07}));  // inside untouched
  }
}

TEST_F(ScreenHelpersTest, CentreLineColumnsAndCutting) {
  struct Case {
    std::size_t length;
    int startColumn;
    std::size_t shownLength;
  };
  // The start column is 40 less half the length, rounded down: 13 characters give 40 - 6 = 34, and
  // 78 give 40 - 39 = 1. Longer texts are cut to 78 first, so they start at column 1 as well.
  const Case cases[] = {{0, 40, 0}, {1, 40, 1}, {12, 34, 12}, {13, 34, 13}, {78, 1, 78}, {79, 1, 78}, {100, 1, 78}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.length);
    clearWholeScreen(s);
    std::string text;
    // Running letters, unlike one repeated character, make a text that is shifted by a column or
    // cut at the wrong end differ from the expected one.
    for (std::size_t i = 0; i < k.length; ++i) text += static_cast<char>('a' + i % 26);
    int row = 4;
    centreLine(console, text, row);
    EXPECT_EQ(text.size(), k.shownLength);  // the caller's text is cut too
    EXPECT_EQ(textAt(s, 4, k.startColumn, static_cast<int>(k.shownLength)), text);
    // A text that starts in column 1 has no cell to its left to look at.
    if (k.startColumn > 1) {
      EXPECT_EQ(s.at(4, k.startColumn - 1).ch, ' ');
    }
    EXPECT_EQ(s.cursorRow, 4);
    EXPECT_EQ(s.cursorCol, k.startColumn + static_cast<int>(k.shownLength));
  }
}

TEST_F(ScreenHelpersTest, CentreLineOnCursorRowWhenRowBelowOne) {
  locate(s, 11, 5);
  std::string text = "abcd";
  // A row below 1 asks for the cursor's row, and the helper writes the row it used back into the
  // caller's variable, so this must be a variable and not a constant.
  int row = 0;
  centreLine(console, text, row);
  EXPECT_EQ(row, 11);
  EXPECT_EQ(textAt(s, 11, 38, 4), "abcd");
}

TEST_F(ScreenHelpersTest, ClearLineUsesCurrentColours) {
  putText(s, 7, 1, std::string(80, 'x'), 0x07);
  // The foreground comes first: black (0) on light grey (7) makes the attribute 0x70 expected
  // below.
  setColours(s, colourBlack, colourLightGrey);
  clearLine(console, 7);
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.at(7, c), (TextCell{' ', 0x70}));
}

TEST_F(ScreenHelpersTest, StatusLinePlacementAndCursor) {
  struct Case {
    std::size_t length;
    int startColumn;
  };
  // round(40 - length / 2), ties to even: 39.5 -> 40, 38.5 -> 38.
  const Case cases[] = {{1, 40}, {3, 38}, {4, 38}, {10, 35}, {79, 1}, {80, 1}, {90, 1}};
  // For 79 characters the formula gives 0.5, which rounds to 0, and for 90 it gives -5; both are
  // raised to column 1.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.length);
    resetTextScreen(console);
    // The cursor is put well away from row 25, so that the checks below notice if it is not
    // brought back after the line is written.
    locate(s, 12, 30);
    std::string text;
    for (std::size_t i = 0; i < k.length; ++i) text += static_cast<char>('A' + i % 26);
    showStatusLine(console, text);
    const std::string row = rowText(s, 25);
    // Only what fits up to column 80 can be compared: of 90 characters starting in column 1, the
    // first 80.
    const std::size_t shown = std::min<std::size_t>(k.length, 80 - (k.startColumn - 1));
    EXPECT_EQ(row.substr(static_cast<std::size_t>(k.startColumn - 1), shown), text.substr(0, shown));
    EXPECT_EQ(row.find_first_not_of(' '), static_cast<std::size_t>(k.startColumn - 1));
    EXPECT_EQ(s.cursorRow, 12);
    EXPECT_EQ(s.cursorCol, 30);
    EXPECT_TRUE(s.cursorVisible);
  }
}

// After the line is shown, the current attribute is taken from the cell to the left of the cursor.
// In column 1 there is no such cell, and the one under the cursor serves, here the "y" with 0x2A.
TEST_F(ScreenHelpersTest, StatusLineTakesColoursOfCellLeftOfCursor) {
  putText(s, 3, 9, "x", 0x4E);
  putText(s, 5, 1, "y", 0x2A);
  setColours(s, colourBrightWhite, colourBlue);
  locate(s, 3, 10);
  showStatusLine(console, "bar");
  // Three characters start at column 38, so column 1 is part of the blank rest of the bar, which
  // has the same colours.
  EXPECT_EQ(s.at(25, 1).attr, 0x1F);  // the bar itself in the colours it was given
  EXPECT_EQ(s.attribute, 0x4E);
  locate(s, 5, 1);
  showStatusLine(console, "");
  EXPECT_EQ(s.attribute, 0x2A);
}

TEST_F(ScreenHelpersTest, StatusLineOnLastRowOfGraphicsScreen) {
  // This mode has 30 rows, so the line belongs on row 30, and row 25 must stay blank.
  ASSERT_TRUE(openGraphicsScreen(console, GraphicsMode::vgaMonochrome));
  showStatusLine(console, "graphics");
  EXPECT_EQ(textAt(s, 30, 36, 8), "graphics");
  EXPECT_EQ(rowText(s, 25), std::string(80, ' '));
}

}  // namespace
}  // namespace tavo
