// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/Framebuffer.hpp"

#include <algorithm>
#include <cstdlib>

namespace tavo {

namespace {

using M = GraphicsMode;

// The byte counts must cover the largest offset lineOffset gives. Linear modes need exactly 80
// bytes times the height (80 * 350 = 28000); the banked ones count whole banks of 8192, two for
// cga and four for hercules, including the unused bytes at each bank's end.
constexpr GraphicsModeInfo modeTable[] = {
    {M::vga, 640, 480, 16, 30, 8, 16, 38400, 0xA000}, {M::vgaMonochrome, 640, 480, 2, 30, 8, 16, 38400, 0xA000},
    {M::ega, 640, 350, 16, 25, 8, 14, 28000, 0xA000}, {M::egaMonochrome, 640, 350, 2, 25, 8, 14, 28000, 0xA000},
    {M::hercules, 720, 348, 2, 25, 9, 14, 32768, 0xB800}, {M::cga, 640, 200, 2, 25, 8, 8, 16384, 0xB800},
};

constexpr int cgaOddBank = 8192;
constexpr int herculesBank = 8192;

// Byte offset of the first byte of line y in the display-memory image, and
// the bytes per line.
std::pair<int, int> lineOffset(const Framebuffer& fb, int y) {
  // Rounded up to whole bytes: 640 pixels take 80 bytes, 720 take 90.
  const int bytesPerLine = (fb.width + 7) / 8;
  switch (fb.mode) {
    case M::cga: return {(y % 2 == 0) ? bytesPerLine * (y / 2) : cgaOddBank + bytesPerLine * ((y - 1) / 2), bytesPerLine};
    case M::hercules: return {herculesBank * (y % 4) + bytesPerLine * (y / 4), bytesPerLine};
    default: return {bytesPerLine * y, bytesPerLine};
  }
}

}  // namespace

std::optional<GraphicsModeInfo> graphicsModeInfo(GraphicsMode mode) {
  for (const GraphicsModeInfo& m : modeTable)
    if (m.mode == mode) return m;
  return std::nullopt;
}

std::array<PaletteEntry, 16> defaultPalette() {
  return {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
           {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
}

Rgb8 widenedColour(const PaletteEntry& e) {
  // Adding 31 before dividing by 63 rounds to the nearest value: 21 becomes 85, 42 becomes 170 and
  // 63 becomes 255.
  auto widen = [](std::uint8_t sixBits) { return static_cast<std::uint8_t>((sixBits * 255 + 31) / 63); };
  return {widen(e.red), widen(e.green), widen(e.blue)};
}

Rgb8 shownColour(const Framebuffer& fb, int colour) {
  if (fb.colours == 2) return (colour & 1) ? widenedColour(fb.palette[15]) : Rgb8{};
  return widenedColour(fb.palette[static_cast<std::size_t>(colour & 0x0F)]);
}

bool setGraphicsMode(Framebuffer& fb, GraphicsMode mode) {
  const auto info = graphicsModeInfo(mode);
  if (!info) return false;
  // Leaves the picture, the palette and the revision as they are. To clear a mode that is already
  // set, call clearFramebuffer or close the mode first.
  if (fb.mode == mode) return true;
  fb.mode = mode;
  fb.width = info->width;
  fb.height = info->height;
  fb.colours = info->colours;
  fb.pixels.assign(static_cast<std::size_t>(fb.width) * static_cast<std::size_t>(fb.height), 0);
  fb.palette = defaultPalette();
  ++fb.revision;
  return true;
}

// With width and height 0, setPixel and pixelAt reject every coordinate, so drawing after this is
// harmless. The palette keeps its values until setGraphicsMode opens a mode and resets it.
void closeGraphicsMode(Framebuffer& fb) {
  fb.mode = GraphicsMode::none;
  fb.width = fb.height = fb.colours = 0;
  fb.pixels.clear();
  ++fb.revision;
}

void setPixel(Framebuffer& fb, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return;
  // The colour counts are powers of two, so count - 1 is a bit mask: 15 becomes 1 with 2 colours,
  // and 18 becomes 2 with 16.
  fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)] =
      static_cast<std::uint8_t>(colour & (fb.colours - 1));
  ++fb.revision;
}

int pixelAt(const Framebuffer& fb, int x, int y) {
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return 0;
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)];
}

void drawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, int colour, std::uint16_t pattern) {
  // dy is kept negative so that one error term, starting at dx + dy, serves lines of every slope
  // and direction. From (0, 0) to (3, 1) err starts at 2 and the pixels are (0, 0), (1, 0), (2,
  // 1), (3, 1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int bit = 15;
  for (;;) {
    if (pattern & (1u << bit)) setPixel(fb, x0, y0, colour);
    // The pattern moves on for skipped and off-screen pixels too, so clipping does not shift the
    // dashes.
    bit = bit == 0 ? 15 : bit - 1;
    // Tested after drawing, so a line whose ends coincide still gets its one pixel.
    if (x0 == x1 && y0 == y1) break;
    // Taken once before either step: both tests must see the same error, and when both hold the
    // step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void clearFramebuffer(Framebuffer& fb, int colour) {
  // In text mode the colour count is 0 and the mask would be -1, hence the separate case.
  const auto c = static_cast<std::uint8_t>(fb.colours > 0 ? colour & (fb.colours - 1) : 0);
  std::fill(fb.pixels.begin(), fb.pixels.end(), c);
  ++fb.revision;
}

std::vector<std::uint8_t> displayMemoryImage(const Framebuffer& fb) {
  const auto info = graphicsModeInfo(fb.mode);
  if (!info) return {};
  std::vector<std::uint8_t> image(static_cast<std::size_t>(info->displayBytes), 0);
  for (int y = 0; y < fb.height; ++y) {
    const auto [offset, bytes] = lineOffset(fb, y);
    for (int x = 0; x < fb.width; ++x) {
      if ((pixelAt(fb, x, y) & 1) == 0) continue;
      const std::size_t at = static_cast<std::size_t>(offset + x / 8);
      // Pixel x = 10 is bit 0x80 >> 2 = 0x20 of the line's byte 1. The OR keeps the neighbours
      // already set in that byte.
      if (at < image.size()) image[at] = static_cast<std::uint8_t>(image[at] | (0x80 >> (x % 8)));
    }
  }
  return image;
}

void loadDisplayMemoryImage(Framebuffer& fb, const std::vector<std::uint8_t>& image) {
  const int drawn = 15 & (fb.colours - 1);
  for (int y = 0; y < fb.height; ++y) {
    const auto [offset, bytes] = lineOffset(fb, y);
    for (int x = 0; x < fb.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(offset + x / 8);
      // Pixels the image does not reach keep their present colour; they are not cleared.
      if (at >= image.size()) continue;
      const bool set = (image[at] & (0x80 >> (x % 8))) != 0;
      fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(set ? drawn : 0);
    }
  }
  // The pixels are written directly rather than through setPixel, so the whole load counts as one
  // change.
  ++fb.revision;
}

}  // namespace tavo
