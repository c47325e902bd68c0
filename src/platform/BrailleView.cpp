/*
 * Folds each character box of the framebuffer onto one braille cell, setting a dot when any pixel
 * under it is non-zero, so that thin lines stay visible.
 */
#include "platform/BrailleView.hpp"

#include <algorithm>

#include "platform/TextScreen.hpp"

namespace tavo {

namespace {
// Braille dot bits by (column 0..1, row 0..3) of the 2 x 4 pattern.
constexpr std::uint8_t dotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
}  // namespace

std::vector<BrailleCell> brailleView(const Framebuffer& fb) {
  const auto info = graphicsModeInfo(fb.mode);
  if (!info) return {};
  const int cw = info->charWidth, ch = info->charHeight;
  std::vector<BrailleCell> cells(static_cast<std::size_t>(info->textRows * textColumns));
  for (int row = 0; row < info->textRows; ++row) {
    for (int col = 0; col < textColumns; ++col) {
      std::uint8_t bits = 0, colour = 0;
      const int x0 = col * cw, y0 = row * ch;
      for (int dy = 0; dy < ch; ++dy) {
        const int y = y0 + dy;
        if (y >= fb.height) break;
        // Integer division spreads heights that 4 does not divide: with ch = 14, dy 0-3, 4-6, 7-10
        // and 11-13 give dot rows 0, 1, 2 and 3.
        const int dotRow = dy * 4 / ch;
        for (int dx = 0; dx < cw; ++dx) {
          const int x = x0 + dx;
          if (x >= fb.width) break;
          const int c = pixelAt(fb, x, y);
          if (c == 0) continue;
          bits = static_cast<std::uint8_t>(bits | dotBit[dx * 2 / cw][dotRow]);
          // With several colours in one cell the highest number wins, not the commonest.
          colour = std::max(colour, static_cast<std::uint8_t>(c));
        }
      }
      BrailleCell& cell = cells[static_cast<std::size_t>(row * textColumns + col)];
      cell.glyph = U'\u2800' + bits;
      cell.colour = colour;
    }
  }
  return cells;
}

}  // namespace tavo
