// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text-screen operations every screen is built from: the standard
// screen, frames, centred lines, blank lines and the status bar.
//
// Rows and columns count from 1; attributes are PC attribute bytes
// (see platform/TextScreen.hpp).

#include <string>
#include <string_view>

#include "platform/Console.hpp"

namespace tavo {

// The standard colours.
constexpr std::uint8_t standardAttribute = makeAttribute(colourBrightWhite, colourBlue);
constexpr std::uint8_t listAttribute = makeAttribute(colourLightGrey, colourBlack);
constexpr std::uint8_t titleBarAttribute = makeAttribute(colourBlack, colourLightGrey);

// drawBox attribute meaning "each cell keeps the attribute it has".
constexpr int keepAttribute = -1;

// Box styles of drawBox.
constexpr int singleBox = 1;
constexpr int doubleBox = 2;
constexpr int doubleHorizontalBox = 3;
constexpr int doubleVerticalBox = 4;

// If a graphics screen is open: back to the 80 x 25 text mode, graphics
// marked closed, flag := -1. Then, if flag != 0: bright white on blue, rows
// 1-24 cleared and an empty status bar, so the whole screen is blue, cursor
// home. Flag 0 with no graphics screen open does nothing.
void resetTextScreen(Console& console, int& flag);
void resetTextScreen(Console& console);  // flag -1

// A frame from (top, left) to (bottom, right) in `style` (1 single, 2
// double, 3 double horizontal / single vertical, 4 single horizontal /
// double vertical, any other value v: character v everywhere). Only the
// frame cells change; attribute -1 keeps each cell's attribute. Requires
// bottom >= top + 2 and right >= left + 2.
void drawBox(Console& console, int top, int left, int bottom, int right, int style, int attribute);

// Writes text centred on `row` in the current colours: row < 1 means the
// cursor's row (row is set to it); the text is cut to its first 78
// characters (the caller's text too) and starts at column 40 - length / 2
// (integer division). The cursor is left after the text.
void centreLine(Console& console, std::string& text, int& row);
void centreLine(Console& console, std::string_view text, int row);

// 80 blanks on `row` from column 1 in the current colours; the cursor goes to
// column 1 of that row.
void clearLine(Console& console, int row);

// An 80-character bar on the status row (25, or the last text row of an open
// graphics screen) in the current colours: blanks with the text at column
// round(40 - length / 2) (ties to even), at least 1, cut at column 80. The
// cursor position is kept and the cursor shown; in text mode the colours
// become those of the cell left of the cursor (the cell under it in column 1).
void showStatusLine(Console& console, std::string_view text);

// Brings the display up to date now, whatever its throttle: before a slow
// step (reading files) that the screen on display announces. Key reads do
// this by themselves.
void showScreenNow(Console& console);

// Brings the display up to date at the presenter's own rate (a few dozen
// times a second at most): during a long step that keeps a count on screen,
// called as often as the count changes.
void updateScreen(Console& console);

}  // namespace tavo
