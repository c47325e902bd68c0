// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/RunPlot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/GraphicsScreen.hpp"
#include "mission/MissionSetup.hpp"
#include "platform/PcFont.hpp"

#include "PlotLogFixture.hpp"

namespace tavo {
namespace {

const std::string deg(1, degreeSign);

TEST(RunPlotTexts, TitlesByQuantityAndElementKind) {
  const struct {
    int code;
    ElementsKind kind;
    std::string title, yTitle, subTitle;
  } cases[] = {
      {1, ElementsKind::mean, "Mean Semimajor Axis vs Time", "SMA (km)", ""},
      {1, ElementsKind::osculating, "Osculating Semimajor Axis vs Time", "SMA (km)", ""},
      {3, ElementsKind::osculating, "Osculating Orbital Inclination vs Time", "Inclination" + deg, ""},
      {10, ElementsKind::mean, "Mean Apogee Altitude vs Time", "Ha (km)", ""},
      {11, ElementsKind::mean, "Atmospheric Density vs Time", "Density", "Density units = kg/m^3"},
      {12, ElementsKind::osculating, "Drag Deceleration vs Time", "Deceleration",
       "Deceleration units = micro-g's (9.80665E-6 m/sec^2)"},
      // No element-kind word from 13 on, even for mean elements.
      {13, ElementsKind::mean, "X-component of Position Vector vs Time", "Rx (km)", ""},
      {20, ElementsKind::mean, "Velocity Magnitude vs Time", "Vmag (kps)", ""},
      // Site angles carry no degree sign; the shadow angles do.
      {21, ElementsKind::mean, "Azimuth Angle vs Time", "Azimuth", ""},
      {22, ElementsKind::osculating, "Elevation Angle vs Time", "Elevation", ""},
      {25, ElementsKind::mean, "Penumbra Angle vs Time", "Penumbra" + deg, ""},
      {28, ElementsKind::mean, "Phase Angle vs Time", "Phase angle" + deg, ""},
      // Codes that name no quantity (the log holds 0 for them).
      {0, ElementsKind::mean, "Plot Quantity 0 vs Time", "Quantity 0",
       "Plot quantities are 1 to 28: the values shown are 0"},
      {31, ElementsKind::osculating, "Plot Quantity 31 vs Time", "Quantity 31",
       "Plot quantities are 1 to 28: the values shown are 0"},
      {-2, ElementsKind::osculating, "Plot Quantity-2 vs Time", "Quantity-2",
       "Plot quantities are 1 to 28: the values shown are 0"},
  };
  for (const auto& c : cases) {
    RunSettings s;
    s.plotQuantity = plotQuantityOf(static_cast<std::int16_t>(c.code));
    s.outputElementsKind = c.kind;
    const RunPlotTexts t = runPlotTexts(plotPlanOf(s));
    EXPECT_EQ(t.title, c.title) << c.code;
    EXPECT_EQ(t.yTitle, c.yTitle) << c.code;
    EXPECT_EQ(t.subTitle, c.subTitle) << c.code;
    EXPECT_EQ(t.xTitle, "Simulation time (days)");
  }
}

RunSettings dragSettings(int model, double cd, double area, double mass) {
  RunSettings s;
  s.gravityMaxDegree = 8;
  s.gravityMaxOrder = 40;
  s.dragEnabled = true;
  s.atmosphereModel = atmosphereModelOf(static_cast<std::int16_t>(model));
  s.dragCoefficient = cd;
  s.dragArea = area;
  s.spacecraftMass = mass;
  return s;
}

TEST(ForceModelAnnotation, RowsOfTheGravityFieldAndTheDrag) {
  RunSettings noDrag = dragSettings(1, 2.2, 10.0, 1000.0);
  noDrag.dragEnabled = false;
  const auto gravityOnly = forceModelAnnotation(forceModelsOf(noDrag, 0.0));
  ASSERT_EQ(gravityOnly.size(), 3u);
  EXPECT_EQ(gravityOnly[0].row, 7);
  EXPECT_EQ(gravityOnly[0].text, " Gravity");
  EXPECT_EQ(gravityOnly[1].row, 8);
  EXPECT_EQ(gravityOnly[1].text, "Order   8");  // nine characters
  EXPECT_EQ(gravityOnly[2].row, 9);
  EXPECT_EQ(gravityOnly[2].text, "Degree  40");

  const struct {
    int model;
    double cd, area, mass;
    std::string model18, cd19, area20, mass21;
  } cases[] = {
      {1, 2.2, 10.0, 1000.0, " U.S. 1976", "Cd      2.2", "Area   10.0 sm", "Mass 1000.0 kg"},
      {2, 2.25, 0.04, 9999.9, " Jacchia '70", "Cd      2.3", "Area    0.0 sm", "Mass 9999.9 kg"},
      // 10 000 or more: as many digits as fit in the 15 columns left of the
      // frame (it wrote "Area  1.2E+04 sm", 16, over the frame's left edge).
      {2, -1.5, 12345.0, 420000.0, " Jacchia '70", "Cd     -1.5", "Area 12345.0 sm", "Mass 420000 kg"},
      {2, 123456789.0, 1.5e8, -12345.0, " Jacchia '70", "Cd   123456789", "Area 1.5E+08 sm", "Mass -12345 kg"},
      {2, 12345.67, -1.5e300, 1e300, " Jacchia '70", "Cd   12345.7", "Area -2E+300 sm", "Mass 1E+300 kg"},
      {2, -2.5e13, 99999.96, 1234567.8, " Jacchia '70", "Cd   -2.500E+13", "Area 100000 sm", "Mass 1234568 kg"},
      // Below 10 000 but too wide for ####.#: the picture's own overflow
      // form, not the exponent form (it wrote "Area  1.0E+04 sm").
      {3, -1000.0, 9999.96, -9999.9, " Jacchia '70", "Cd   %-1000.0", "Area %10000.0 sm", "Mass %-9999.9 kg"},
  };
  for (const auto& c : cases) {
    const auto rows = forceModelAnnotation(forceModelsOf(dragSettings(c.model, c.cd, c.area, c.mass), 0.0));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[3].row, 18);
    EXPECT_EQ(rows[3].text, c.model18);
    EXPECT_EQ(rows[4].row, 19);
    EXPECT_EQ(rows[4].text, c.cd19);
    EXPECT_EQ(rows[5].row, 20);
    EXPECT_EQ(rows[5].text, c.area20);
    EXPECT_EQ(rows[6].row, 21);
    EXPECT_EQ(rows[6].text, c.mass21);
    const double values[] = {c.cd, c.area, c.mass};
    for (int k = 0; k < 3; ++k) {
      if (std::fabs(values[k]) >= 10000.0) EXPECT_LE(rows[4 + k].text.size(), 15u) << rows[4 + k].text;
    }
  }
}

// A known run plot: |r| from 400 km down to 390 km over one day, which
// scales to x 0..1 (step 0.2) and y 390..400 (step 2), both with 2 divisions.
struct KnownPlot {
  explicit KnownPlot(DisplayAdapter adapter, int quantity = 12) {
    hc.console.adapter = adapter;
    settings = dragSettings(1, 2.2, 10.0, 1000.0);
    settings.plotQuantity = plotQuantityOf(static_cast<std::int16_t>(quantity));
    log = logOf({{0.0f, 400.0f}, {0.5f, 395.0f}, {1.0f, 390.0f}});
  }
  // Draws the plot; the session keeps a copy of the finished screen.
  void draw() {
    drawRunPlot(hc.console, g, plotPlanOf(settings), forceModelsOf(settings, 0.0), log, [this](Console& c, GraphicsState& state, std::string& name) {
      ++sessions;
      openDuringSession = state.graphicsOpen;
      nameGiven = name;
      shown = c.framebuffer;
      cells = c.screen;
    });
  }
  bool on(int x, int y) const { return pixelAt(shown, x, y) != 0; }
  // The glyph of ch in text cell (row, col) of the shown screen.
  bool cellShows(int row, int col, char ch) const {
    const auto info = *graphicsModeInfo(shown.mode);
    const std::uint8_t* glyph = pcGlyph(info.charHeight, static_cast<std::uint8_t>(ch));
    const int x0 = (col - 1) * info.charWidth, y0 = (row - 1) * info.charHeight;
    for (int line = 0; line < info.charHeight; ++line)
      for (int dx = 0; dx < 8; ++dx)
        if (on(x0 + dx, y0 + line) != ((glyph[line] & (0x80 >> dx)) != 0)) return false;
    return true;
  }

