// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>

#include "quantities/OutputTableKinds.hpp"
#include "quantities/PlotQuantities.hpp"
#include "quantities/QuantityPointFixture.hpp"

namespace tavo {
namespace {

using testing::PlotFixture;

TEST(PlotQuantity, EachNumberPicksItsValueAndUnit) {
  const PlotFixture f;
  const QuantitySources sources{f.state, f.elements, f.geometry, &f.forces};
  const double expected[29] = {
      0.0,      6778.137, 0.001, 30.0, 90.0, 180.0, 270.0, 0.25 * 57.29577951308238, 398.5, 393.25, 407.0,
      3.5e-6,   5e-3 / 0.00980665,  // kg/m^3; millionths of standard gravity
      -4123.5,  2000.0,   5000.0, 6782.5697 /* |r| */, 1.5, -7.25, 0.5, 7.66,
      45.0,     -5.0,     1500.0, -2.5, 70.0, 60.0, -20.0, 150.0};
  for (std::int16_t q = 1; q <= plotQuantityCount; ++q) {
    // 2e-7 relative: the single-precision resolution at which the plot keeps
    // the value (|r| above is given to 8 digits).
    const double value = plotQuantityValue(plotQuantityOf(q), sources);
    EXPECT_NEAR(value, expected[q], std::abs(expected[q]) * 2e-7) << "quantity " << q;
  }
  EXPECT_EQ(plotQuantityValue(plotQuantityOf(0), sources), 0.0);
  EXPECT_EQ(plotQuantityValue(plotQuantityOf(29), sources), 0.0);
  // Without the force model's accumulators the drag quantities read 0.
  const QuantitySources noForces{f.state, f.elements, f.geometry};
  EXPECT_EQ(plotQuantityValue(PlotQuantity::atmosphericDensity, noForces), 0.0);
  EXPECT_EQ(plotQuantityValue(PlotQuantity::dragDeceleration, noForces), 0.0);
}

// The geometry a quantity needs is the one its value reads: the run
// evaluates the site for 21..24 and the shadow for 25..28.
TEST(PlotQuantity, GeometryOfEachQuantity) {
  for (std::int16_t q = -1; q <= 30; ++q) {
    const EventGeometry expected = q >= 21 && q <= 24   ? EventGeometry::site
                                   : q >= 25 && q <= 28 ? EventGeometry::shadow
                                                        : EventGeometry::none;
    EXPECT_EQ(plotQuantityKind(plotQuantityOf(q)).geometry, expected) << "quantity " << q;
    EXPECT_EQ(isPlotQuantity(plotQuantityOf(q)), q >= 1 && q <= 28) << "quantity " << q;
  }
}

// Files 4 and 5 show the event texts of the codes of their geometry in event
// mode, file 6 always, the element files never.
TEST(OutputTables, EventColumnOfEachTableAndCode) {
  for (OutputTable table : outputTables) {
    for (std::int16_t code = -1; code <= 16; ++code) {
      for (bool eventMode : {false, true}) {
        const int n = tableNumber(table);
        const bool expected = n == 6 || (eventMode && ((n == 4 && (code == 11 || code == 12)) || (n == 5 && code == 13)));
        EXPECT_EQ(hasEventColumn(outputTableKind(table), eventMode, eventCodeOf(code)), expected)
            << "table " << n << " code " << code << " event mode " << eventMode;
      }
    }
  }
}

}  // namespace
}  // namespace tavo
