// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Axis ranges of a plot: rounded ends and tick spacing from the data, the
// repair of unusable axis fields, and the texts of the axis end values.
//
// Single precision throughout, as the plot data and the axis fields are
// kept; the few double steps are named where they happen.

#include <cstdint>
#include <string>

#include "graphics/GraphicsState.hpp"
#include "reports/PlotLog.hpp"

namespace tavo {

// value rounded to at most min(digits, 6) significant digits; 0 for
// |value| <= 1.0E-39. The scaled value is rounded to a whole number, ties to
// even (2.5 at 1 digit gives 2). Infinities and NaN come back unchanged.
float roundSignificant(float value, int digits);

// A rounded axis for data from low to high (either order): at most 6 major
// intervals of 1, 2 or 5 times a power of ten, ends on whole multiples of
// the step. step is read as well as written: equal ends keep the step passed
// in (1 when that is 0) and are spread by one step on each side.
// divisions: minor intervals per major one, 2 for steps 2 and 20 times a
// power of ten, 5 otherwise.
void niceScale(float low, float high, float& axisMin, float& axisMax, float& step, std::int16_t& divisions);

// Makes the x and then the y axis fields usable: divisions clamped to
// 1..20; equal ends spread (max := min x 1.1 + 1, or min + 1 where that sum
// is min again, as at -10); reversed ends exchanged; a zero step becomes
// max - min + 1 and a negative one its magnitude; then the step is
// multiplied by 10 until it is at least a twentieth of the range.
void validateAxes(GraphicsState& state);

// The ranges of the first `count` points of the log (all 2000 when count <
// 1): x from `xColumn`, y from every flagged data column (flag row >= 0)
// other than it. Without a y column y is 0..0. NaN and infinite values, which
// cannot be drawn, are left out (no finite x gives 0..0).
struct DataRange {
  float xLow = 0.0f, xHigh = 0.0f, yLow = 0.0f, yHigh = 0.0f;
};
DataRange dataRange(const PlotLog& data, int count, int xColumn);

// dataRange, then niceScale for x and for y into the axis fields of state;
// the six values are also returned.
struct AxisRanges {
  float xMin = 0.0f, xMax = 0.0f, xStep = 0.0f, yMin = 0.0f, yMax = 0.0f, yStep = 0.0f;
};
AxisRanges computeAxes(GraphicsState& state, const PlotLog& data, int count, int xColumn);

// The text of an axis end value: a value below a thousandth of the step
// becomes 0 and, for steps below 10, the value is rounded to 6 significant
// digits (both written back). The default number text without its leading
// blank, with a "0" before the point of a positive fraction: "0.5", "-.5",
// "86400", "1.234568E+07".
std::string axisLabel(float& value, float step);

}  // namespace tavo
