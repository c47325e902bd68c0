#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Vector3.hpp"

using namespace tavo;

TEST(Mod2pi, ReducesToOneRevolutionWithExactEdges) {
  struct Case { double x, expected; };
  const Case cases[] = {
      {-0.0000001, twoPi - 0.0000001}, {twoPi, 0.0}, {-twoPi, 0.0}, {7.0, 7.0 - twoPi}, {0.0, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(mod2pi(c.x), c.expected, 1e-15) << c.x;
  EXPECT_EQ(mod2pi(twoPi), 0.0);
  // -1e-300 would land on 2pi after adding 2pi; that edge must give 0.
  EXPECT_EQ(mod2pi(-1e-300), 0.0);
}

TEST(InverseTrig, ToleratesArgumentsJustOutsideTheDomain) {
  EXPECT_EQ(arcsin(1.0000000001), halfPi);
  EXPECT_EQ(arcsin(-1.0), -halfPi);
  EXPECT_NEAR(arccos(-1.0), pi, 1e-15);
  EXPECT_NEAR(arcsin(0.5), std::asin(0.5), 1e-15);
}

TEST(Atan2Positive, QuadrantsAndTolerances) {
  struct Case { double y, x, expected; };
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
  EXPECT_NEAR(p.geodeticAltitude, 7000.0 - req * (1 - f), 1e-9);
}

TEST(Vectors, NormDotCrossUnit) {
  const Vector3 a{1, 2, 3}, b{-4, 5, 0.5};
  EXPECT_DOUBLE_EQ(dotProduct(a, a), vectorNorm(a) * vectorNorm(a));
  const Vector3 c = crossProduct(a, b);
  EXPECT_NEAR(dotProduct(c, a), 0.0, 1e-12);
  EXPECT_NEAR(dotProduct(c, b), 0.0, 1e-12);
  EXPECT_NEAR(vectorNorm(unitVector(b)), 1.0, 1e-15);
  const Vector3 z = unitVector({0, 0, 0});
  EXPECT_EQ(vectorNorm(z), 0.0);
}
