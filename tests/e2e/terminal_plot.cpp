// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// A plot on the graphics screen, shown by the terminal presenter until Esc:
// what the end-to-end script of the terminal view looks at. Built with the
// tests only.
//   usage: terminal_plot [ADAPTER]    (vga, ega, cga, hercules, ...; vga by default)

#include <cmath>
#include <cstdio>
#include <exception>

#include "graphics/AxisScaling.hpp"
#include "graphics/DisplayAdapter.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/PlotFrame.hpp"
#include "platform/Clock.hpp"
#include "platform/Console.hpp"
#include "platform/terminal/TerminalScreen.hpp"
#include "reports/PlotLog.hpp"

int main(int argc, char** argv) {
  using namespace tavo;
  const auto adapter = parseDisplayAdapter(argc > 1 ? argv[1] : "vga");
  if (!adapter) {
    std::fprintf(stderr, "terminal_plot: unknown adapter\n");
    return 2;
  }
  try {
    TerminalScreen terminal;
    SystemClock clock;
    Console console(terminal, clock, terminal);
    console.adapter = *adapter;

    // A day of a 400 km orbit's altitude, three oscillations.
    PlotLog log;
    constexpr int points = 200;
    for (int i = 1; i <= points; ++i) {
      const double days = (i - 1) / 200.0;
      log.points[static_cast<std::size_t>(i)] = {static_cast<float>(days),
                                                 static_cast<float>(400.0 + 15.0 * std::sin(2 * 3.14159265358979 * 3.0 * days))};
    }
    log.plotPointCount = points;
    GraphicsState state;
    computeAxes(state, log, points, 0);
    plotFrame(console, state, "Geodetic altitude", "LEO test orbit", "Days since epoch", "km", dottedGrid);
    drawCurve(console, state, log, points);
    writeGraphicsText(console, state, state.textRows, 1, "[Esc] = quit");
    while (waitKey(console).code != keyEsc) {
    }
    closeGraphics(console, state, 0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal_plot: %s\n", e.what());
    return 1;
  }
  return 0;
}
