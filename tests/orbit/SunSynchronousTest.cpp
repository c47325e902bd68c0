// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The sun-synchronous inclination against the J2 node rate and the values
// that orbit handbooks tabulate.

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "orbit/SunSynchronous.hpp"

namespace tavo {
namespace {

TEST(SunSynchronous, InclinationsOfTheJ2Formula) {
  const double mu = 398600.4415, r = 6378.1363, j2 = 1.082627e-3, degrees = 180.0 / 3.14159265358979323846;
  // The sun-synchronous inclinations of circular orbits as orbit handbooks tabulate them.
  for (const auto& [altitude, inclination] : {std::pair{500.0, 97.40}, {700.0, 98.19}, {800.0, 98.60}, {1000.0, 99.48}}) {
    const auto i = sunSynchronousInclination(r + altitude, 0.0, mu, r, j2);
    ASSERT_TRUE(i) << altitude;
    EXPECT_NEAR(*i * degrees, inclination, 0.01) << altitude;
    EXPECT_NEAR(nodeRateJ2(r + altitude, 0.0, *i, mu, r, j2) / meanSunRate, 1.0, 1e-12) << altitude;
  }
  // An eccentric orbit of the same a turns faster, so it needs less tilt beyond the pole.
  EXPECT_LT(*sunSynchronousInclination(r + 700.0, 0.1, mu, r, j2), *sunSynchronousInclination(r + 700.0, 0.0, mu, r, j2));
  // Above about 5970 km even a retrograde equatorial orbit turns too slowly.
  EXPECT_TRUE(sunSynchronousInclination(r + 5900.0, 0.0, mu, r, j2));
  EXPECT_FALSE(sunSynchronousInclination(r + 6100.0, 0.0, mu, r, j2));
  for (const auto& [a, e, k] : {std::tuple{-7000.0, 0.0, j2}, {7000.0, 1.0, j2}, {7000.0, -0.1, j2}, {7000.0, 0.0, 0.0}})
    EXPECT_FALSE(sunSynchronousInclination(a, e, mu, r, k)) << a << " " << e << " " << k;
}

}  // namespace
}  // namespace tavo
