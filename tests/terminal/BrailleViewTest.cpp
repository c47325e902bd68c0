// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/BrailleView.hpp"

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

// A graphics screen of a mode with its text rows, all blank.
struct GraphicsScreenFixture {
  explicit GraphicsScreenFixture(int mode) {
    setGraphicsMode(fb, graphicsModeOf(mode));
    setScreenRows(screen, graphicsModeInfo(graphicsModeOf(mode))->textRows);
    screen.cursorVisible = false;
  }
  // Text as the graphics code writes it: characters in the cells, glyphs in the pixels.
  void text(int row, int col, const std::string& t, int colour = 15) {
    putText(screen, row, col, t, makeAttribute(colour, colourBlack));
    drawGraphicsText(fb, row, col, t, colour, colourBlack);
  }
  GraphicsView view(int columns, int rows) const { return brailleView(fb, screen, columns, rows); }
  Framebuffer fb;
  TextScreen screen;
};

// The characters of one view row from a column.
std::u32string viewText(const GraphicsView& v, int row, int column, int length) {
  std::u32string s;
  for (int c = column; c < column + length; ++c) s += v.at(row, c).glyph;
  return s;
}

int dotCells(const GraphicsView& v) {
  int n = 0;
  for (const ViewCell& c : v.cells) n += (c.glyph >= U'\u2801' && c.glyph <= U'\u28FF');
  return n;
}

TEST(BrailleView, SizeKeepsTheAspectAndNeverGoesBelowEightyColumns) {
  struct Case {
    int terminalColumns, terminalRows;
    ViewSize expected;
  };
  const Case cases[] = {
      {80, 25, {80, 25}},    // the smallest terminal: the 30-row modes squeezed, and wider than 4:3
      {60, 20, {80, 25}},    // smaller counts as the smallest
      {80, 30, {80, 30}},    {80, 50, {80, 30}},  {100, 25, {80, 25}},
      {200, 60, {160, 60}},  {120, 40, {107, 40}}, {100, 80, {99, 37}}, {400, 120, {320, 120}},
  };
  for (const Case& c : cases) {
    const ViewSize size = graphicsViewSize(c.terminalColumns, c.terminalRows);
    EXPECT_EQ(size, c.expected) << c.terminalColumns << " x " << c.terminalRows;
    EXPECT_LE(size.columns, std::max(c.terminalColumns, 80));
    EXPECT_LE(size.rows, std::max(c.terminalRows, 25));
    // Square dots, 2 x 4 a cell: columns = 8/3 rows is 4:3, to the nearest column.
    if (size.columns > 80) {
      EXPECT_LE(std::abs(3 * size.columns - 8 * size.rows), 1) << c.terminalColumns;
    }
  }
}

TEST(BrailleView, LinesLandOnTheirDotsAtEachSize) {
  // Mode 12 is 640 x 480. At 80 x 30 a dot is 4 x 4 pixels, at 80 x 25 it is
  // 4 x 4.8, at 160 x 60 2 x 2.
  struct Case {
    int columns, rows;
    bool horizontal;
    int at;              // pixel row of a horizontal line, pixel column of a vertical one
    int cell;            // the view row (horizontal) or column (vertical) it lands in
    char32_t glyph;      // in every cell of that row or column
  };
  const Case cases[] = {
      {80, 30, true, 100, 6, U'\u2812'},   // dot row 1: bits 02 + 10
      {80, 25, true, 100, 5, U'\u2812'},   // dot row 21 of 100 (pixels 100..104) = row 1 of cell 5
      {160, 60, true, 100, 12, U'\u2824'}, // dot row 50 = row 2 of cell 12: 04 + 20
      {80, 30, false, 300, 37, U'\u28B8'}, // dot column 75 = right column of cell 37
      {80, 25, false, 300, 37, U'\u28B8'},
      {160, 60, false, 300, 75, U'\u2847'},// dot column 150 = left column of cell 75
      {80, 30, true, 479, 29, U'\u28C0'},  // the last pixel row: the bottom dots of the last row
  };
  for (const Case& c : cases) {
    GraphicsScreenFixture s(12);
    if (c.horizontal) {
      drawLine(s.fb, 0, c.at, 639, c.at, 15);
    } else {
      drawLine(s.fb, c.at, 0, c.at, 479, 15);
    }
    const GraphicsView v = s.view(c.columns, c.rows);
    ASSERT_EQ(v.size, (ViewSize{c.columns, c.rows}));
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.columns; ++col) {
        const bool on = c.horizontal ? r == c.cell : col == c.cell;
        ASSERT_EQ(v.at(r, col).glyph, on ? c.glyph : U' ')
            << c.columns << " x " << c.rows << " at " << c.at << ": cell " << r << ", " << col;
        if (on) {
          EXPECT_EQ(v.at(r, col).foreground, 15);
        }
      }
  }
}

