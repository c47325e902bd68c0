// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/AxisScaling.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "reports/Picture.hpp"

namespace tavo {

namespace {

constexpr int maxMajorIntervals = 6;
constexpr float wholeNumberLimit = 32767.0f;
constexpr float outsideMargin = 1.5f;
constexpr int lastMultiplier = 21;  // the multipliers go 2, 5, 10, 20, 40
constexpr float tinyMagnitude = 1.0E-39f;
constexpr int maxDivisions = 20;
constexpr int maxSignificantDigits = 6;

// Storing into a 32-bit integer rounds to nearest, ties to even; values out
// of range saturate instead of overflowing.
double roundToInt32(double v) {
  if (std::isnan(v)) return 0.0;
  constexpr double limit = 2147483647.0;
  if (v >= limit) return limit;
  if (v <= -limit - 1.0) return -limit - 1.0;
  // Ties go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(v);
}

// The double the user would have typed for a single value: read back from
// its shortest decimal text, so that 0.1f becomes the double nearest 0.1.
double doubleThroughText(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  double d = 0.0;
  std::from_chars(text, end, d);  // locale-free, as to_chars
  return d;
}

// Widens [low, high] by a finite value.
void widen(float v, float& low, float& high) {
  if (!std::isfinite(v)) return;
  if (v < low) low = v;
  if (v > high) high = v;
}

void validateAxis(float& axisMin, float& axisMax, float& step, std::int16_t& divisions) {
  if (divisions < 1) divisions = 1;
  if (divisions > maxDivisions) divisions = maxDivisions;
  if (axisMax == axisMin) {
    axisMax = axisMin * 1.1f + 1.0f;
    if (axisMax == axisMin) axisMax = axisMin + 1.0f;
  }
  // Must follow the spreading of equal ends, which can reverse them: -20 and -20 become -20 and
  // -21, exchanged here to -21..-20.
  if (axisMax < axisMin) std::swap(axisMin, axisMax);
  if (step < 0.0f) step = -step;
  // A zero step would stay zero under the multiplication below and the loop would not end. For
  // 0..100 a step of 0.3 grows to 3 and then to 30, the first value not below 100 / 20 = 5.
  if (step == 0.0f) step = axisMax - axisMin + 1.0f;
  // A range that is not finite would never be reached; stop at infinity.
  while (step < (axisMax - axisMin) / 20.0f && std::isfinite(step)) step *= 10.0f;
}

}  // namespace

// Scales the wanted digits in front of the point, rounds and scales back: 1234567 at 3 digits has
// k = -4, so 123.4567 becomes 123 and the result is 1230000. The limit of 6 digits keeps the
// scaled value well inside 32 bits.
float roundSignificant(float value, int digits) {
  if (!std::isfinite(value)) return value;
  digits = std::min(digits, maxSignificantDigits);
  // Must come before the logarithm, which is minus infinity for 0.
  if (std::fabs(value) <= tinyMagnitude) return 0.0f;
  const double k = roundToInt32((digits - 1) - std::floor(std::log10(std::fabs(static_cast<double>(value)))));
  const double f = std::pow(10.0, k);
  return static_cast<float>(roundToInt32(static_cast<double>(value) * f) / f);
}

// Tries growing multiples of a tenth of the range's decade until the axis has few enough
// intervals. For 0..7 the unit is 0.1 and m starts at 10: step 1 needs 7 intervals, one too many,
// so m becomes 20 and step 2 gives the axis 0..8 with 4 intervals and 2 divisions.
void niceScale(float low, float high, float& axisMin, float& axisMax, float& step, std::int16_t& divisions) {
  axisMin = low;
  axisMax = high;
  if (axisMin > axisMax) std::swap(axisMin, axisMax);
  int m = 0;  // no multiplier chosen when the ends are equal
  if (axisMin != axisMax) {
    // The float nearest 0.01 lies slightly below it, and its logarithm would floor to -3; the
    // value read back from text gives -2.
    const double range = doubleThroughText(axisMax - axisMin);
    const double logRange = std::log10(range);
    const double e = std::floor(logRange);
    m = static_cast<int>(std::nearbyint(std::pow(10.0, logRange - e)));
    m = m <= 2 ? 2 : (m > 5 ? 10 : 5);
    const float unit = static_cast<float>(std::pow(10.0, e - 1.0));
    float lo = 0.0f, hi = 0.0f;
    for (;;) {
      step = roundSignificant(static_cast<float>(m) * unit, 2);
      lo = axisMin / step;
      // Far from zero the quotient is moved outwards by 1.5 instead of being floored: 40000.3
      // becomes 39998.8, later rounded to 39999, so the data still begin inside the axis.
      lo = std::fabs(lo) < wholeNumberLimit ? std::floor(lo) : lo - outsideMargin;
      hi = axisMax / step;
      hi = std::fabs(hi) < wholeNumberLimit ? std::ceil(hi) : hi + outsideMargin;
      if (roundToInt32(hi - lo) <= maxMajorIntervals) break;
      m = m == 2 ? 5 : 2 * m;
      // After 20 comes 40, which is not tried: the step of 20 stays.
      if (m > lastMultiplier) break;
    }
    axisMin = roundSignificant(static_cast<float>(roundToInt32(lo)) * step, 6);
    axisMax = roundSignificant(static_cast<float>(roundToInt32(hi)) * step, 6);
  }
  divisions = (m == 2 || m == 20) ? 2 : 5;
  if (step == 0.0f) step = 1.0f;
  // Also catches ends that became equal through the rounding above. Data of 5 alone with a step of
  // 0 give step 1 and the axis 4..6.
  if (axisMin == axisMax) {
    axisMin -= step;
    axisMax += step;
  }
}

void validateAxes(GraphicsState& state) {
  validateAxis(state.xMin, state.xMax, state.xStep, state.xDivisions);
  validateAxis(state.yMin, state.yMax, state.yStep, state.yDivisions);
}

DataRange dataRange(const PlotLog& data, int count, int xColumn) {
  constexpr int lastColumn = 1;
  // A count above the capacity also means the whole log, so the loop never reads past it.
  if (count < 1 || count > plotLogCapacity) count = plotLogCapacity;
  const auto column = static_cast<std::size_t>(std::clamp(xColumn, 0, lastColumn));
  DataRange r;
  bool xFound = false;
  // The ends start reversed so that the first ordinary value sets both of them.
  r.yLow = 1.0E+38f;
  r.yHigh = -1.0E+38f;
  bool yFound = false;
  for (int i = 1; i <= count; ++i) {
    // Row 0 holds the column flags, so the points start at row 1.
    const auto& row = data.points[static_cast<std::size_t>(i)];
    const float x = row[column];
    if (std::isfinite(x)) {
      if (!xFound) r.xLow = r.xHigh = x;
      xFound = true;
      widen(x, r.xLow, r.xHigh);
    }
    for (std::size_t c = 1; c <= lastColumn; ++c) {
      // With xColumn 1 the only candidate for y is the x column itself, and y ends as 0..0.
      if (data.points[0][c] < 0.0f || c == column) continue;
      yFound = true;
      widen(row[c], r.yLow, r.yHigh);
    }
  }
  // A y column whose values are all NaN or infinite leaves the start values.
  if (!yFound || r.yLow > r.yHigh) r.yLow = r.yHigh = 0.0f;
  return r;
}

AxisRanges computeAxes(GraphicsState& state, const PlotLog& data, int count, int xColumn) {
  const DataRange r = dataRange(data, count, xColumn);
  // The steps already in state matter here: niceScale keeps the old one when the data have a
  // single value.
  niceScale(r.xLow, r.xHigh, state.xMin, state.xMax, state.xStep, state.xDivisions);
  niceScale(r.yLow, r.yHigh, state.yMin, state.yMax, state.yStep, state.yDivisions);
  return {state.xMin, state.xMax, state.xStep, state.yMin, state.yMax, state.yStep};
}

std::string axisLabel(float& value, float step) {
  if (std::fabs(value) < step / 1000.0f)
    value = 0.0f;
  else if (step < 10.0f)
    value = roundSignificant(value, 6);
  std::string text = defaultNumberText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // The test needs a positive value, so only ".5" gains the zero, while "-.5" keeps its form.
  if (value > 0.0f && value < 1.0f && text.find('E') == std::string::npos) text = "0" + text;
  return text;
}

}  // namespace tavo
