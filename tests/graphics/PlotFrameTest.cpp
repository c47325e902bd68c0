// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/PlotFrame.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "platform/PcFont.hpp"

#include "PlotLogFixture.hpp"

namespace tavo {
namespace {

// Joins the console and the graphics state that the graphics functions take as a pair. The adapter
// is set on construction, before openGraphics, because it decides which mode is opened. A pixel
// counts as on in any colour but 0.
struct Screen {
  explicit Screen(DisplayAdapter adapter = DisplayAdapter::vgaColour) { hc.console.adapter = adapter; }
  HeadlessConsole hc;
  GraphicsState g;
  Console& console() { return hc.console; }
  Framebuffer& fb() { return hc.console.framebuffer; }
  bool on(int x, int y) { return pixelAt(fb(), x, y) != 0; }

  // The known plot: x 0..12 and y 0..yMax, major ticks every 2 with one
  // minor tick between them.
  void setAxes(float yMax) {
    g.xMin = 0.0f, g.xMax = 12.0f, g.xStep = 2.0f, g.xDivisions = 2;
    g.yMin = 0.0f, g.yMax = yMax, g.yStep = 2.0f, g.yDivisions = 2;
  }
};

// Plot areas of the mode table with the default 16 label columns.
struct ModeCase {
  // The four edges belong to the plot area themselves; the frame runs one pixel outside them. The
  // left edge is 16 label columns of one text cell each: 16 x 8 = 128, or 16 x 9 = 144 for
  // Hercules.
  DisplayAdapter adapter;
  int mode, left, top, right, bottom;
};
constexpr ModeCase modeCases[] = {
    {DisplayAdapter::vgaColour, 12, 128, 35, 620, 398},    {DisplayAdapter::vgaMonochrome, 11, 128, 35, 620, 398},
    {DisplayAdapter::egaColour, 9, 128, 35, 620, 302},     {DisplayAdapter::egaMonochrome, 10, 128, 35, 620, 302},
    {DisplayAdapter::hercules, 3, 144, 45, 685, 302},      {DisplayAdapter::cga, 2, 128, 20, 620, 172},
    {DisplayAdapter::other, 2, 128, 20, 620, 172},
};

TEST(OpenGraphics, FrameLiesOnePixelOutsideThePlotAreaInEveryMode) {
  for (const ModeCase& m : modeCases) {
    Screen s(m.adapter);
    openGraphics(s.console(), s.g);
    SCOPED_TRACE(testing::Message() << "mode " << m.mode);
    ASSERT_EQ(s.g.screenMode, graphicsModeOf(m.mode));
    EXPECT_EQ(s.fb().mode, graphicsModeOf(m.mode));
    // The flag is -1 while the graphics screen is open and 0 after closeGraphics.
    EXPECT_EQ(s.g.graphicsOpen, -1);
    EXPECT_EQ(s.g.axisColour, 15);
    EXPECT_EQ(s.g.labelColumns, 16);
    EXPECT_EQ(s.g.textRows, graphicsModeInfo(graphicsModeOf(m.mode))->textRows);
    // The text screen has to take over the row count of the mode, since labels are placed by text
    // row and also drawn as pixels.
    EXPECT_EQ(s.console().screen.rows, s.g.textRows);
    EXPECT_EQ(s.g.displayBytes, graphicsModeInfo(graphicsModeOf(m.mode))->displayBytes);
    int framePixels = 0;
    for (int y = 0; y < s.fb().height; ++y)
      for (int x = 0; x < s.fb().width; ++x) {
        const bool onFrame = (x >= m.left - 1 && x <= m.right + 1 && (y == m.top - 1 || y == m.bottom + 1)) ||
                             (y >= m.top - 1 && y <= m.bottom + 1 && (x == m.left - 1 || x == m.right + 1));
        framePixels += onFrame;
        // Colour 15 is masked to the colours of the mode, so a two-colour mode stores it as 1.
        ASSERT_EQ(pixelAt(s.fb(), x, y), onFrame ? 15 & (s.fb().colours - 1) : 0) << x << ", " << y;
      }
    // The horizontal lines include the corners, the vertical ones do not. In mode 12 this gives 2
    // x 495 + 2 x 364 = 1718. The count also fails if part of the frame lies off the screen, where
    // the loop above never looks.
    EXPECT_EQ(framePixels, 2 * (m.right - m.left + 3) + 2 * (m.bottom - m.top + 1));
  }
}

TEST(OpenGraphics, PaletteOfTheVgaColourMode) {
  Screen vga;
  openGraphics(vga.console(), vga.g);
  EXPECT_EQ(vga.fb().palette[0], (PaletteEntry{0, 0, 42}));
  EXPECT_EQ(vga.fb().palette[6], (PaletteEntry{63, 35, 5}));
  EXPECT_EQ(vga.fb().palette[10], (PaletteEntry{15, 55, 15}));
  EXPECT_EQ(vga.fb().palette[15], defaultPalette()[15]);
  // The changed entries belong to the VGA colour mode; the EGA colour mode keeps the whole default
  // palette.
  Screen ega(DisplayAdapter::egaColour);
  openGraphics(ega.console(), ega.g);
  EXPECT_EQ(ega.fb().palette, defaultPalette());
}

TEST(OpenGraphics, SecondCallKeepsTheCurveAndCloseGoesBackToText) {
  Screen s;
  s.setAxes(11.0f);
  plotFrame(s.console(), s.g, "T", "", "", "", dottedGrid);
  drawCurve(s.console(), s.g, logOf({{0.0f, 0.0f}, {12.0f, 11.0f}}), 2);
  const std::vector<std::uint8_t> drawn = s.fb().pixels;
  // With the screen already open the call must leave every pixel alone, or a curve drawn earlier
  // would be lost.
  openGraphics(s.console(), s.g);
  EXPECT_EQ(s.fb().pixels, drawn);
  // Titles are centred over the plot area, 8 columns right of the middle of the screen: 8 - 0.5 +
  // 40 = 47.5, rounded to 48.
  EXPECT_EQ(s.console().screen.at(1, 48).ch, 'T');

  closeGraphics(s.console(), s.g, 0);
  EXPECT_EQ(s.g.graphicsOpen, 0);
  // The framebuffer and the text screen each keep a mode of their own, and both must go back to
  // none.
  EXPECT_EQ(s.fb().mode, GraphicsMode::none);
  EXPECT_EQ(s.console().screen.rows, 25);
  EXPECT_EQ(s.console().screen.graphicsMode, GraphicsMode::none);
  EXPECT_EQ(s.console().screen.at(1, 1).attr, makeAttribute(colourBrightWhite, colourBlue));
  EXPECT_EQ(s.g.screenMode, GraphicsMode::vga);  // kept for the next plot
}

// The known plot in the VGA colour mode (41 pixels per x unit, 33 per y
// unit) and in the CGA mode (41 and 19).
struct TickCase {
  DisplayAdapter adapter;
  float yMax;
  int top, bottom, pixelsPerY;
};
// The y ends are chosen so that each unit is a whole number of pixels: 492 / 12 = 41 across, 363 /
// 11 = 33 and 152 / 8 = 19 upward. The expected tick positions are therefore exact, with no
// rounding.
constexpr TickCase tickCases[] = {{DisplayAdapter::vgaColour, 11.0f, 35, 398, 33},
                                  {DisplayAdapter::cga, 8.0f, 20, 172, 19}};
// Both tick cases share these columns, and the curve tests in the VGA colour mode use them too.
constexpr int left = 128, right = 620, pixelsPerX = 41;

// Looks from the left to the right edge of the plot area only, so the frame one pixel outside is
// not counted.
std::set<int> columnsSetInRow(Screen& s, int y) {
  std::set<int> xs;
  for (int x = left; x <= right; ++x)
    if (s.on(x, y)) xs.insert(x);
  return xs;
}

std::set<int> rowsSetInColumn(Screen& s, int x, int top, int bottom) {
  std::set<int> ys;
  for (int y = top; y <= bottom; ++y)
    if (s.on(x, y)) ys.insert(y);
  return ys;
}

TEST(PlotFrame, TickLengthsAndDottedGridAtTheMajorTicks) {
  for (const TickCase& t : tickCases) {
    Screen s(t.adapter);
    s.setAxes(t.yMax);
    plotFrame(s.console(), s.g, "", "", "", "", dottedGrid);
    SCOPED_TRACE(testing::Message() << "mode " << graphicsModeNumber(s.g.screenMode));
    const int yTicks = static_cast<int>(t.yMax) - 1;  // 1 .. yMax - 1
    std::set<int> xTick, xMajor, yTick, yMajor;
    // Ticks are one unit apart and every second one is major, so odd k is minor and even k is
    // major. The first major x tick lies at 128 + 2 x 41 = 210.
    for (int k = 1; k <= 11; ++k) (k % 2 ? xTick : xMajor).insert(left + pixelsPerX * k);
    // Screen rows grow downward, so y values are counted up from the bottom edge: k = 2 gives 398
    // - 66 = 332 in the VGA case.
    for (int k = 1; k <= yTicks; ++k) (k % 2 ? yTick : yMajor).insert(t.bottom - t.pixelsPerY * k);
    std::set<int> allX = xTick, allY = yTick;
    allX.insert(xMajor.begin(), xMajor.end());
    allY.insert(yMajor.begin(), yMajor.end());

    // x ticks: 2 pixels at both edges, 4 at the major ones; none at the ends.
    for (int row : {t.bottom, t.bottom - 1, t.top, t.top + 1}) EXPECT_EQ(columnsSetInRow(s, row), allX) << row;
    // The third and fourth pixel from each edge are reached by major ticks alone, which shows both
    // lengths at once.
    for (int row : {t.bottom - 2, t.bottom - 3, t.top + 2, t.top + 3})
      EXPECT_EQ(columnsSetInRow(s, row), xMajor) << row;
    // y ticks: 2 pixels, 5 at the major ones.
    for (int col : {left, left + 1, right, right - 1})
      EXPECT_EQ(rowsSetInColumn(s, col, t.top + 5, t.bottom - 5), allY) << col;
    for (int col : {left + 2, left + 4, right - 2, right - 4})
      EXPECT_EQ(rowsSetInColumn(s, col, t.top + 5, t.bottom - 5), yMajor) << col;

    // Dotted grid (1111h from the end of the tick): every fourth pixel, the
    // first three of the pattern clear, so three pixels after the tick.
    const int gridX = *xMajor.begin();
    // In the VGA case the tick ends at row 395 and the first grid dot is at 392. Rows of major y
    // ticks are left out because a horizontal grid line crosses there and may light the pixel.
    for (int y = t.top + 4; y <= t.bottom - 4; ++y)
      if (!yMajor.count(y)) EXPECT_EQ(s.on(gridX, y), (t.bottom - 3 - y) % 4 == 3) << y;
    // The set is ordered by screen row, so its first entry is the topmost major tick, row 68 in
    // the VGA case.
    const int gridY = *yMajor.begin();
    for (int x = left + 5; x <= right - 5; ++x)
      if (!xMajor.count(x)) EXPECT_EQ(s.on(x, gridY), (x - (left + 4)) % 4 == 3) << x;
    // Minor ticks carry no grid line.
    EXPECT_FALSE(s.on(*xTick.begin(), (t.top + t.bottom) / 2 + 1));
  }
}

TEST(PlotFrame, GridStylesAndNoGrid) {
  const struct {
    int style;
    int setInSixteen;
  } cases[] = {{dottedGrid, 4}, {dashedGrid, 8}, {solidGrid, 16}, {0, 0}, {7, 0}};
  for (const auto& c : cases) {
    Screen s;
    s.setAxes(11.0f);
    plotFrame(s.console(), s.g, "", "", "", "", c.style);
    int set = 0;
    // Sixteen rows cover a 16-bit line pattern once, so the count does not depend on where the
    // pattern starts. Column 210 is the first major tick, and no horizontal grid line crosses rows
    // 100 to 115: the nearest are at 68 and 134.
    for (int y = 100; y < 116; ++y) set += s.on(left + 2 * pixelsPerX, y);
    EXPECT_EQ(set, c.setInSixteen) << c.style;
  }
}

// The glyph of ch in the cell (row, col) of the open mode, in colour `on`.
bool cellShows(Screen& s, int row, int col, char ch) {
  // Rows and columns count from 1. Lit and unlit pixels must both match, so a line running through
  // the cell fails the check as well. Bit 7 of a glyph byte is the leftmost pixel; a ninth pixel
  // column, where the cell has one, is not compared.
  const auto info = *graphicsModeInfo(s.fb().mode);
  const std::uint8_t* glyph = pcGlyph(info.charHeight, static_cast<std::uint8_t>(ch));
  const int x0 = (col - 1) * info.charWidth, y0 = (row - 1) * info.charHeight;
  for (int line = 0; line < info.charHeight; ++line)
    for (int dx = 0; dx < 8; ++dx)
      if (s.on(x0 + dx, y0 + line) != ((glyph[line] & (0x80 >> dx)) != 0)) return false;
  return true;
}

TEST(PlotFrame, LabelAndTitlePositions) {
  const struct {
    DisplayAdapter adapter;
    float yMax;
    const char* yMaxText;
    int bottomRow;
  } cases[] = {{DisplayAdapter::vgaColour, 11.0f, "11", 27}, {DisplayAdapter::cga, 8.0f, "8", 24}};
  for (const auto& c : cases) {
    Screen s(c.adapter);
    s.setAxes(c.yMax);
    plotFrame(s.console(), s.g, "Altitude of the orbit", "LEO40.IN", "Days", "Height (km)", dottedGrid);
    const TextScreen& t = s.console().screen;
    SCOPED_TRACE(testing::Message() << "mode " << graphicsModeNumber(s.g.screenMode));
    const std::string yMaxText = c.yMaxText;
    // Labels of the y axis end in column 15, next to the last label column: "11" starts in column
    // 14 and "8" in 15. The text read below includes the blank on either side.
    const int yMaxCol = 16 - static_cast<int>(yMaxText.size());
    EXPECT_EQ(textAt(t, 3, yMaxCol - 1, static_cast<int>(yMaxText.size()) + 2), " " + yMaxText + " ");
    EXPECT_EQ(textAt(t, c.bottomRow - 2, 14, 3), " 0 ");
    EXPECT_EQ(textAt(t, c.bottomRow - 1, 15, 3), " 0 ");  // column round(16.5) = 16
    EXPECT_EQ(textAt(t, c.bottomRow - 1, 77, 4), " 12 ");  // ends in column 79
    EXPECT_EQ(textAt(t, c.bottomRow, 45, 6), " Days ");     // round(8 - 2 + 40)
    EXPECT_EQ(textAt(t, 13, 3, 13), " Height (km) ");        // 16 - 11 - 1
    EXPECT_EQ(textAt(t, 1, 37, 23), " Altitude of the orbit ");  // round(8 - 10.5 + 40)
    EXPECT_EQ(textAt(t, 2, 16, 10), " LEO40.IN ");
    EXPECT_EQ(t.cursorRow, 2);
    EXPECT_EQ(t.cursorCol, 1);
    // The same characters are in the pixels, in the mode's font.
    EXPECT_TRUE(cellShows(s, 3, yMaxCol, yMaxText[0]));
    EXPECT_TRUE(cellShows(s, c.bottomRow - 1, 78, '1'));
    EXPECT_TRUE(cellShows(s, c.bottomRow - 1, 79, '2'));
    EXPECT_TRUE(cellShows(s, 1, 38, 'A'));
    EXPECT_TRUE(cellShows(s, 13, 4, 'H'));
  }
}

TEST(PlotFrame, LongYTitleIsCutToTheMarginAndLeavesTheFrameWhole) {
  Screen s;
  s.setAxes(11.0f);
  plotFrame(s.console(), s.g, "", "", "", "Semimajor axis (km)", dottedGrid);
  // The title has 19 characters and the margin 16 columns, so it starts in column 1 and loses its
  // last three characters.
  EXPECT_EQ(rowText(s.console().screen, 13).substr(0, 17), "Semimajor axis ( ");
  // Column 16 covers pixels 120 to 127, and the frame's left line is at 127. The cut title reaches
  // into that cell, yet the line must stay lit through all 16 pixel rows of text row 13.
  for (int y = 12 * 16; y < 13 * 16; ++y) EXPECT_TRUE(s.on(left - 1, y)) << y;
}

TEST(PlotFrame, AxisEndsAreRoundedForTheirLabels) {
  Screen s;
  s.g.xMin = 1.0e-7f, s.g.xMax = 1.0f, s.g.xStep = 0.2f, s.g.xDivisions = 2;
  s.g.yMin = 0.1234567f, s.g.yMax = 0.5f, s.g.yStep = 0.1f, s.g.yDivisions = 5;
  plotFrame(s.console(), s.g, "", "", "", "", dottedGrid);
  // plotFrame writes the rounded ends back into the state, so the axis limits themselves change
  // and not just their labels: 1.0e-7 becomes 0 and 0.1234567 becomes 0.123457.
  EXPECT_EQ(s.g.xMin, 0.0f);
  EXPECT_EQ(s.g.yMin, 0.123457f);
  EXPECT_EQ(textAt(s.console().screen, 25, 7, 9), " 0.123457");
  EXPECT_EQ(textAt(s.console().screen, 3, 13, 3), "0.5");
}

TEST(PlotFrame, TickLoopEndsAfterTheLimitWhenTheStepIsLostInTheEnds) {
  // At 1e7 a single has no room for 0.0025: x + d == x, and only the tick
  // limit ends the loop.
  Screen s;
  // The tick distance is 0.05 / 20 = 0.0025, while neighbouring single-precision values at 1e7 are
  // 1 apart.
  s.g.xMin = 1.0e7f, s.g.xMax = 1.0e7f + 1.0f, s.g.xStep = 0.05f, s.g.xDivisions = 20;
  s.g.yMin = 1.0e7f, s.g.yMax = 1.0e7f + 1.0f, s.g.yStep = 0.05f, s.g.yDivisions = 20;
  plotFrame(s.console(), s.g, "", "", "", "", dottedGrid);
  // Getting here shows that the loop ended. The frame lies at column 127 and row 399, so this
  // corner pixel is lit by ticks that never moved from the start value.
  EXPECT_TRUE(s.on(left, 398));
}

TEST(DrawCurve, LinesAreCutAtThePlotArea) {
  Screen s;
  s.setAxes(11.0f);
  plotFrame(s.console(), s.g, "", "", "", "", 0);
  // Taken after the frame and before the curve, so that anything the curve changes outside the
  // plot area shows up in the comparison below.
  const std::vector<std::uint8_t> frame = s.fb().pixels;
  // Across the whole width and beyond at y = 5; then straight up out of the
  // top at x = 6; then to a point far outside and to one that is no number.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  drawCurve(s.console(), s.g,
            logOf({{-6.0f, 5.0f}, {18.0f, 5.0f}, {6.0f, 5.0f}, {6.0f, 1.0e30f}, {1.0e30f, -1.0e30f}, {nan, nan}}), 6);
  // The point (6, 5) lies at row 398 - 165 = 233 and column 128 + 246 = 374. The lines cut at the
  // edges must still fill the row from edge to edge and the column up to row 35.
  const int row = 398 - 33 * 5, column = left + pixelsPerX * 6;
  for (int x = left; x <= right; ++x) EXPECT_TRUE(s.on(x, row)) << x;
  for (int y = 35; y <= row; ++y) EXPECT_TRUE(s.on(column, y)) << y;
  for (int y = 0; y < s.fb().height; ++y)
    for (int x = 0; x < s.fb().width; ++x)
      if (x < left || x > right || y < 35 || y > 398)
        ASSERT_EQ(pixelAt(s.fb(), x, y), frame[static_cast<std::size_t>(y * 640 + x)]) << x << ", " << y;
}

TEST(DrawCurve, SeriesOfOnePointIsOnePixelInTheMiddle) {
  Screen s;
  const PlotLog one = logOf({{3.0f, 7.0f}});
  // A single point has no extent to scale by, and the axes computed for it must put it in the
  // middle of the plot area.
  computeAxes(s.g, one, 1, 0);
  plotFrame(s.console(), s.g, "", "", "", "", 0);
  drawCurve(s.console(), s.g, one, 1);
  std::vector<std::pair<int, int>> inside;
  // Ticks are at most five pixels long and no grid is drawn, so a margin of five pixels leaves
  // nothing but the curve.
  for (int y = 35 + 5; y <= 398 - 5; ++y)
    for (int x = left + 5; x <= right - 5; ++x)
      if (s.on(x, y)) inside.emplace_back(x, y);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].first, 374);   // 128 + 492 / 2
  EXPECT_EQ(inside[0].second, 216);  // 398 - 181.5, half to even
  EXPECT_EQ(pixelAt(s.fb(), 374, 216), 15);
}

