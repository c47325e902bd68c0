// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The terminal picture of a graphics screen: how long one view of a full
// 640 x 480 plot takes at the smallest terminal and at larger ones (the
// presenter makes one at most every 33 ms, and before every wait for a key).

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/terminal/BrailleView.hpp"
#include "platform/PcFont.hpp"

namespace {

struct Plot {
  Plot() {
    tavo::setGraphicsMode(fb, tavo::GraphicsMode::vga);
    tavo::setScreenRows(screen, 30);
    for (int x = 127; x < 620; x += 32) tavo::drawLine(fb, x, 34, x, 399, 15, 0x1111);
    tavo::drawLine(fb, 127, 34, 621, 34, 15);
    tavo::drawLine(fb, 127, 399, 621, 399, 15);
    int lastY = 200;
    for (int x = 128; x < 620; ++x) {
      const int y = 216 + static_cast<int>(150 * std::sin(x / 40.0));
      tavo::drawLine(fb, x - 1, lastY, x, y, 15);
      lastY = y;
    }
    tavo::putText(screen, 1, 30, "Geodetic altitude", 15);
    tavo::drawGraphicsText(fb, 1, 30, "Geodetic altitude", 15, 0);
  }
  tavo::Framebuffer fb;
  tavo::TextScreen screen;
};

void BM_BrailleView(benchmark::State& state) {
  const Plot plot;
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(tavo::brailleView(plot.fb, plot.screen, columns, rows));
}
BENCHMARK(BM_BrailleView)->Args({80, 25})->Args({80, 30})->Args({160, 60})->Args({320, 120})->Unit(benchmark::kMicrosecond);

}  // namespace
