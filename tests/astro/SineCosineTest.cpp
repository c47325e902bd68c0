// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The sine and cosine of the Sun and Moon series against the C library's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/SineCosine.hpp"

namespace tavo {
namespace {

double worstOver(double from, double to, int count) {
  double worst = 0.0;
  for (int k = 0; k <= count; ++k) {
    const double x = from + (to - from) * k / count;
    const SineCosine sc = sineCosine(x);
    worst = std::fmax(worst, std::fmax(std::fabs(sc.sin - std::sin(x)), std::fabs(sc.cos - std::cos(x))));
  }
  return worst;
}

// Both parts within one unit of the last place of a value in [0.5, 1)
// (1.1e-16) of the library's, which is within half a unit of the exact
// value: a wrong polynomial coefficient or quadrant costs 1e-12 and more.
TEST(SineCosine, AgreesWithTheLibraryOverTheFastRange) {
  constexpr double tolerance = 1.2e-16;
  EXPECT_LT(worstOver(-7.0, 7.0, 1000000), tolerance);
  EXPECT_LT(worstOver(-sineCosineLimit * 0.999, sineCosineLimit * 0.999, 1000003), tolerance);
  // Next to the quadrant boundaries (odd multiples of pi/4) and to the zeros.
  for (int k = -40; k <= 40; ++k) {
    const double boundary = k * 0.78539816339744830962;
    EXPECT_LT(worstOver(boundary - 1e-9, boundary + 1e-9, 2000), tolerance) << k;
  }
  const SineCosine zero = sineCosine(0.0);
  EXPECT_EQ(zero.sin, 0.0);
  EXPECT_EQ(zero.cos, 1.0);
}

TEST(SineCosine, LargeAnglesAndNonNumbersAreTheLibrarys) {
  for (double x : {sineCosineLimit, -sineCosineLimit, 1e6, -3.5e12}) {
    EXPECT_EQ(sineCosine(x).sin, std::sin(x)) << x;
    EXPECT_EQ(sineCosine(x).cos, std::cos(x)) << x;
  }
  EXPECT_TRUE(std::isnan(sineCosine(std::numeric_limits<double>::quiet_NaN()).sin));
  EXPECT_TRUE(std::isnan(sineCosine(std::numeric_limits<double>::infinity()).cos));
}

}  // namespace
}  // namespace tavo
