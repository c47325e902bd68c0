// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Printing the graphics screen: the Epson ESC/P bit-image streams of a
// dot-matrix printer and the HP PCL raster streams of a laser printer, each
// as the screen shows it or turned by 90 degrees.
//
// The screen is read as lines of W / 8 bytes (W = 640, or 720 in mode 3),
// bit 7 the leftmost pixel, a bit set where the pixel's colour is not 0.
//
// Dot matrix (empty density text): ESC "3" 24 (line spacing 24/216 inch),
// then
//   as shown: bands of 8 lines from the top, each CR LF ESC "L" 720 (120 dpi
//     graphics of 720 columns) and 720 column bytes, the band's top line in
//     bit 7; a last band of fewer lines has its lines in the low bits;
//   turned: for each byte column from the left, CR LF ESC "K" n (60 dpi
//     graphics of n columns; n = 400 for the 200-line mode, 350 for the 348-
//     and 350-line modes, 480 for the 480-line modes) and that byte of every
//     line from the bottom line up, twice in the 200-line mode; the 348-line
//     mode ends each column with 2 blank bytes so that the printer gets the
//     350 columns it was told of.
// Laser (density "075", "100", "150" or "300"): ESC "*t" density "R" ESC
// "*r1A", then
//   as shown: each line from the top as ESC "*b80W" (ESC "*b90W" in mode 3)
//     and its bytes;
//   turned: for each byte column from the left eight raster rows of 720 dots
//     (ESC "*b90W" and 90 bytes), row k holding pixel k of that byte of every
//     line from the bottom line up;
// and ESC "*rB".

#include <string>
#include <string_view>

#include "console/PrinterConfig.hpp"
#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"

namespace tavo {

// The bytes of a print of the screen (without the closing form feed).
// Orientation 0 prints the screen as shown, any other value turned. Empty
// when no graphics mode is set.
std::string graphicsPrintStream(const Framebuffer& fb, std::string_view densityText, int orientation);

// Sends the print of the screen to printer port `port` one byte at a time,
// checking the printer status after each; at the first failure it stops at
// once (no closing sequence) and returns false.
bool printGraphicsScreen(Console& console, std::string_view densityText, int port, int orientation);

// The print command of the graphics session: clears the two bottom text
// rows, prints the screen for the configured printer (the laser streams at
// the configured density when printerKind is 2 and the density has a text,
// the dot-matrix ones otherwise) on the configured port, then sends one form
// feed to the printer device LPTn: and ends the print job. Port 0 (no
// PRINTER.DAT) is LPT1, as the text-screen print uses. A printer failure
// stops the dump; nothing is shown, the form feed is still sent and the
// configuration is not changed. Returns false when any of it failed.
bool printAndFeed(Console& console, const GraphicsState& state, const PrinterConfig& config);

}  // namespace tavo
