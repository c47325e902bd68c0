// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TerminalColours.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace tavo {

namespace {

// Channels are plain ints, so the differences taken in distance can go negative without a cast.
struct Rgb {
  int r, g, b;
};

// 0..63 to 0..255, as the DAC's 6-bit values are shown on an 8-bit display.
Rgb toRgb(PaletteEntry c) {
  // Adding 31, just under half of 63, rounds to the nearest integer instead of down: 32 gives 8191
  // / 63 = 130, where plain division would give 129.
  auto scale = [](int v) { return (v * 255 + 31) / 63; };
  return {scale(c.red), scale(c.green), scale(c.blue)};
}

// No square root is taken, since callers only compare results; the largest, 3 * 255 * 255 =
// 195075, fits an int.
int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr std::array<int, 6> cubeLevels = {0, 95, 135, 175, 215, 255};

// The cube level nearest to v (0..5).
int nearestLevel(int v) {
  // The strict comparison leaves a tie with the lower level: 115 is 20 away from both 95 and 135
  // and gets index 1.
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(cubeLevels[i] - v) < std::abs(cubeLevels[best] - v)) best = i;
  return best;
}

}  // namespace

std::array<PaletteEntry, 16> displayedColours(const Framebuffer& fb) {
  if (fb.colours != 2) return fb.palette;
  std::array<PaletteEntry, 16> shown{};
  for (std::size_t k = 1; k < shown.size(); k += 2) shown[k] = {63, 63, 63};
  return shown;
}

int nearestStandardColour(PaletteEntry c) {
  static const std::array<PaletteEntry, 16> standard = defaultPalette();
  const Rgb want = toRgb(c);
  int best = 0, bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    const int d = distance(want, toRgb(standard[i]));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int nearest256Colour(PaletteEntry c) {
  const Rgb want = toRgb(c);
  // The cube colour made of the nearest level of each channel is the
  // nearest cube colour, the distance being a sum over the channels.
  const int r = nearestLevel(want.r), g = nearestLevel(want.g), b = nearestLevel(want.b);
  // Pure red has levels 5, 0, 0 and so becomes 16 + 180 = 196.
  int best = 16 + 36 * r + 6 * g + b;
  int bestDistance = distance(want, {cubeLevels[r], cubeLevels[g], cubeLevels[b]});
  for (int i = 0; i < 24; ++i) {
    const int v = 8 + 10 * i;
    const int d = distance(want, {v, v, v});
    // A grey must be strictly nearer to replace the cube colour. Register 32, 32, 32 scales to 130
    // a channel: cube level 135 is at distance 75, grey 128 at 12, so 244 wins.
    if (d < bestDistance) {
      best = 232 + i;
      bestDistance = d;
    }
  }
  return best;
}

int directColour(PaletteEntry c) {
  const Rgb v = toRgb(c);
  const int value = (v.r << 16) | (v.g << 8) | v.b;
  // Only blue register 1 with no red or green, which scales to 4, is changed here; blue 2 already
  // gives 8.
  return value < 8 ? 0 : value;
}

int terminalColourFor(PaletteEntry c, int terminalColours) {
  if (terminalColours < 256) return nearestStandardColour(c);
  if (terminalColours < (1 << 24)) return nearest256Colour(c);
  return directColour(c);
}

int pointerColour(const std::vector<PaletteEntry>& pictureColours) {
  static const std::array<PaletteEntry, 16> standard = defaultPalette();
  // Starting at -1 lets a candidate at distance 0 still be taken, so the result is one of the five
  // even when the picture holds them all.
  int best = 0, bestDistance = -1;
  for (int candidate : {14, 13, 11, 10, 12}) {
    const Rgb c = toRgb(standard[static_cast<std::size_t>(candidate)]);
    // With no picture colours this stays at the maximum for each candidate, and the first, 14, is
    // returned.
    int nearest = std::numeric_limits<int>::max();
    for (const PaletteEntry& p : pictureColours) nearest = std::min(nearest, distance(c, toRgb(p)));
    if (nearest > bestDistance) {
      best = candidate;
      bestDistance = nearest;
    }
  }
  return best;
}

int inkOn(int colour) {
  static const std::array<PaletteEntry, 16> standard = defaultPalette();
  const Rgb c = toRgb(standard[static_cast<std::size_t>(colour & 0x0F)]);
  return distance(c, {0, 0, 0}) >= distance(c, {255, 255, 255}) ? 0 : 15;
}

}  // namespace tavo