  HeadlessConsole hc;
  GraphicsState g;
  RunSettings settings;
  PlotLog log;
  int sessions = 0;
  int openDuringSession = 0;
  std::string nameGiven = "unset";
  Framebuffer shown;
  TextScreen cells;
};

TEST(DrawRunPlot, KnownPlotInModes12And2) {
  const struct {
    DisplayAdapter adapter;
    int mode, top, bottom, bottomRow;
  } cases[] = {{DisplayAdapter::vgaColour, 12, 35, 398, 27}, {DisplayAdapter::cga, 2, 20, 172, 24}};
  for (const auto& c : cases) {
    KnownPlot p(c.adapter);
    const PlotLog before = p.log;
    p.draw();
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    ASSERT_EQ(p.sessions, 1);
    EXPECT_EQ(p.openDuringSession, -1);
    EXPECT_EQ(p.nameGiven, "");
    ASSERT_EQ(p.shown.mode, graphicsModeOf(c.mode));
    EXPECT_EQ(p.g.xMin, 0.0f);
    EXPECT_EQ(p.g.xMax, 1.0f);
    EXPECT_FLOAT_EQ(p.g.xStep, 0.2f);
    EXPECT_EQ(p.g.yMin, 390.0f);
    EXPECT_EQ(p.g.yMax, 400.0f);
    EXPECT_EQ(p.g.yStep, 2.0f);

    // Titles: code 12's sub-title on row 2 from column 17, the title centred
    // over the plot area, the x title and the axis end labels.
    const TextScreen& t = p.cells;
    EXPECT_EQ(textAt(t, 2, 16, 52), " Deceleration units = micro-g's (9.80665E-6 m/sec^2)");
    EXPECT_TRUE(p.cellShows(2, 17, 'D'));
    EXPECT_EQ(textAt(t, 1, 35, 27), " Drag Deceleration vs Time ");  // round(35.5) = 36
    EXPECT_EQ(textAt(t, c.bottomRow, 36, 24), " Simulation time (days) ");
    EXPECT_EQ(textAt(t, 3, 12, 4), " 400");
    EXPECT_EQ(textAt(t, c.bottomRow - 2, 12, 4), " 390");
    EXPECT_EQ(textAt(t, c.bottomRow - 1, 78, 2), " 1");
    EXPECT_EQ(textAt(t, 13, 2, 14), " Deceleration ");

    // The annotation from column 1, in the text cells and the pixels.
    EXPECT_EQ(textAt(t, 7, 1, 9), " Gravity ");
    EXPECT_EQ(textAt(t, 8, 1, 10), "Order   8 ");
    EXPECT_EQ(textAt(t, 9, 1, 11), "Degree  40 ");
    EXPECT_EQ(textAt(t, 18, 1, 11), " U.S. 1976 ");
    EXPECT_EQ(textAt(t, 19, 1, 12), "Cd      2.2 ");
    EXPECT_EQ(textAt(t, 20, 1, 15), "Area   10.0 sm ");
    EXPECT_EQ(textAt(t, 21, 1, 15), "Mass 1000.0 kg ");
    EXPECT_TRUE(p.cellShows(7, 2, 'G'));
    EXPECT_TRUE(p.cellShows(21, 1, 'M'));
    EXPECT_TRUE(p.cellShows(21, 14, 'g'));

    // The curve: from the top-left corner of the plot area to its bottom-right
    // corner through the middle point.
    EXPECT_TRUE(p.on(128, c.top));
    EXPECT_TRUE(p.on(620, c.bottom));
    const int middleY = static_cast<int>(std::lround((c.top + c.bottom) / 2.0));
    EXPECT_TRUE(p.on(374, middleY) || p.on(374, middleY - 1));
    // Dotted grid at the major x tick 0.4 (pixel 128 + 0.4 x 492 = 324.8):
    // every fourth pixel of its column away from the ticks and the curve.
    int set = 0, total = 0;
    for (int y = c.top + 6; y <= c.bottom - 6; ++y, ++total) set += p.on(325, y);
    EXPECT_NEAR(set, total / 4, 2);
    // No grid line at the minor tick 0.1 (pixel 177.2).
    set = 0;
    for (int y = c.top + 6; y <= c.bottom - 6; ++y) set += p.on(177, y);
    EXPECT_LE(set, 3);  // the curve crosses the column once

    // Back on the standard text screen; the log is as it was.
    EXPECT_EQ(p.g.graphicsOpen, 0);
    EXPECT_EQ(p.hc.console.framebuffer.mode, GraphicsMode::none);
    EXPECT_EQ(p.hc.console.screen.rows, 25);
    EXPECT_EQ(p.log.plotPointCount, before.plotPointCount);
    EXPECT_EQ(p.log.points, before.points);
  }
}

TEST(DrawRunPlot, DegreeSignAndNoDragRows) {
  KnownPlot p(DisplayAdapter::vgaColour, 3);
  p.settings.dragEnabled = false;
  p.settings.outputElementsKind = ElementsKind::mean;
  p.draw();
  const TextScreen& t = p.cells;
  // "Inclination" and the degree sign: 12 characters from column 16 - 12 - 1.
  EXPECT_EQ(textAt(t, 13, 3, 12), "Inclination" + deg);
  EXPECT_TRUE(p.cellShows(13, 14, degreeSign));
  EXPECT_EQ(textAt(t, 1, 31, 34), " Mean Orbital Inclination vs Time ");
  for (int row = 18; row <= 21; ++row) EXPECT_EQ(textAt(t, row, 1, 16), std::string(16, ' ')) << row;
  // Nothing on row 2 besides the sub-title's empty text.
  EXPECT_EQ(textAt(t, 2, 17, 40), std::string(40, ' '));
}

TEST(DrawRunPlot, WithoutASessionTheScreenClosesAtOnce) {
  KnownPlot p(DisplayAdapter::egaColour);
  drawRunPlot(p.hc.console, p.g, plotPlanOf(p.settings), forceModelsOf(p.settings, 0.0), p.log, {});
  EXPECT_EQ(p.g.graphicsOpen, 0);
  EXPECT_EQ(p.g.screenMode, GraphicsMode::ega);
  EXPECT_EQ(p.hc.console.framebuffer.mode, GraphicsMode::none);
}

}  // namespace
}  // namespace tavo
