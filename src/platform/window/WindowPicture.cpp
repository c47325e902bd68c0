// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/window/WindowPicture.hpp"

#include <algorithm>
#include <array>

#include "platform/PcFont.hpp"

namespace tavo {

namespace {

// Turns the text cells and the framebuffer into one ARGB image and fits that image into a window.
// composeWindowPicture chooses between two private makers, which return a picture at the screen's
// own size; placePicture derives scale and offsets from a width, and scalePicture uses both
// results to fill the caller's pixels. No state is kept between calls. The placement given to
// scalePicture must come from the same picture's width, because its column lookup relies on
// placement.width being picture.width * scale.
constexpr int textCellWidth = 8;
constexpr int textCellHeight = 16;
constexpr int cursorFirstLine = 14;  // the underline cursor of the VGA text mode
constexpr std::uint32_t black = 0xFF000000u;

std::uint32_t argb(const Rgb8& c) {
  return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

bool blankCell(const TextCell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// Text is drawn into a copy, so the caller's framebuffer stays free of it. Rows are cut to the
// full rows that cells really holds, in case screen.rows claims more.
WindowPicture graphicsPicture(const TextScreen& screen, const Framebuffer& framebuffer) {
  Framebuffer shown = framebuffer;
  const int rows = std::min(screen.rows, static_cast<int>(screen.cells.size()) / textColumns);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= textColumns; ++c) {
      const TextCell& cell = screen.at(r, c);
      // The low four bits are the foreground and the next three the background; bit 7 is dropped,
      // so 0x9E gives colour 14 on colour 1. Blank cells are skipped whatever their background,
      // which keeps the graphics under them visible.
      if (!blankCell(cell)) drawTextCell(shown, r, c, cell.ch, cell.attr & 0x0F, (cell.attr >> 4) & 0x07);
    }
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = argb(shownColour(shown, i));
  WindowPicture p{shown.width, shown.height, std::vector<std::uint32_t>(shown.pixels.size())};
  std::transform(shown.pixels.begin(), shown.pixels.end(), p.pixels.begin(),
                 [&](std::uint8_t colour) { return colours[colour & 0x0F]; });
  return p;
}

WindowPicture textPicture(const TextScreen& screen) {
  std::array<std::uint32_t, 16> colours{};
  const auto palette = defaultPalette();
  for (std::size_t i = 0; i < 16; ++i) colours[i] = argb(widenedColour(palette[i]));
  const int rows = std::min(screen.rows, static_cast<int>(screen.cells.size()) / textColumns);
  WindowPicture p{textColumns * textCellWidth, rows * textCellHeight, {}};
  p.pixels.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height), black);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= textColumns; ++c) {
      const TextCell& cell = screen.at(r, c);
      const std::uint32_t fg = colours[cell.attr & 0x0F], bg = colours[(cell.attr >> 4) & 0x07];
      // A cursor column past the last one is drawn in the last column instead of vanishing.
      const bool cursorHere = screen.cursorVisible && screen.cursorRow == r && std::min(screen.cursorCol, textColumns) == c;
      const std::uint8_t* glyph = pcGlyph(textCellHeight, cell.ch);
      for (int line = 0; line < textCellHeight; ++line) {
        const std::uint8_t bits = (cursorHere && line >= cursorFirstLine) ? 0xFF : glyph[line];
        std::uint32_t* out = p.pixels.data() + static_cast<std::size_t>((r - 1) * textCellHeight + line) * static_cast<std::size_t>(p.width) +
                             static_cast<std::size_t>((c - 1) * textCellWidth);
        for (int dx = 0; dx < textCellWidth; ++dx) out[dx] = (bits & (0x80 >> dx)) ? fg : bg;
      }
    }
  return p;
}

}  // namespace

WindowPicture composeWindowPicture(const TextScreen& screen, const Framebuffer& framebuffer) {
  // Both sides must be in a graphics mode; if either says none, the text picture is shown.
  if (screen.graphicsMode != GraphicsMode::none && framebuffer.mode != GraphicsMode::none) return graphicsPicture(screen, framebuffer);
  return textPicture(screen);
}

PicturePlacement placePicture(int sourceWidth, int areaWidth, int areaHeight) {
  PicturePlacement p;
  const int naturalHeight = sourceWidth * 3 / 4;
  // Leaves before the divisions below, with a placement of size 0 at scale 1.
  if (sourceWidth <= 0) return p;
  // For width 640 in an area of 1920 x 1032 the factors are 3 and 2, so the scale is 2, the size
  // 1280 x 960 and the offset (320, 36). In an area too small for scale 1 the offsets stop at 0
  // and the right and bottom are cut off.
  p.scale = std::max(1, std::min(areaWidth / sourceWidth, areaHeight / naturalHeight));
  p.width = sourceWidth * p.scale;
  p.height = naturalHeight * p.scale;
  p.x = std::max(0, (areaWidth - p.width) / 2);
  p.y = std::max(0, (areaHeight - p.height) / 2);
  return p;
}

void scalePicture(const WindowPicture& picture, const PicturePlacement& placement, std::uint32_t* target,
                  int targetWidth, int targetHeight, int pitch) {
  for (int y = 0; y < targetHeight; ++y) std::fill_n(target + static_cast<std::ptrdiff_t>(y) * pitch, targetWidth, black);
  if (picture.width <= 0 || picture.height <= 0) return;
  // One scaled row is made once and copied to every window row that shows it.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(placement.width));
  int madeFor = -1;
  for (int wy = 0; wy < placement.height; ++wy) {
    const int ty = placement.y + wy;
    if (ty < 0 || ty >= targetHeight) continue;
    // Going from 400 to 480 rows, window rows 0 to 5 show picture rows 0, 0, 1, 2, 3 and 4: one
    // row in six is a repeat. The product is made in long long so that it cannot overflow int.
    const int sy = static_cast<int>(static_cast<long long>(wy) * picture.height / placement.height);
    if (sy != madeFor) {
      const std::uint32_t* src = picture.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture.width);
      for (int wx = 0; wx < placement.width; ++wx) row[static_cast<std::size_t>(wx)] = src[wx / placement.scale];
      madeFor = sy;
    }
    // Clips the row to the target's width; x0 - placement.x is the number of scaled pixels cut off
    // at the left.
    const int x0 = std::max(0, placement.x), x1 = std::min(targetWidth, placement.x + placement.width);
    if (x1 > x0)
      std::copy(row.begin() + (x0 - placement.x), row.begin() + (x1 - placement.x),
                target + static_cast<std::ptrdiff_t>(ty) * pitch + x0);
  }
}

}  // namespace tavo
