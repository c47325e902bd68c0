#pragma once
// A character-cell picture of the graphics screen for text terminals: each
// text cell of the graphics mode (charWidth x charHeight pixels) becomes one
// Unicode braille character of 2 x 4 dots, a dot being set when any pixel of
// its part of the cell is not colour 0. The cell's colour is the highest
// colour number among its pixels.

#include <cstdint>
#include <vector>

#include "platform/Framebuffer.hpp"

namespace tavo {

struct BrailleCell {
  char32_t glyph = U'\u2800';  // U+2800 + dot bits; U+2800 is the empty pattern
  std::uint8_t colour = 0;     // 0 when no dot is set
};

// textRows x 80 cells, row after row; empty when no graphics mode is set.
std::vector<BrailleCell> brailleView(const Framebuffer& fb);

}  // namespace tavo