TEST(BrailleView, EveryModeReachesItsLastPixel) {
  for (int mode : {2, 3, 9, 10, 11, 12}) {
    GraphicsScreenFixture s(mode);
    setPixel(s.fb, 0, 0, 15);
    setPixel(s.fb, s.fb.width - 1, s.fb.height - 1, 15);
    const GraphicsView v = s.view(80, 25);
    ASSERT_EQ(v.size, (ViewSize{80, 25})) << mode;
    EXPECT_EQ(v.at(0, 0).glyph, U'\u2801') << mode;
    EXPECT_EQ(v.at(24, 79).glyph, U'\u2880') << mode;
    EXPECT_EQ(dotCells(v), 2) << mode;
  }
  EXPECT_TRUE(brailleView(Framebuffer{}, TextScreen{}, 80, 25).cells.empty());
}

TEST(BrailleView, CellColoursComeFromTheirPixels) {
  GraphicsScreenFixture s(12);  // 80 x 30: a cell is 8 x 16 pixels
  // Cell (2, 2): three pixels of colour 4 and one of 14: the dots take the commonest.
  for (int x : {16, 17, 18}) setPixel(s.fb, x, 32, 4);
  setPixel(s.fb, 23, 47, 14);
  // Cell (2, 5): a filled area is the background, with a hole in it as a dot
  // of the screen's colour.
  for (int y = 32; y < 48; ++y) drawLine(s.fb, 40, y, 47, y, 2);
  setPixel(s.fb, 40, 32, 0);
  // Cell (2, 8): equal counts of 3 and 9: the higher number.
  setPixel(s.fb, 64, 32, 3);
  setPixel(s.fb, 71, 47, 9);
  const GraphicsView v = s.view(80, 30);
  EXPECT_EQ(v.at(2, 2), (ViewCell{U'\u2881', 4, 0}));
  EXPECT_EQ(v.at(2, 5), (ViewCell{U'\u2801', 0, 2}));
  EXPECT_EQ(v.at(2, 8), (ViewCell{U'\u2881', 9, 0}));
  EXPECT_EQ(v.at(2, 3), (ViewCell{U' ', 0, 0}));
}

TEST(BrailleView, TextShowsAsItsCharactersOverThePicture) {
  struct Case {
    int columns, rows;
    int titleRow, titleColumn;  // where "Altitude (km)" from row 1, column 34 shows
  };
  // At 160 x 60 the run stays together, centred where its pixels are:
  // pixels 264..367, middle 316 = column 79, less half of 13 characters.
  const Case cases[] = {{80, 30, 0, 33}, {160, 60, 1, 73}};
  for (const Case& c : cases) {
    GraphicsScreenFixture s(12);
    s.text(1, 34, "Altitude (km)", 14);
    s.text(30, 1, "Esc  end", 7);
    drawLine(s.fb, 0, 17, 639, 17, 15);  // just under the title's cells
    const GraphicsView v = s.view(c.columns, c.rows);
    EXPECT_EQ(viewText(v, c.titleRow, c.titleColumn, 13), U"Altitude (km)") << c.columns;
    EXPECT_EQ(v.at(c.titleRow, c.titleColumn), (ViewCell{U'A', 14, 0}));
    // Two blanks part runs: "Esc" and "end" are placed each on its own.
    const int last = c.rows - 1;
    const std::u32string status = viewText(v, last, 0, c.columns);
    EXPECT_NE(status.find(U"Esc"), std::u32string::npos) << c.columns;
    EXPECT_NE(status.find(U"end"), std::u32string::npos) << c.columns;
    // No dots of the glyphs anywhere: the only dots are the line's.
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.columns; ++col) {
        const char32_t g = v.at(r, col).glyph;
        if (g >= U'\u2801' && g <= U'\u28FF') {
          EXPECT_EQ(r, c.rows == 30 ? 1 : 2) << c.columns << ": " << r << ", " << col;
        }
      }
    EXPECT_EQ(dotCells(v), c.columns);
  }
}

