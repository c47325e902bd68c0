// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/TextScreen.hpp"

#include <algorithm>

namespace tavo {

namespace {

// Edits a TextScreen's cells and cursor in place, with rows and columns counted from 1. Printed
// text wraps through lineFeed, which scrolls only the rows of the text area, while putText and
// putChar write cells directly and leave the cursor alone. Blanks take the current attribute, so a
// colour change shows in later clears and scrolls. at() checks no range, so row and column must be
// valid before it is called.
void blankRows(TextScreen& s, int first, int last) {
  for (int r = std::max(first, 1); r <= std::min(last, s.rows); ++r)
    for (int c = 1; c <= textColumns; ++c) s.at(r, c) = TextCell{' ', s.attribute};
}

// Scrolls the text area up by one row; its last row becomes blank.
void scrollTextArea(TextScreen& s) {
  // Going from the top down reads each row before it is overwritten; the other direction would
  // spread the bottom row over the whole area.
  for (int r = s.textAreaTop; r < s.textAreaBottom; ++r)
    for (int c = 1; c <= textColumns; ++c) s.at(r, c) = s.at(r + 1, c);
  blankRows(s, s.textAreaBottom, s.textAreaBottom);
}

// Moves the cursor to column 1 of the next row, scrolling at the bottom of
// the text area.
void lineFeed(TextScreen& s) {
  s.cursorCol = 1;
  // A cursor on the last screen row, below the text area, matches neither branch: it only returns
  // to column 1 and nothing scrolls.
  if (s.cursorRow == s.textAreaBottom) {
    scrollTextArea(s);
  } else if (s.cursorRow < s.rows) {
    ++s.cursorRow;
  }
}

}  // namespace

void setScreenRows(TextScreen& s, int rows) {
  // With at least 2 rows the text area keeps one: a request for 1 row gives 2, with area 1..1.
  s.rows = std::max(rows, 2);
  s.cells.assign(static_cast<std::size_t>(s.rows * textColumns), TextCell{' ', s.attribute});
  s.cursorRow = 1;
  s.cursorCol = 1;
  s.textAreaTop = 1;
  s.textAreaBottom = s.rows - 1;
  ++s.revision;
}

void setColours(TextScreen& s, int fg, int bg) {
  s.attribute = makeAttribute(fg, bg);
}

void locate(TextScreen& s, int row, int col) {
  s.cursorRow = std::clamp(row, 1, s.rows);
  s.cursorCol = std::clamp(col, 1, textColumns);
  ++s.revision;
}

void showCursor(TextScreen& s, bool visible) {
  s.cursorVisible = visible;
  ++s.revision;
}

void clearTextArea(TextScreen& s) {
  blankRows(s, s.textAreaTop, s.textAreaBottom);
  s.cursorRow = s.textAreaTop;
  s.cursorCol = 1;
  ++s.revision;
}

void clearWholeScreen(TextScreen& s) {
  blankRows(s, 1, s.rows);
  s.cursorRow = 1;
  s.cursorCol = 1;
  ++s.revision;
}

void printText(TextScreen& s, std::string_view text) {
  for (unsigned char ch : text) {
    // The wrap waits for the next character: 80 characters from column 1 leave the cursor at 81,
    // and only the 81st scrolls or moves down.
    if (s.cursorCol > textColumns) lineFeed(s);
    s.at(s.cursorRow, s.cursorCol) = TextCell{ch, s.attribute};
    ++s.cursorCol;
  }
  ++s.revision;
}

void printNewLine(TextScreen& s) {
  lineFeed(s);
  ++s.revision;
}

void putText(TextScreen& s, int row, int col, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > s.rows) return;
  for (unsigned char ch : text) {
    if (col > textColumns) break;
    // Characters left of the screen are skipped but still use up a column: "ABCD" at column -1
    // shows C and D in columns 1 and 2.
    if (col >= 1) s.at(row, col) = TextCell{ch, attr};
    ++col;
  }
  ++s.revision;
}

void putChar(TextScreen& s, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 1 || row > s.rows || col < 1 || col > textColumns) return;
  s.at(row, col) = TextCell{ch, attr};
  ++s.revision;
}

std::string rowText(const TextScreen& s, int row) { return textAt(s, row, 1, textColumns); }

std::string textAt(const TextScreen& s, int row, int col, int length) {
  std::string out;
  if (row < 1 || row > s.rows) return out;
  for (int c = col; c < col + length && c <= textColumns; ++c)
    if (c >= 1) out += static_cast<char>(s.at(row, c).ch);
  return out;
}

}  // namespace tavo
