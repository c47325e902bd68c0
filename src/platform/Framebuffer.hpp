// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The graphics adapter: the pixel screen of the open graphics mode, its
// palette, and the display-memory image that picture files hold.
//
// Pixel (0, 0) is the top-left corner; x grows to the right, y downwards.
// Each pixel holds a colour number, masked to the mode's colour count (so
// colour 15 is 1 in the two-colour modes).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GraphicsMode.hpp"

namespace tavo {

// One graphics mode: a row of the mode table.
struct GraphicsModeInfo {
  GraphicsMode mode;
  int width, height;  // pixels
  int colours;        // 2 or 16
  int textRows;       // text rows of the cell grid: 25, or 30 in the 480-line modes
  int charWidth, charHeight;  // pixels of one text cell
  int displayBytes;           // bytes of the display-memory image
  std::uint16_t displaySegment;  // paragraph address recorded in picture files
};

// The mode's row, or nothing for a number that is no graphics mode (none
// among them).
std::optional<GraphicsModeInfo> graphicsModeInfo(GraphicsMode mode);

// A palette register: red, green, blue on the display's 0..63 scale.
struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The 16 standard colours of the 16-colour modes (0 black .. 15 bright white).
std::array<PaletteEntry, 16> defaultPalette();

// A colour as a modern display takes it: red, green, blue on 0..255.
struct Rgb8 {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A palette register widened from the 0..63 scale (63 becomes 255).
Rgb8 widenedColour(const PaletteEntry& e);

struct Framebuffer {
  GraphicsMode mode = GraphicsMode::none;
  int width = 0, height = 0;
  int colours = 0;
  std::vector<std::uint8_t> pixels;  // width * height colour numbers, rows top first
  std::array<PaletteEntry, 16> palette = defaultPalette();
  // The pixels (x, y) that the program shows inverted for the moment as a
  // pointer: the text cursor's cell, the cross-hair. A presenter that cannot
  // show every pixel (the braille view of a terminal) draws them so that
  // they stand out. Set only while the program waits for a key, so that a
  // printed or saved screen never sees them.
  std::vector<std::pair<int, int>> pointerPixels;
  std::uint64_t revision = 0;  // incremented at every change, for presenters
};

// Switches to a graphics mode: the screen is cleared to colour 0 and the
// palette reset, unless the same mode is already set (then nothing changes).
// Returns false (and changes nothing) for a number that is no graphics mode.
bool setGraphicsMode(Framebuffer& fb, GraphicsMode mode);

// Back to text mode: no pixels.
void closeGraphicsMode(Framebuffer& fb);

// Pixels outside the screen are ignored on writing and read as 0.
void setPixel(Framebuffer& fb, int x, int y, int colour);
int pixelAt(const Framebuffer& fb, int x, int y);

// A line from (x0, y0) to (x1, y1), both ends included, stepping one pixel
// at a time along the longer axis (Bresenham). The 16-bit pattern is applied
// along the line from its most significant bit, one bit per pixel and
// repeating: a set bit draws the pixel, a clear bit leaves it (FFFFh solid,
// 1111h dotted, CCCCh dashed).
void drawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, int colour, std::uint16_t pattern = 0xFFFF);

// The colour that colour number `colour` shows on the screen: its palette
// register in the 16-colour modes; black for 0 and the colour of register 15
// for 1 in the two-colour modes (their display has one colour on black).
Rgb8 shownColour(const Framebuffer& fb, int colour);

// Fills the whole screen with a colour.
void clearFramebuffer(Framebuffer& fb, int colour = 0);

// The display-memory image of the screen in the mode's byte layout: one bit
// per pixel (bit 0 of its colour number), bit 7 the leftmost pixel of a byte;
// modes 9-12 line after line, mode 2 in two interleaved halves (even lines,
// then odd lines from byte 8192), mode 3 in four banks of 8192 bytes
// (line y in bank y mod 4). Empty when no graphics mode is set.
std::vector<std::uint8_t> displayMemoryImage(const Framebuffer& fb);

// Shows a display-memory image again: every set bit becomes colour 15
// (masked to the mode), every clear bit colour 0. A short image fills what it
// covers; bytes beyond the mode's image are ignored.
void loadDisplayMemoryImage(Framebuffer& fb, const std::vector<std::uint8_t>& image);

}  // namespace tavo
