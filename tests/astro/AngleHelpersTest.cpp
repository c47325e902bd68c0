// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Vector3.hpp"

using namespace tavo;

TEST(Mod2pi, ReducesToOneRevolutionWithExactEdges) {
  struct Case { double x, expected; };
  const Case cases[] = {
      {-0.0000001, twoPi - 0.0000001}, {twoPi, 0.0}, {-twoPi, 0.0}, {7.0, 7.0 - twoPi}, {0.0, 0.0},
  };
  // Doubles just below 2pi lie 8.9e-16 apart, so 1e-15 allows a single rounding step there.
  for (const auto& c : cases) EXPECT_NEAR(mod2pi(c.x), c.expected, 1e-15) << c.x;
  EXPECT_EQ(mod2pi(twoPi), 0.0);
  // -1e-300 would land on 2pi after adding 2pi; that edge must give 0.
  EXPECT_EQ(mod2pi(-1e-300), 0.0);
}

TEST(InverseTrig, ToleratesArgumentsJustOutsideTheDomain) {
  // std::asin gives NaN above 1, which would fail this comparison, so the argument has to be
  // clamped.
  EXPECT_EQ(arcsin(1.0000000001), halfPi);
  EXPECT_EQ(arcsin(-1.0), -halfPi);
  EXPECT_NEAR(arccos(-1.0), pi, 1e-15);
  EXPECT_NEAR(arcsin(0.5), std::asin(0.5), 1e-15);
}

TEST(Atan2Positive, QuadrantsAndTolerances) {
  struct Case { double y, x, expected; };
  // The origin must give pi/2, where std::atan2 gives 0, and y = 1e-09 must count as zero:
  // returning 1e-9 would miss the 1e-14 tolerance.
  const Case cases[] = {
      {0, 0, halfPi}, {0, -5, pi}, {-1, 0, 3 * halfPi}, {-1, 1, 7 * pi / 4},
      {1e-09, 1, 0.0}, {1, 1, pi / 4}, {1, -1, 3 * pi / 4}, {-1, -1, 5 * pi / 4},
  };
  for (const auto& c : cases) EXPECT_NEAR(atan2Positive(c.y, c.x), c.expected, 1e-14) << c.y << "," << c.x;
}

TEST(GeodeticFromGeocentric, EquatorAndPole) {
  const double req = 6378.1363, f = 1.0 / 298.257;
  auto p = geodeticFromGeocentric(req, 0.0, req, f);
  EXPECT_NEAR(p.geodeticLatitude, 0.0, 1e-15);
  EXPECT_NEAR(p.geodeticAltitude, 0.0, 1e-9);
  p = geodeticFromGeocentric(7000.0, halfPi, req, f);
  EXPECT_NEAR(p.geodeticLatitude, halfPi, 1e-12);
  // The polar radius is 6378.1363 * (1 - 1/298.257) = 6356.7516 km, so the height is about 643.248
  // km.
  EXPECT_NEAR(p.geodeticAltitude, 7000.0 - req * (1 - f), 1e-9);
}

TEST(GeodeticFromGeocentric, AgreesWithTheEllipsoidToSecondOrderInTheFlattening) {
  // The exact geodetic latitude and height of the point at distance rmag and
  // geocentric latitude d, by fixed-point iteration on the ellipsoid. The
  // series leaves terms of order f^3: measured 3.6e-8 rad and 6e-5 km at
  // worst; its f^2 terms alone are 5e-6 rad and 18 m.
  const double req = 6378.1363, f = 1.0 / 298.257, e2 = f * (2 - f);
  double worstLatitude = 0.0, worstAltitude = 0.0;
  // The latitudes stop at 89 degrees because the height below divides by cos(lat).
  for (double rmag : {req, 6778.0, 12000.0, 42164.0})
    for (double dDeg = -89.0; dDeg <= 89.0; dDeg += 1.0) {
      const double d = dDeg * degreesToRadians;
      const double p = rmag * std::cos(d), z = rmag * std::sin(d);
      // This starting latitude is exact for a point on the ellipsoid (h = 0).
      double lat = std::atan2(z, p * (1 - e2)), h = 0.0;
      for (int k = 0; k < 30; ++k) {
        const double n = req / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
        h = p / std::cos(lat) - n;
        lat = std::atan2(z, p * (1 - e2 * n / (n + h)));
      }
      // The loop's last h belongs to the latitude before its final update, so it is computed
      // again.
      h = p / std::cos(lat) - req / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
      const GeodeticPoint g = geodeticFromGeocentric(rmag, d, req, f);
      worstLatitude = std::max(worstLatitude, std::fabs(g.geodeticLatitude - lat));
      worstAltitude = std::max(worstAltitude, std::fabs(g.geodeticAltitude - h));
    }
  // The limits sit between the measured error and the size of the f^2 terms, so losing those terms
  // fails the test.
  EXPECT_LT(worstLatitude, 1e-7);
  EXPECT_LT(worstAltitude, 2e-4);  // km
}

TEST(Vectors, NormDotCrossUnit) {
  const Vector3 a{1, 2, 3}, b{-4, 5, 0.5};
  EXPECT_DOUBLE_EQ(dotProduct(a, a), vectorNorm(a) * vectorNorm(a));
  const Vector3 c = crossProduct(a, b);
  EXPECT_NEAR(dotProduct(c, a), 0.0, 1e-12);
  EXPECT_NEAR(dotProduct(c, b), 0.0, 1e-12);
  EXPECT_NEAR(vectorNorm(unitVector(b)), 1.0, 1e-15);
  const Vector3 z = unitVector({0, 0, 0});
  // Dividing by the zero norm would give NaN, which equals nothing.
  EXPECT_EQ(vectorNorm(z), 0.0);
}
