// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the window shows, as pixels: the picture of the screen at its own
// size, and its placement and scaling in the window.
//
// While a graphics mode is open the picture is the framebuffer with the text
// cells that are not blank written over it in the mode's font (foreground
// where the glyph has pixels, background elsewhere), as the adapter itself
// would show text written in graphics mode. In text mode it is the 80 x 25
// cells in the 8 x 16 font (640 x 400 pixels) with the cursor as an
// underline; blink is shown steady.
//
// Every screen is shown at the 4:3 aspect of the displays it was made for:
// the width scaled by a whole factor s, the height made 3/4 of that width
// (640 x 480 at s = 1 for the 640-pixel screens, 720 x 540 for the Hercules
// screen). The 480-line screens so have square pixels; the others have
// taller ones, each window row showing picture row floor(row * height /
// shown height).

#include <cstdint>
#include <vector>

#include "platform/Framebuffer.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

// Pixels as 0xAARRGGBB, row after row.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

WindowPicture composeWindowPicture(const TextScreen& screen, const Framebuffer& framebuffer);

// Where a picture of sourceWidth x sourceHeight pixels goes in a window
// area of areaWidth x areaHeight: the largest whole factor (at least 1) at
// which it fits, centred.
struct PicturePlacement {
  int scale = 1;
  int x = 0, y = 0;
  int width = 0, height = 0;  // sourceWidth * scale, 3/4 of that
};
PicturePlacement placePicture(int sourceWidth, int areaWidth, int areaHeight);

// Writes the picture scaled to its placement into a target of
// targetWidth x targetHeight pixels (row after row, `pitch` pixels apart);
// everything around it becomes black.
void scalePicture(const WindowPicture& picture, const PicturePlacement& placement, std::uint32_t* target,
                  int targetWidth, int targetHeight, int pitch);

}  // namespace tavo
