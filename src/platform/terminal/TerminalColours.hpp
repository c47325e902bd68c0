// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The colours of the emulated adapter's palette on a text terminal.
//
// A palette register (0..63 per channel) becomes the nearest colour the
// terminal can show, by the squared distance in 8-bit RGB:
//  - the 16 standard PC colours (numbered as the PC numbers them, 0 black ..
//    15 bright white) on terminals of 8 or 16 colours, where the presenter
//    shows 8..15 as bold on an 8-colour terminal;
//  - the 6 x 6 x 6 cube and the grey ramp (16..255) of a 256-colour
//    terminal; its first 16 colours are left out because every terminal
//    theme shows them differently;
//  - the colour itself, 0xRRGGBB, on a direct-colour terminal (values below 8
//    would be taken as the 8 ANSI colours there, so they become 0, black).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Framebuffer.hpp"

namespace tavo {

// The colours the display shows for the colour numbers 0..15: the palette
// in the 16-colour modes; in the two-colour modes a number shows as its
// lowest bit, odd numbers white and even ones black.
std::array<PaletteEntry, 16> displayedColours(const Framebuffer& fb);

// 0..15, the standard colour nearest to c (the lower number on a tie).
int nearestStandardColour(PaletteEntry c);

// 16..255, the nearest colour of the 256-colour cube and grey ramp.
int nearest256Colour(PaletteEntry c);

// The direct-colour value of c: 0xRRGGBB, 0 for values below 8.
int directColour(PaletteEntry c);

// The colour number a terminal of terminalColours colours shows c with:
// nearestStandardColour below 256, nearest256Colour below 2^24, directColour
// from there.
int terminalColourFor(PaletteEntry c, int terminalColours);

// The standard colour (0..15) that the pointer of a graphics screen (its
// text cursor and cross-hair) is drawn in over a picture of these colours,
// so that it can be found at once: of bright yellow, magenta, cyan, green
// and red (14, 13, 11, 10, 12) the one whose nearest picture colour is
// farthest from it (the first on a tie).
int pointerColour(const std::vector<PaletteEntry>& pictureColours);

// Black (0) or bright white (15), whichever stands out more on the
// standard colour `colour`: for a character on a pointer-coloured cell.
int inkOn(int colour);

}  // namespace tavo
