// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The console helpers on the graphics screen. The text-screen helpers change
// only the cells; on a graphics screen a written cell also replaces its
// pixels (the glyph in the foreground colour on colour 0), so that a saved
// or printed screen holds exactly the text the user sees, and a cleared row
// holds none.

#include <string_view>

#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"

namespace tavo {

// Draws the characters of cells first..last of a row into their pixels and
// gives the cells the graphics text colours.
void repaintTextCells(Console& console, const GraphicsState& state, int row, int firstCol, int lastCol);

// clearLine, centreLine and showStatusLine (console/ScreenHelpers.hpp), with
// the pixels of the cells they write.
void clearGraphicsLine(Console& console, const GraphicsState& state, int row);
void centreGraphicsLine(Console& console, const GraphicsState& state, std::string_view text, int row);
void showGraphicsStatusLine(Console& console, const GraphicsState& state, std::string_view text);

}  // namespace tavo

namespace tavo {

// A one-line notice on the last text row (cut to 80 columns) until a key is
// pressed; the row is blank afterwards.
void showGraphicsNotice(Console& console, const GraphicsState& state, std::string_view text);

}  // namespace tavo
