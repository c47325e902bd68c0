// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The graphics modes of the emulated PC; what each mode is (its pixels,
// colours, text cells and display memory) is its row of the mode table
// (platform/Framebuffer.hpp).

#include <cstdint>

namespace tavo {

// The graphics modes of the PC, by the numbers its display adapters give
// them (picture files and the adapter setting name them so). A picture file
// may name any number; one that is no mode here has no mode table row.
enum class GraphicsMode : std::int16_t {
  none = 0,            // text mode
  cga = 2,             // 640 x 200, 2 colours
  hercules = 3,        // 720 x 348, monochrome
  ega = 9,             // 640 x 350, 16 colours
  egaMonochrome = 10,  // 640 x 350, monochrome
  vgaMonochrome = 11,  // 640 x 480, 2 colours
  vga = 12,            // 640 x 480, 16 colours
};

constexpr GraphicsMode graphicsModeOf(std::int16_t number) { return static_cast<GraphicsMode>(number); }
constexpr int graphicsModeNumber(GraphicsMode mode) { return static_cast<int>(mode); }

}  // namespace tavo