TEST(BrailleView, SqueezedRowsKeepEveryTextRowInOrder) {
  // Mode 12's 30 text rows on 25 terminal rows: rows 3 and 4 fall on one
  // terminal row, the status row 30 on the last.
  GraphicsScreenFixture s(12);
  s.text(1, 1, "title");
  s.text(3, 1, "three");
  s.text(4, 1, "four");
  s.text(29, 1, "labels");
  s.text(30, 1, "status");
  const GraphicsView v = s.view(80, 25);
  EXPECT_EQ(viewText(v, 0, 0, 5), U"title");
  EXPECT_EQ(viewText(v, 2, 0, 5), U"three");
  EXPECT_EQ(viewText(v, 3, 0, 4), U"four");
  EXPECT_EQ(viewText(v, 23, 0, 6), U"labels");
  EXPECT_EQ(viewText(v, 24, 0, 6), U"status");
}

TEST(BrailleView, CursorStaysWithItsText) {
  GraphicsScreenFixture s(12);
  s.text(30, 10, "X = 1.5");
  locate(s.screen, 30, 17);  // just after the text
  showCursor(s.screen, true);
  EXPECT_EQ(s.view(80, 30).cursor, (std::pair{29, 16}));
  // At 160 x 60 the run is centred on its pixels: 72..127 of 640, middle 100
  // = column 25, less 3.5 characters.
  const GraphicsView big = s.view(160, 60);
  EXPECT_EQ(viewText(big, 59, 22, 7), U"X = 1.5");
  EXPECT_EQ(big.cursor, (std::pair{59, 29}));
  showCursor(s.screen, false);
  EXPECT_FALSE(s.view(80, 30).cursor);
}


TEST(BrailleView, APictureWithItsTextOnlyInPixelsShowsAsTheLivePlotDid) {
  // A plot as the graphics code draws it, then the same pixels with a blank
  // text screen, as a picture shown again from its file has them.
  HeadlessConsole hc;
  GraphicsState g;
  PlotLog log;
  for (int i = 1; i <= 100; ++i) log.points[static_cast<std::size_t>(i)] = {i / 100.0f, 200.0f - i * i / 60.0f};
  log.plotPointCount = 100;
  computeAxes(g, log, 100, 0);
  plotFrame(hc.console, g, "Osculating Geodetic Altitude vs Time", "", "Simulation time (days)", "Altitude (km)", dottedGrid);
  drawCurve(hc.console, g, log, 100);
  TextScreen blank;
  setScreenRows(blank, hc.console.screen.rows);
  blank.cursorVisible = false;
  hc.console.screen.cursorVisible = false;
  for (auto [columns, rows] : {std::pair{80, 25}, {80, 30}, {160, 60}}) {
    const GraphicsView live = brailleView(hc.console.framebuffer, hc.console.screen, columns, rows);
    const GraphicsView picture = brailleView(hc.console.framebuffer, blank, columns, rows);
    EXPECT_EQ(picture.cells, live.cells) << columns << " x " << rows;
    const std::u32string top = viewText(picture, 0, 0, columns) + viewText(picture, 1, 0, columns);
    EXPECT_NE(top.find(U"Osculating Geodetic Altitude vs Time"), std::u32string::npos) << columns;
  }
}

