// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The PC character set as bitmaps, for text on the graphics screen.
//
// Fonts of 8 x 8, 8 x 14 and 8 x 16 pixels, one byte per glyph line (bit 7
// the leftmost pixel), 256 glyphs in code page 437 order. The 9-pixel cells
// of mode 3 use the 14-line font with a ninth column that repeats the eighth
// for the line-drawing codes 192-223 (so frames join) and is blank otherwise.

#include <cstdint>
#include <string_view>

#include "platform/Framebuffer.hpp"

namespace tavo {

extern const std::uint8_t pcFont8x8[256 * 8];
extern const std::uint8_t pcFont8x14[256 * 14];
extern const std::uint8_t pcFont8x16[256 * 16];

// The glyph lines of a character in the font of that height (8, 14 or 16),
// or nullptr for another height.
const std::uint8_t* pcGlyph(int height, std::uint8_t code);

// Writes a character into text cell (row, col) (from 1) of the open graphics
// mode, replacing the whole cell: foreground colour where the glyph has
// pixels, background colour elsewhere. Nothing when no graphics mode is set
// or the cell is off the screen.
void drawTextCell(Framebuffer& fb, int row, int col, std::uint8_t ch, int foreground, int background);

// drawTextCell for each character from (row, col), cut at column 80.
void drawGraphicsText(Framebuffer& fb, int row, int col, std::string_view text, int foreground, int background);

}  // namespace tavo
