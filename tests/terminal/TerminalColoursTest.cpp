// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TerminalColours.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavo {
namespace {

TEST(TerminalColours, StandardColoursAreThemselves) {
  const auto standard = defaultPalette();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(nearestStandardColour(standard[static_cast<std::size_t>(k)]), k);
  EXPECT_EQ(nearestStandardColour({0, 0, 40}), 1);  // a dark blue background
  EXPECT_EQ(nearestStandardColour({60, 60, 50}), 15);
}

TEST(TerminalColours, TwoColourModesShowTheLowestBit) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::cga);
  const auto shown = displayedColours(fb);
  for (std::size_t k = 0; k < 16; ++k)
    EXPECT_EQ(shown[k], (k % 2 == 1 ? PaletteEntry{63, 63, 63} : PaletteEntry{0, 0, 0})) << k;
  setGraphicsMode(fb, GraphicsMode::vga);
  fb.palette[0] = {0, 0, 42};
  EXPECT_EQ(displayedColours(fb), fb.palette);
}

TEST(TerminalColours, NearestOfEachKindOfTerminal) {
  struct Case {
    PaletteEntry colour;
    int terminalColours;
    int expected;
  };
  const Case cases[] = {
      {{60, 10, 10}, 8, 12},
      {{60, 10, 10}, 16, 12},
      {{0, 0, 0}, 256, 16},
      {{63, 63, 63}, 256, 231},
      {{0, 0, 42}, 256, 19},        // blue 170: cube level 175
      {{21, 21, 21}, 256, 240},     // grey 85: the ramp's 88 is nearer than the cube's 95
      {{63, 35, 5}, 256, 16 + 36 * 5 + 6 * 2 + 0},
      {{63, 0, 0}, 1 << 24, 0xFF0000},
      {{0, 0, 1}, 1 << 24, 0},      // 0x000004 would be taken as ANSI colour 4
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminalColourFor(c.colour, c.terminalColours), c.expected)
        << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue) << " on " << c.terminalColours;
}

TEST(TerminalColours, ThePointerTakesTheBrightColourFarthestFromThePicture) {
  const PaletteEntry black{0, 0, 0}, white{63, 63, 63}, darkBlue{0, 0, 42}, brightGreen{21, 63, 21}, yellow{63, 63, 21};
  struct Case {
    std::vector<PaletteEntry> picture;
    int expected;
  };
  const Case cases[] = {
      {{darkBlue, white}, 10},               // the VGA plots: bright green
      {{black, white}, 10},                  // the two-colour modes
      {{black, white, brightGreen}, 12},     // a green curve: bright red
      {{darkBlue, white, brightGreen, yellow}, 13},  // and yellow text: bright magenta
      {{}, 14},                              // nothing to stand out from: the first
  };
  for (const Case& c : cases) EXPECT_EQ(pointerColour(c.picture), c.expected) << c.picture.size();
  EXPECT_EQ(inkOn(10), 0);
  EXPECT_EQ(inkOn(14), 0);
  EXPECT_EQ(inkOn(1), 15);
}

}  // namespace
}  // namespace tavo
