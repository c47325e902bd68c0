// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/PlotLog.hpp"

#include <gtest/gtest.h>

#include "quantities/QuantityPointFixture.hpp"

namespace tavo {
namespace {

using testing::PlotFixture;

TEST(PlotLog, PointsAreDaysSinceEpochAndQuantityInSinglePrecision) {
  PlotFixture f;
  PlotLog log;
  recordPlotPoint(log, PlotQuantity::inclination, f.plan, 45000.0, f.state, f.elements, f.geometry, f.forces, {});
  recordPlotPoint(log, PlotQuantity::inclination, f.plan, 45000.0 + 43200.0, f.state, f.elements, f.geometry, f.forces, {});
  EXPECT_EQ(log.plotPointCount, 2);
  EXPECT_EQ(log.points[1][0], 0.0f);
  EXPECT_EQ(log.points[2][0], 0.5f);
  EXPECT_EQ(log.points[2][1], 30.0f);
}

// The 2000th point draws the plot at once; the series then restarts from its
// last point, so the 2001st point becomes point 2.
TEST(PlotLog, FullLogIsDrawnAndRestartsFromItsLastPoint) {
  PlotFixture f;
  PlotLog log;
  int draws = 0;
  const PlotLogFullHook hook = [&](const PlotLog& full) {
    ++draws;
    EXPECT_EQ(full.plotPointCount, 2000);
    EXPECT_EQ(full.points[1][1], 1.0f);
    EXPECT_EQ(full.points[2000][1], 2000.0f);
  };
  for (int i = 1; i <= 2001; ++i) {
    f.state[0] = i;
    recordPlotPoint(log, PlotQuantity::positionX, f.plan, 45000.0 + 60.0 * i, f.state, f.elements, f.geometry, f.forces, hook);
    if (i == 1999) {
      EXPECT_EQ(draws, 0);
    }
  }
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(log.plotPointCount, 2);
  EXPECT_EQ(log.points[1][1], 2000.0f);
  EXPECT_EQ(log.points[2][1], 2001.0f);
  EXPECT_FLOAT_EQ(log.points[2][0], static_cast<float>(60.0 * 2001 / 86400.0));

  // Without a plot to draw the log restarts all the same.
  PlotLog quiet;
  for (int i = 1; i <= 2000; ++i) recordPlotPoint(quiet, PlotQuantity::positionX, f.plan, 45000.0, f.state, f.elements, f.geometry, f.forces, {});
  EXPECT_EQ(quiet.plotPointCount, 1);
}

}  // namespace
}  // namespace tavo
