// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TextRecognition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/PlotFrame.hpp"
#include "platform/Console.hpp"
#include "platform/PcFont.hpp"
#include "reports/PlotLog.hpp"

namespace tavo {
namespace {

// The characters read from a row, a blank where none was read.
std::string readRow(const std::vector<ReadCharacter>& cells, int row) {
  std::string s;
  for (int c = 0; c < textColumns; ++c) {
    const std::uint8_t code = cells[static_cast<std::size_t>((row - 1) * textColumns + c)].code;
    s += code != 0 ? static_cast<char>(code) : ' ';
  }
  return s;
}

// A plot as the program draws it: frame, labels, grid, a curve that dips
// and climbs across the plot area, and the help line at the bottom.
struct DrawnPlot {
  DrawnPlot(DisplayAdapter adapter, int gridStyle) {
    hc.console.adapter = adapter;
    PlotLog log;
    constexpr int points = 300;
    for (int i = 1; i <= points; ++i) {
      const double days = (i - 1) / 200.0;
      log.points[static_cast<std::size_t>(i)] = {static_cast<float>(days),
                                                 static_cast<float>(-50.0 + 300.0 * std::cos(9.0 * days) * std::exp(-days))};
    }
    log.plotPointCount = points;
    computeAxes(g, log, points, 0);
    plotFrame(hc.console, g, "Osculating Geodetic Altitude vs Time", "Order   4", "Simulation time (days)",
              "Altitude (km)", gridStyle);
    drawCurve(hc.console, g, log, points);
    writeGraphicsText(hc.console, g, g.textRows, 2, "[Esc] = quit   [F1] = print screen   Mass 1000.0 kg  -1.5");
  }
  HeadlessConsole hc;
  GraphicsState g;
};

TEST(TextRecognition, ReadsEveryCharacterOfAPlotAndNothingOfItsLinesInEveryMode) {
  const DisplayAdapter adapters[] = {DisplayAdapter::vgaColour, DisplayAdapter::vgaMonochrome, DisplayAdapter::egaColour,
                                     DisplayAdapter::egaMonochrome, DisplayAdapter::hercules, DisplayAdapter::cga};
  for (DisplayAdapter adapter : adapters)
    for (int grid : {dottedGrid, dashedGrid, solidGrid}) {
      DrawnPlot plot(adapter, grid);
      const TextScreen& screen = plot.hc.console.screen;
      const Framebuffer& fb = plot.hc.console.framebuffer;
      SCOPED_TRACE(testing::Message() << "mode " << graphicsModeNumber(fb.mode) << ", grid " << grid);
      // As shown, and as a saved picture shows again (one bit a pixel).
      Framebuffer loaded;
      setGraphicsMode(loaded, fb.mode);
      loadDisplayMemoryImage(loaded, displayMemoryImage(fb));
      for (const Framebuffer* picture : {&fb, static_cast<const Framebuffer*>(&loaded)}) {
        const std::vector<ReadCharacter> cells = readTextCells(*picture, screen.rows);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(screen.rows * textColumns));
        for (int r = 1; r <= screen.rows; ++r) {
          std::string written = rowText(screen, r);
          // The 348-line mode shows 12 of the 14 pixel rows of its last
          // text row: there "q" has the pixels of "g", which comes first.
          if (fb.height < r * graphicsModeInfo(fb.mode)->charHeight)
            for (char& ch : written)
              if (ch == 'q') ch = 'g';
          const std::string read = readRow(cells, r);
          EXPECT_EQ(read, written) << "row " << r;
        }
      }
    }
}

TEST(TextRecognition, LineLikeGlyphsOnlyBesideOtherText) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::vga);
  drawGraphicsText(fb, 1, 1, "-1.5", 15, 0);      // sign and point beside digits
  drawGraphicsText(fb, 2, 1, "_", 15, 0);         // alone: what a line can draw
  drawGraphicsText(fb, 3, 1, "---A -A", 15, 0);   // two cells from a letter at most, none blank
  drawGraphicsText(fb, 4, 1, "x..  ..", 15, 0);
  const std::vector<ReadCharacter> cells = readTextCells(fb, 30);
  EXPECT_EQ(readRow(cells, 1).substr(0, 4), "-1.5");
  EXPECT_EQ(readRow(cells, 2).substr(0, 4), "    ");
  EXPECT_EQ(readRow(cells, 3).substr(0, 8), " --A -A ");
  EXPECT_EQ(readRow(cells, 4).substr(0, 8), "x..     ");
}

TEST(TextRecognition, ColoursOfTheGlyphEitherWayRoundAndNoThirdColour) {
  Framebuffer fb;
  setGraphicsMode(fb, GraphicsMode::vga);
  drawTextCell(fb, 1, 1, 'A', 14, 1);
  drawTextCell(fb, 1, 2, 'A', 1, 14);  // inverted: the glyph in the darker colour, filling less
  drawTextCell(fb, 1, 3, 'A', 15, 0);
  setPixel(fb, 16, 15, 4);  // a pixel of a third colour in cell 3
  drawTextCell(fb, 1, 4, 0xDB, 15, 0);  // a block: never text
  drawTextCell(fb, 1, 5, 0x82, 15, 0);  // an accented letter
  const std::vector<ReadCharacter> cells = readTextCells(fb, 30);
  EXPECT_EQ(cells[0], (ReadCharacter{'A', 14, 1}));
  EXPECT_EQ(cells[1], (ReadCharacter{'A', 1, 14}));
  EXPECT_EQ(cells[2], ReadCharacter{});
  EXPECT_EQ(cells[3], ReadCharacter{});
  EXPECT_EQ(cells[4], (ReadCharacter{0x82, 15, 0}));
  EXPECT_TRUE(readTextCells(Framebuffer{}, 25).empty());
}

}  // namespace
}  // namespace tavo