TEST(BrailleView, DottedLinesShowDottedAndSolidOnesSolidAtEverySize) {
  struct Case {
    int columns, rows;
  };
  // A dot is 4 x 4.8 pixels at 80 x 25, 4 x 4 at 80 x 30, 2 x 2 at 160 x 60:
  // a dotted line (a pixel every fourth) lights each dot at the first two.
  for (const Case c : {Case{80, 25}, Case{80, 30}, Case{160, 60}})
    for (bool horizontal : {true, false})
      for (std::uint16_t pattern : {std::uint16_t{0x1111}, std::uint16_t{0xFFFF}}) {
        GraphicsScreenFixture s(12);
        if (horizontal) {
          drawLine(s.fb, 0, 240, 639, 240, 15, pattern);
        } else {
          drawLine(s.fb, 321, 0, 321, 479, 15, pattern);
        }
        const GraphicsView v = s.view(c.columns, c.rows);
        // The dots along the line, in order.
        std::vector<bool> dots;
        for (int r = 0; r < c.rows; ++r)
          for (int col = 0; col < c.columns; ++col) {
            const char32_t glyph = v.at(r, col).glyph;
            const int bits = isBrailleGlyph(glyph) ? static_cast<int>(glyph - U'\u2800') : 0;
            if (horizontal && bits != 0) {
              for (int i = 0; i < 2; ++i) {
                bool on = false;
                for (int j = 0; j < 4; ++j) on = on || (bits & brailleDotBit[i][j]);
                dots.push_back(on);
              }
            }
          }
        if (!horizontal)
          for (int r = 0; r < c.rows; ++r)
            for (int j = 0; j < 4; ++j) {
              bool on = false;
              for (int col = 0; col < c.columns; ++col) {
                const char32_t glyph = v.at(r, col).glyph;
                if (isBrailleGlyph(glyph))
                  for (int i = 0; i < 2; ++i) on = on || ((glyph - U'\u2800') & brailleDotBit[i][j]);
              }
              dots.push_back(on);
            }
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << (horizontal ? " horizontal " : " vertical ")
                                        << std::hex << pattern);
        int set = 0, neighbours = 0;
        for (std::size_t k = 0; k < dots.size(); ++k) {
          set += dots[k];
          if (k > 0) neighbours += dots[k] && dots[k - 1];
        }
        const int along = horizontal ? 2 * c.columns : 4 * c.rows;
        if (pattern == 0xFFFF) {
          EXPECT_EQ(set, along);
        } else {
          EXPECT_EQ(neighbours, 0);  // never two dots in a row: it reads as dotted
          EXPECT_GE(set, along * 2 / 5);
        }
      }
}

TEST(BrailleView, ThePointerIsMarkedOverThePictureAsItIsWithoutIt) {
  GraphicsScreenFixture s(12);
  s.text(5, 10, "Order   4");
  drawLine(s.fb, 0, 300, 639, 300, 15);
  // The pointer as the graphics session shows it: its pixels inverted.
  auto invert = [](Framebuffer& fb, const std::vector<std::pair<int, int>>& pixels) {
    for (auto [x, y] : pixels) setPixel(fb, x, y, pixelAt(fb, x, y) ^ 15);
    fb.pointerPixels = pixels;
  };
  auto cellPixels = [](int row, int col) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = (row - 1) * 16; y < row * 16; ++y)
      for (int x = (col - 1) * 8; x < col * 8; ++x) pixels.emplace_back(x, y);
    return pixels;
  };
  const GraphicsView plain = s.view(80, 25);
  struct Case {
    std::vector<std::pair<int, int>> pixels;
    std::vector<std::pair<int, int>> marked;  // view cells (row, column)
    char32_t glyph;                           // of the first marked cell
  };
  std::vector<std::pair<int, int>> crossHair;
  for (int x = 392; x <= 408; ++x) crossHair.emplace_back(x, 300);
  for (int y = 292; y <= 308; ++y)
    if (y != 300) crossHair.emplace_back(400, y);
  const Case cases[] = {
      {cellPixels(5, 10), {{3, 9}}, U'O'},   // the text cursor on a character: that character
      {cellPixels(5, 12), {{3, 11}}, U'd'},
      {cellPixels(20, 40), {{16, 39}}, U' '}, // on an empty cell: one blank cell
      // The cross-hair: its own dots, 17 pixels each way; the first cell
      // holds the left arm (pixel row 300 is dot row 2 of view row 15).
      {crossHair, {{15, 49}, {15, 50}, {15, 51}, {16, 50}}, U'\u2824'},
  };
  for (const Case& c : cases) {
    GraphicsScreenFixture p(12);
    p.text(5, 10, "Order   4");
    drawLine(p.fb, 0, 300, 639, 300, 15);
    invert(p.fb, c.pixels);
    const GraphicsView v = p.view(80, 25);
    SCOPED_TRACE(testing::Message() << c.pixels.front().first << ", " << c.pixels.front().second);
    for (int r = 0; r < 25; ++r)
      for (int col = 0; col < 80; ++col) {
        const bool marked = std::find(c.marked.begin(), c.marked.end(), std::pair{r, col}) != c.marked.end();
        EXPECT_EQ(v.at(r, col).pointer, marked) << r << ", " << col;
        if (!marked) {
          EXPECT_EQ(v.at(r, col), plain.at(r, col)) << r << ", " << col;
        }
      }
    EXPECT_EQ(v.at(c.marked[0].first, c.marked[0].second).glyph, c.glyph);
  }
}

}  // namespace
}  // namespace tavo