TEST(DrawCurve, OpensTheScreenWhenNoneIsOpen) {
  Screen s;
  s.setAxes(11.0f);
  // There is no plotFrame call before this one: drawCurve has to open the screen itself, using the
  // axes already in the state.
  drawCurve(s.console(), s.g, logOf({{0.0f, 0.0f}, {12.0f, 11.0f}}), 2);
  EXPECT_EQ(s.g.graphicsOpen, -1);
  EXPECT_TRUE(s.on(left, 398));
  EXPECT_TRUE(s.on(right, 35));
  // The middle of the line falls at 181.5 pixels above the bottom, so either neighbouring row is
  // accepted.
  EXPECT_TRUE(s.on(left + 246, 398 - 181) || s.on(left + 246, 398 - 182));
}

TEST(DisplayMemory, ThePlotInEveryModeDecodesToTheFramebuffer) {
  for (const ModeCase& m : modeCases) {
    Screen s(m.adapter);
    const PlotLog log = logOf({{0.0f, 1.0f}, {0.3f, 7.5f}, {0.5f, 2.0f}, {0.9f, 9.0f}, {1.2f, 0.0f}});
    computeAxes(s.g, log, 5, 0);
    plotFrame(s.console(), s.g, "Title", "Sub-title", "Days", "Quantity", dottedGrid);
    drawCurve(s.console(), s.g, log, 5);
    const std::vector<std::uint8_t> image = displayMemoryImage(s.fb());
    SCOPED_TRACE(testing::Message() << "mode " << m.mode);
    ASSERT_EQ(image.size(), static_cast<std::size_t>(s.g.displayBytes));
    // The image is loaded into a new framebuffer, so nothing of the plot can be left over from the
    // one that was drawn.
    Framebuffer fresh;
    setGraphicsMode(fresh, graphicsModeOf(m.mode));
    loadDisplayMemoryImage(fresh, image);
    int set = 0;
    for (std::size_t i = 0; i < fresh.pixels.size(); ++i) {
      ASSERT_EQ(fresh.pixels[i] & 1, s.fb().pixels[i] & 1) << i;
      set += fresh.pixels[i] & 1;
    }
    // Two blank screens would also compare equal. The frame alone lights 1718 pixels in mode 12,
    // so more than 2000 means that something beyond it was drawn and read back.
    EXPECT_GT(set, 2000);
  }
}

}  // namespace
}  // namespace tavo
