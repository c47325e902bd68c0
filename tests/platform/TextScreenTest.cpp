// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/TextScreen.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(TextScreen, AttributeBytes) {
  EXPECT_EQ(makeAttribute(15, 1), 0x1F);
  EXPECT_EQ(makeAttribute(7, 0), 0x07);
  EXPECT_EQ(makeAttribute(0, 7), 0x70);
  // Background in the high four bits, text colour in the low four: 7 x 16 + 6 = 118.
  EXPECT_EQ(makeAttribute(6, 7), 118);
  // 30 is colour 14 plus blink: 0x80 + 1 x 16 + 14 = 0x9E.
  EXPECT_EQ(makeAttribute(16 + 14, 1), 0x9E);  // 16..31 blink
}

TEST(TextScreen, PrintWrapsAtColumn80AndScrollsOnlyTheTextArea) {
  TextScreen s;
  putText(s, 25, 1, "status", 0x70);
  putText(s, 1, 1, "top row", 0x07);
  locate(s, 24, 79);
  setColours(s, 15, 1);
  printText(s, "abc");  // a, b on row 24; c wraps, scrolling rows 1-24 up
  EXPECT_EQ(textAt(s, 23, 79, 2), "ab");
  EXPECT_EQ(textAt(s, 24, 1, 1), "c");
  EXPECT_EQ(s.at(24, 1).attr, 0x1F);
  EXPECT_EQ(s.at(24, 2).attr, 0x1F);  // the new row is blank in the current colours
  // The scroll pushed row 1 off the screen, while row 25 lies outside the text area and stays.
  EXPECT_NE(textAt(s, 1, 1, 7), "top row");
  EXPECT_EQ(textAt(s, 25, 1, 6), "status");
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorCol, 2);
}

TEST(TextScreen, TextEndingInColumn80LeavesCursorUntilNextCharacter) {
  TextScreen s;
  locate(s, 3, 78);
  printText(s, "xyz");
  EXPECT_EQ(s.cursorRow, 3);
  // Column 81 means the row is full and the wrap is still pending. The new line below uses it up,
  // so the cursor goes to row 4 and not to row 5.
  EXPECT_EQ(s.cursorCol, 81);
  printNewLine(s);
  EXPECT_EQ(s.cursorRow, 4);
  EXPECT_EQ(s.cursorCol, 1);
}

TEST(TextScreen, PositionedWritesAreCutAndLeaveCursor) {
  TextScreen s;
  locate(s, 2, 2);
  // Only columns 78 to 80 are left, so "45" is dropped and does not wrap to row 6.
  putText(s, 5, 78, "12345", 0x4E);
  // Row 26 is below the 25-row screen, so nothing is written.
  putText(s, 26, 1, "ignored", 0x4E);
  EXPECT_EQ(textAt(s, 5, 78, 3), "123");
  EXPECT_EQ(s.at(5, 80).attr, 0x4E);
  EXPECT_EQ(s.at(6, 1).ch, ' ');
  EXPECT_EQ(s.cursorRow, 2);
  EXPECT_EQ(s.cursorCol, 2);
}

TEST(TextScreen, ClearingTextAreaKeepsStatusRowAndGraphicsRows) {
  TextScreen s;
  putText(s, 25, 1, "status", 0x70);
  putText(s, 10, 1, "text", 0x07);
  setColours(s, 7, 0);
  clearTextArea(s);
  EXPECT_EQ(textAt(s, 10, 1, 4), "    ");
  EXPECT_EQ(textAt(s, 25, 1, 6), "status");
  setScreenRows(s, 30);
  EXPECT_EQ(s.rows, 30);
  // The text area ends one row above the last, which stays free for the status row: 30 rows give
  // 29.
  EXPECT_EQ(s.textAreaBottom, 29);
  putText(s, 30, 1, "last", 0x07);
  EXPECT_EQ(textAt(s, 30, 1, 4), "last");
}

}  // namespace
}  // namespace tavo
