// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a window test compares: the window's pixels against a picture of
// the screen, scaled as the window scales it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/Framebuffer.hpp"
#include "platform/TextScreen.hpp"
#include "platform/window/WindowScreen.hpp"

namespace tavo::testing {

inline std::uint32_t argb(const Rgb8& c) {
  return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// Window pixels against a picture of the screen: the framebuffer scaled a
// whole factor across, 4:3 overall, black around. Returns the scale; each
// differing pixel (the first three named) is a failure.
inline int expectWindowShows(WindowScreen& window, const Framebuffer& expected) {
  int w = 0, h = 0;
  const std::vector<std::uint32_t> shown = window.shownPixels(w, h);
  EXPECT_EQ(shown.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const int scale = std::min(w / expected.width, h / (expected.width * 3 / 4));
  EXPECT_GE(scale, 1);
  if (scale < 1 || shown.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return scale;
  const int pw = expected.width * scale, ph = pw * 3 / 4;
  const int px = (w - pw) / 2, py = (h - ph) / 2;
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= px && x < px + pw && y >= py && y < py + ph;
      const std::uint32_t want =
          inside ? argb(shownColour(expected, pixelAt(expected, (x - px) / scale,
                                                      static_cast<int>(static_cast<long long>(y - py) * expected.height / ph))))
                 : 0xFF000000u;
      if ((shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] | 0xFF000000u) != want &&
          ++wrong <= 3)
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
  return scale;
}

// Shows the screen and lets a change of the window's size arrive before the
// picture is drawn again.
inline void presentSettled(WindowScreen& window, const TextScreen& screen, const Framebuffer& fb) {
  window.present(screen, fb, true);
  window.waitForInput(std::chrono::milliseconds(50));
  window.present(screen, fb, true);
}

}  // namespace tavo::testing
