// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/PcFont.hpp"

namespace tavo {

namespace {
constexpr std::uint8_t firstJoiningCode = 192;
constexpr std::uint8_t lastJoiningCode = 223;
constexpr int lastColumn = 80;
}  // namespace

const std::uint8_t* pcGlyph(int height, std::uint8_t code) {
  switch (height) {
    // Glyphs are stored one after another, height bytes each, so in the 14-line font code 65
    // starts at byte 910. The pointer refers to the static table and must not be freed.
    case 8: return pcFont8x8 + code * 8;
    case 14: return pcFont8x14 + code * 14;
    case 16: return pcFont8x16 + code * 16;
    default: return nullptr;
  }
}

void drawTextCell(Framebuffer& fb, int row, int col, std::uint8_t ch, int foreground, int background) {
  const auto info = graphicsModeInfo(fb.mode);
  // No upper limit is tested for the row: pixels below the screen are dropped by setPixel.
  if (!info || row < 1 || col < 1 || col > lastColumn) return;
  const std::uint8_t* glyph = pcGlyph(info->charHeight, ch);
  if (!glyph) return;
  const int x0 = (col - 1) * info->charWidth, y0 = (row - 1) * info->charHeight;
  const bool joins = ch >= firstJoiningCode && ch <= lastJoiningCode;
  for (int line = 0; line < info->charHeight; ++line) {
    const std::uint8_t bits = glyph[line];
    for (int dx = 0; dx < info->charWidth; ++dx) {
      // Only a 9-pixel cell reaches dx = 8, where the glyph byte has no bit left. Joining codes
      // repeat the last bit there, so a horizontal frame line such as code 196 runs on into the
      // next cell without a gap.
      const bool on = dx < 8 ? (bits & (0x80 >> dx)) != 0 : joins && (bits & 0x01) != 0;
      setPixel(fb, x0 + dx, y0 + line, on ? foreground : background);
    }
  }
}

void drawGraphicsText(Framebuffer& fb, int row, int col, std::string_view text, int foreground, int background) {
  for (unsigned char ch : text) {
    // Text past the last column is cut off, not wrapped to the next row.
    if (col > lastColumn) break;
    drawTextCell(fb, row, col++, ch, foreground, background);
  }
}

}  // namespace tavo
