// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The PC text screen: rows x 80 cells of {code page 437 character, attribute}.
//
// This record is the truth about what the program shows; presenters only copy
// it to a terminal or window, and tests assert on its cells. Rows and columns
// count from 1. Attribute byte: bits 0-3 foreground 0..15, bits 4-6
// background 0..7, bit 7 blink.
//
// The text mode has 25 rows; rows 1-24 are the text area that printing
// scrolls, row 25 is the status row, written only by positioned output. While
// a graphics screen is open (graphicsMode != 0) the screen has the text rows of
// that mode (25 or 30) and its last row is the status row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GraphicsMode.hpp"

namespace tavo {

constexpr int textColumns = 80;
constexpr int textModeRows = 25;

// The standard text colours by number.
constexpr int colourBlack = 0;
constexpr int colourBlue = 1;
constexpr int colourBrown = 6;
constexpr int colourLightGrey = 7;
constexpr int colourBrightWhite = 15;

// Attribute byte of foreground fg (0..15; 16..31 = fg - 16 blinking) on
// background bg (0..7), as the BASIC COLOR statement builds it.
constexpr std::uint8_t makeAttribute(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) | ((fg & 0x10) ? 0x80 : 0));
}

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = makeAttribute(colourLightGrey, colourBlack);
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

struct TextScreen {
  int rows = textModeRows;
  std::vector<TextCell> cells = std::vector<TextCell>(textModeRows * textColumns);

  // Cursor: row 1..rows, column 1..81 (81 = just after the last column; the
  // next printed character wraps to the next row).
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = true;

  // Colours of printed text and of clearing.
  std::uint8_t attribute = makeAttribute(colourLightGrey, colourBlack);

  // The text area that printing scrolls and clearing clears.
  int textAreaTop = 1;
  int textAreaBottom = textModeRows - 1;

  // none in text mode; the open graphics mode otherwise. Kept by the
  // graphics code; read by the console helpers for the status row.
  GraphicsMode graphicsMode = GraphicsMode::none;

  // Incremented at every change; presenters redraw when it moved.
  std::uint64_t revision = 0;

  TextCell& at(int row, int col) {
    return cells[static_cast<std::size_t>((row - 1) * textColumns + (col - 1))];
  }
  const TextCell& at(int row, int col) const {
    return cells[static_cast<std::size_t>((row - 1) * textColumns + (col - 1))];
  }
};

// Last row of the screen: the status row (25 in text mode, the graphics
// mode's last text row while a graphics screen is open).
inline int statusRow(const TextScreen& s) { return s.rows; }

// Changes the number of rows (25 for text mode, 30 for the 480-line graphics
// modes); all cells become blanks in the current colours, the cursor goes
// home and the text area becomes rows 1..rows-1.
void setScreenRows(TextScreen& s, int rows);

// COLOR fg, bg: fg 0..31 (16..31 blink), bg 0..7.
void setColours(TextScreen& s, int fg, int bg);

// LOCATE row, col (clamped to the screen).
void locate(TextScreen& s, int row, int col);
void showCursor(TextScreen& s, bool visible);

// CLS: blanks the text area in the current colours and puts the cursor at its
// top-left. The status row is not touched.
void clearTextArea(TextScreen& s);

// Blanks every row in the current colours; cursor home.
void clearWholeScreen(TextScreen& s);

// PRINT text; (no line end): writes the bytes at the cursor in the current
// colours and advances it; passing column 80 wraps to the next row, and
// wrapping or a line end below the text area scrolls the text area up.
void printText(TextScreen& s, std::string_view text);

// PRINT alone: the cursor goes to column 1 of the next row (scrolling the
// text area when it is on its last row).
void printNewLine(TextScreen& s);

// Direct cell writes at (row, col) with attribute attr, cut at column 80;
// the cursor does not move. Rows outside the screen are ignored.
void putText(TextScreen& s, int row, int col, std::string_view text, std::uint8_t attr);
void putChar(TextScreen& s, int row, int col, std::uint8_t ch, std::uint8_t attr);

// The characters of one row as 80 bytes (CP437), for tests and printing.
std::string rowText(const TextScreen& s, int row);

// The characters of row `row` from column `col`, `length` bytes.
std::string textAt(const TextScreen& s, int row, int col, int length);

}  // namespace tavo
