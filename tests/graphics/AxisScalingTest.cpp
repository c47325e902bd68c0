// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/AxisScaling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlotLogFixture.hpp"

namespace tavo {
namespace {

// The axis values below are whole multiples of decimal steps rounded through
// roundSignificant, so they are exactly the floats nearest those decimals.
TEST(NiceScale, RoundedAxesForDataRanges) {
  const struct {
    float low, high, stepBefore;
    float min, max, step;
    int divisions;
  } cases[] = {
      {0.0f, 7.3f, 0.0f, 0.0f, 8.0f, 2.0f, 2},          // m 10 gives 8 intervals, so 20
      {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.2f, 2},
      {0.0f, 50.0f, 0.0f, 0.0f, 50.0f, 10.0f, 5},
      {1000.0f, 1003.0f, 0.0f, 1000.0f, 1003.0f, 0.5f, 5},
      {7.3f, 0.0f, 0.0f, 0.0f, 8.0f, 2.0f, 2},          // ends given the other way round
      {-3.7f, 2.2f, 0.0f, -4.0f, 4.0f, 2.0f, 2},
      {5.0f, 5.0f, 0.0f, 4.0f, 6.0f, 1.0f, 5},          // constant series, no step yet
      {5.0f, 5.0f, 0.5f, 4.5f, 5.5f, 0.5f, 5},          // constant series keeps the step it had
      // Beyond 32767 steps from zero the ends are not whole multiples but
      // pushed out by 1.5 steps; the halves then round to even.
      {100000.0f, 100001.0f, 0.0f, 99999.0f, 100002.0f, 0.5f, 5},
      // Still 7 intervals at 20: the loop ends at the next multiplier and
      // keeps the step of 20 (with 5 divisions, the multiplier being 40).
      {1000000.0f, 1000008.0f, 0.0f, 999996.0f, 1000010.0f, 2.0f, 5},
      {0.0f, 0.00042f, 0.0f, 0.0f, 0.0005f, 0.0001f, 5},
  };
  for (const auto& c : cases) {
    float min = -99.0f, max = -99.0f, step = c.stepBefore;
    std::int16_t divisions = -1;
    niceScale(c.low, c.high, min, max, step, divisions);
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(divisions, c.divisions);
  }
}

TEST(NiceScale, AtMostSixMajorIntervalsOverManyMagnitudes) {
  for (float high : {0.013f, 0.7f, 1.9f, 3.3f, 9.99f, 12.0f, 77.0f, 654.0f, 86400.0f, 3.0e7f})
    for (float low : {0.0f, -high / 3.0f, high / 2.0f}) {
      float min = 0, max = 0, step = 0;
      std::int16_t divisions = 0;
      niceScale(low, high, min, max, step, divisions);
      SCOPED_TRACE(testing::Message() << low << " .. " << high);
      EXPECT_LE(min, low);
      EXPECT_GE(max, high);
      EXPECT_LE(std::lround((max - min) / step), 6);
    }
}

TEST(ValidateAxes, RepairsUnusableAxisFields) {
  const struct {
    float min, max, step;
    int divisions;
    float wantMin, wantMax, wantStep;
    int wantDivisions;
  } cases[] = {
      {0.0f, 0.0f, 0.5f, 2, 0.0f, 1.0f, 0.5f, 2},      // equal ends: max = min * 1.1 + 1
      {0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f, 2.0f, 2},      // zero step: 1 - 0 + 1, then kept
      {5.0f, 1.0f, 1.0f, 5, 1.0f, 5.0f, 1.0f, 5},      // reversed ends exchanged
      {0.0f, 100.0f, 0.01f, 0, 0.0f, 100.0f, 10.0f, 1},  // step raised to a twentieth
      {0.0f, 10.0f, 2.0f, 25, 0.0f, 10.0f, 2.0f, 20},
      {-10.0f, -10.0f, 1.0f, 2, -10.0f, -9.0f, 1.0f, 2},  // -10 * 1.1 + 1 is -10 again
      {0.0f, 10.0f, -2.0f, 2, 0.0f, 10.0f, 2.0f, 2},    // a negative step would grow forever
  };
  for (const auto& c : cases) {
    GraphicsState s;
    s.xMin = c.min;
    s.xMax = c.max;
    s.xStep = c.step;
    s.xDivisions = static_cast<std::int16_t>(c.divisions);
    s.yMin = s.yMax = 5.0f;
    validateAxes(s);
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " step " << c.step);
    EXPECT_EQ(s.xMin, c.wantMin);
    EXPECT_EQ(s.xMax, c.wantMax);
    EXPECT_FLOAT_EQ(s.xStep, c.wantStep);
    EXPECT_EQ(s.xDivisions, c.wantDivisions);
    // The y axis goes through the same repair.
    EXPECT_EQ(s.yMax, 6.5f);
    EXPECT_EQ(s.yStep, 2.5f);
    EXPECT_EQ(s.yDivisions, 1);
  }
}

TEST(AxisLabel, TextsOfAxisEndValues) {
  const struct {
    float value, step;
    const char* text;
    float valueAfter;
  } cases[] = {
      {0.5f, 0.1f, "0.5", 0.5f},
      {1.0e-7f, 0.5f, "0", 0.0f},  // below a thousandth of the step
      {86400.0f, 20000.0f, "86400", 86400.0f},
      {-0.5f, 0.1f, "-.5", -0.5f},
      {0.1234567f, 0.1f, "0.123457", 0.123457f},  // rounded to 6 digits
      {12345678.0f, 1.0e6f, "1.234568E+07", 12345678.0f},
      {0.00001234f, 0.00001f, "1.234E-05", 0.00001234f},
      {-2.0f, 2.0f, "-2", -2.0f},
  };
  for (const auto& c : cases) {
    float value = c.value;
    EXPECT_EQ(axisLabel(value, c.step), c.text) << c.value;
    EXPECT_EQ(value, c.valueAfter) << c.value;
  }
}

TEST(RoundSignificant, RoundsToAtMostSixDigits) {
  const struct {
    float value;
    int digits;
    float want;
  } cases[] = {
      {1234.5678f, 6, 1234.57f},
      {1234.5678f, 2, 1200.0f},
      {0.2f, 2, 0.2f},
      {2.5f, 1, 2.0f},  // ties to even
      {3.5f, 1, 4.0f},
      {-0.000123456789f, 3, -0.000123f},
      {7.1234567f, 9, 7.12346f},  // digits above 6 count as 6
      {999999.7f, 6, 1000000.0f},
      {1.0e-40f, 6, 0.0f},
      {0.0f, 6, 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(roundSignificant(c.value, c.digits), c.want) << c.value;
  EXPECT_TRUE(std::isinf(roundSignificant(std::numeric_limits<float>::infinity(), 6)));
}

TEST(DataRange, RangesOfTheFlaggedColumns) {
  const PlotLog log = logOf({{2.0f, -1.0f}, {1.0f, 4.0f}, {3.0f, 0.5f}});
  DataRange r = dataRange(log, 3, 0);
  EXPECT_EQ(r.xLow, 1.0f);
  EXPECT_EQ(r.xHigh, 3.0f);
  EXPECT_EQ(r.yLow, -1.0f);
  EXPECT_EQ(r.yHigh, 4.0f);

  // A count below 1 takes every row of the array, the zero rows included.
  r = dataRange(log, 0, 0);
  EXPECT_EQ(r.xLow, 0.0f);
  EXPECT_EQ(r.yHigh, 4.0f);

  // No y column: the x column itself, or a column flagged as no data.
  r = dataRange(log, 3, 1);
  EXPECT_EQ(r.yLow, 0.0f);
  EXPECT_EQ(r.yHigh, 0.0f);
  PlotLog unflagged = log;
  unflagged.points[0][1] = -1.0f;
  r = dataRange(unflagged, 3, 0);
  EXPECT_EQ(r.yLow, 0.0f);
  EXPECT_EQ(r.yHigh, 0.0f);
  EXPECT_EQ(r.xHigh, 3.0f);
}

TEST(DataRange, ValuesThatCannotBeDrawnAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const DataRange r = dataRange(logOf({{nan, inf}, {1.0f, 2.0f}, {inf, nan}, {2.0f, -3.0f}}), 4, 0);
  EXPECT_EQ(r.xLow, 1.0f);
  EXPECT_EQ(r.xHigh, 2.0f);
  EXPECT_EQ(r.yLow, -3.0f);
  EXPECT_EQ(r.yHigh, 2.0f);
  const DataRange none = dataRange(logOf({{nan, nan}}), 1, 0);
  EXPECT_EQ(none.xLow, 0.0f);
  EXPECT_EQ(none.yHigh, 0.0f);
}

TEST(ComputeAxes, OnePointSpreadsBothAxesByAStep) {
  GraphicsState s;
  s.yStep = 0.5f;  // left from an earlier plot
  const AxisRanges a = computeAxes(s, logOf({{3.0f, 7.0f}}), 1, 0);
  EXPECT_EQ(a.xMin, 2.0f);
  EXPECT_EQ(a.xMax, 4.0f);
  EXPECT_EQ(a.xStep, 1.0f);
  EXPECT_EQ(a.yMin, 6.5f);
  EXPECT_EQ(a.yMax, 7.5f);
  EXPECT_EQ(a.yStep, 0.5f);
  EXPECT_EQ(s.xMin, 2.0f);
  EXPECT_EQ(s.yMax, 7.5f);
  EXPECT_EQ(s.xDivisions, 5);
  EXPECT_EQ(s.yDivisions, 5);
}

}  // namespace
}  // namespace tavo
