#include "platform/terminal/BrailleView.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/PcFont.hpp"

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

}  // namespace
}  // namespace tavo
