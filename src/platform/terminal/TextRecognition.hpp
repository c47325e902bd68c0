// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text of a graphics screen read back from its pixels, as a screen
// reader would: a picture shown again from its file has its titles and
// labels only as pixels, which the braille view would blur into dots.
//
// A text cell (the cell grid of the open mode: 8 x 16, 8 x 14, 9 x 14 or
// 8 x 8 pixels) is read as a character when its pixels take exactly two
// colours and those of one colour are exactly the glyph of that character in
// the PC font of the mode (platform/PcFont.hpp); that colour is the
// character's foreground, the other its background. The glyph may be in
// either colour, so that an inverted cell is read too.
//
// Only glyphs that text is made of are read: letters, digits, punctuation,
// the accented letters and the Greek and mathematical signs of code page
// 437; never the line-drawing and block characters, whose glyphs the frame
// and the grid of a plot draw as well. A glyph whose pixels all lie within
// two adjacent pixel rows or two adjacent pixel columns ("-", "_", ".",
// "|", ":", ...) is what a line of a plot can draw by itself: it is read
// only beside other text, when one of the two cells either side of it along
// its row is read as a character of another shape and the cells between are
// read as such glyphs.

#include <cstdint>
#include <vector>

#include "platform/Framebuffer.hpp"

namespace tavo {

struct ReadCharacter {
  std::uint8_t code = 0;  // code page 437; 0 when the cell shows no character
  std::uint8_t foreground = 0, background = 0;  // colour numbers 0..15
  friend bool operator==(const ReadCharacter&, const ReadCharacter&) = default;
};

// The characters of the first `textRows` text rows of the open graphics
// mode, 80 cells a row, row after row. Empty when no graphics mode is set.
std::vector<ReadCharacter> readTextCells(const Framebuffer& fb, int textRows);

}  // namespace tavo
