#include "reports/PlotLog.hpp"

#include <gtest/gtest.h>

#include "astro/AngleHelpers.hpp"
#include "dynamics/ForceModel.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"
#include "events/AuxiliaryGeometry.hpp"

namespace tavo {
namespace {

// An output point whose every plot quantity has a distinct, round value.
struct PlotFixture {
  PlotFixture() {
    plan.epochTime = 45000.0;
    state = {-4123.5, 2000.0, 5000.0, 1.5, -7.25, 0.5};
    elements.semimajorAxis() = 6778.137;
    elements.eccentricity() = 0.001;
    elements.inclination() = 30.0 * degreesToRadians;
    elements.argumentOfPerigee() = 90.0 * degreesToRadians;
    elements.raan() = 180.0 * degreesToRadians;
    elements.trueAnomaly() = 270.0 * degreesToRadians;
    elements.argumentOfLatitude() = 0.25;
    elements.geodeticAltitude() = 398.5;
    elements.perigeeAltitude() = 393.25;
    elements.apogeeAltitude() = 407.0;
    elements.speed() = 7.66;
    forces.atmosphericDensity = 3.5e3;  // kg/km^3
    forces.dragAccel = {3e-9, 0.0, -4e-9};  // |a| = 5e-9 km/s^2
    geometry.site = {45.0 * degreesToRadians, -5.0 * degreesToRadians, 1500.0, -2.5};
    geometry.shadow = {70.0 * degreesToRadians, 60.0 * degreesToRadians, -20.0 * degreesToRadians,
                       150.0 * degreesToRadians};
  }
  RunSettings settings;
  OutputPlan plan;
  StateVector state{};
  OrbitalElements elements;
  AuxiliaryGeometry geometry;
  ForceModel forces;
};

TEST(PlotQuantity, EachNumberPicksItsValueAndUnit) {
  const PlotFixture f;
  const double expected[29] = {
      0.0,      6778.137, 0.001, 30.0, 90.0, 180.0, 270.0, 0.25 * 57.29577951308238, 398.5, 393.25, 407.0,
      3.5e-6,   5e-3 / 0.00980665,  // kg/m^3; millionths of standard gravity
      -4123.5,  2000.0,   5000.0, 6782.5697 /* |r| */, 1.5, -7.25, 0.5, 7.66,
      45.0,     -5.0,     1500.0, -2.5, 70.0, 60.0, -20.0, 150.0};
  for (int q = 1; q <= 28; ++q) {
    // 2e-7 relative: the single-precision resolution at which the plot keeps
    // the value (|r| above is given to 8 digits).
    const double value = plotQuantityValue(q, f.state, f.elements, f.geometry, f.forces);
    EXPECT_NEAR(value, expected[q], std::abs(expected[q]) * 2e-7) << "quantity " << q;
  }
  EXPECT_EQ(plotQuantityValue(0, f.state, f.elements, f.geometry, f.forces), 0.0);
  EXPECT_EQ(plotQuantityValue(29, f.state, f.elements, f.geometry, f.forces), 0.0);
}

TEST(PlotLog, PointsAreDaysSinceEpochAndQuantityInSinglePrecision) {
  PlotFixture f;
  f.settings.plotQuantity = 3;
  PlotLog log;
  recordPlotPoint(log, f.settings, f.plan, 45000.0, f.state, f.elements, f.geometry, f.forces, {});
  recordPlotPoint(log, f.settings, f.plan, 45000.0 + 43200.0, f.state, f.elements, f.geometry, f.forces, {});
  EXPECT_EQ(log.plotPointCount, 2);
  EXPECT_EQ(log.points[1][0], 0.0f);
  EXPECT_EQ(log.points[2][0], 0.5f);
  EXPECT_EQ(log.points[2][1], 30.0f);
}

// The 2000th point draws the plot at once; the series then restarts from its
// last point, so the 2001st point becomes point 2.
TEST(PlotLog, FullLogIsDrawnAndRestartsFromItsLastPoint) {
  PlotFixture f;
  f.settings.plotQuantity = 13;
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
    recordPlotPoint(log, f.settings, f.plan, 45000.0 + 60.0 * i, f.state, f.elements, f.geometry, f.forces, hook);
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
  for (int i = 1; i <= 2000; ++i) recordPlotPoint(quiet, f.settings, f.plan, 45000.0, f.state, f.elements, f.geometry, f.forces, {});
  EXPECT_EQ(quiet.plotPointCount, 1);
}

}  // namespace
}  // namespace tavo
