// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Ephemeris.hpp"
#include "astro/Vector3.hpp"

using namespace tavo;

namespace {

constexpr double j2000 = 2451545.0;
constexpr double earthRadiusKm = 6378.14;

// Times that land exactly on the Sun's mean anomaly g = 0 and g = pi, from
// g = 2pi frac(0.993126 + 0.0027377785 d).
constexpr double gRate = 0.0027377785;
constexpr double daysToPerigee = (1.0 - 0.993126) / gRate;
constexpr double daysToApogee = (1.5 - 0.993126) / gRate;

double rightAscensionOf(const Vector3& v) { return atan2Positive(v[1], v[0]); }

}  // namespace

TEST(RevolutionsToRadians, KeepsTheSignOfTheRevolutionCount) {
  EXPECT_NEAR(revolutionsToRadians(1.25), halfPi, 1e-14);
  EXPECT_NEAR(revolutionsToRadians(-0.25), -halfPi, 1e-14);
  EXPECT_EQ(revolutionsToRadians(3.0), 0.0);
}

TEST(EclipticToEquatorial, SolsticeAndPoleCases) {
  const double eps = 0.4090928;
  // The June solstice point: RA 90 deg, declination equal to the obliquity.
  EquatorialAngles e = eclipticToEquatorial(halfPi, 0.0, eps);
  EXPECT_NEAR(e.rightAscension, halfPi, 1e-7);  // atan2Positive's 1e-8 dead band on x
  EXPECT_NEAR(e.declination, eps, 1e-14);
  // A point on the ecliptic just past the equinox has a small positive RA, not 2pi-.
  e = eclipticToEquatorial(0.01, 0.0, eps);
  EXPECT_GT(e.rightAscension, 0.0);
  EXPECT_LT(e.rightAscension, 0.02);
  // North of the ecliptic at the equinox the RA lies just below 2pi, inside [0, 2pi).
  e = eclipticToEquatorial(0.0, 0.1, eps);
  EXPECT_LT(e.rightAscension, twoPi);
  EXPECT_GT(e.rightAscension, 6.0);
}

// At the reference date d = 0 and T = 1: compare with the Sun's known apparent
// place at 2000 January 1.5 (RA 281.29 deg, dec -23.03 deg, 0.98333 AU); the
// series is good to about an arcminute in direction and 1e-4 AU in distance.
TEST(SunPosition, ApparentPlaceAtTheReferenceDate) {
  const SunEphemeris s = sunPosition(0.0, j2000);
  EXPECT_NEAR(rightAscensionOf(s.unitVector) * radiansToDegrees, 281.29, 0.02);
  EXPECT_NEAR(std::asin(s.unitVector[2]) * radiansToDegrees, -23.03, 0.02);
  EXPECT_NEAR(s.distance / astronomicalUnit, 0.98333, 0.0001);
  // t and julianDate0 enter only through their sum in days.
  const SunEphemeris later = sunPosition(86400.0 * 10.0, j2000 - 10.0);
  EXPECT_NEAR(later.distance, s.distance, 1e-6);
}

TEST(SunPosition, DistanceIsExtremeAtMeanAnomalyZeroAndPi) {
  const double nearest = sunPosition(daysToPerigee * 86400.0, j2000).distance;
  const double farthest = sunPosition(daysToApogee * 86400.0, j2000).distance;
  // g is exact only to the rounding of the argument (~1e-12 rad), so the
  // distance matches to well under a metre.
  EXPECT_NEAR(nearest, (1.00014 - 0.01675 - 0.00014) * astronomicalUnit, 1e-3);
  EXPECT_NEAR(farthest, (1.00014 + 0.01675 - 0.00014) * astronomicalUnit, 1e-3);
}

// Over a spread of dates before and after the reference (negative revolution
// counts included) the Sun stays in the ecliptic, its vectors are consistent and
// its distance stays within the orbit's bounds; the Moon stays within its
// perigee and apogee range.
TEST(SunMoonPosition, InvariantsOverCenturies) {
  for (double days = -36525.0; days <= 36525.0; days += 1234.567) {
    const double t = 3600.0 * 7.0;
    const double jd0 = j2000 + std::floor(days) - 0.5;
    const SunEphemeris s = sunPosition(t, jd0);
    EXPECT_NEAR(vectorNorm(s.unitVector), 1.0, 1e-15) << days;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.position[i], s.distance * s.unitVector[i], 1e-6);
    EXPECT_GE(s.distance, (1.00014 - 0.01675 - 0.00014) * astronomicalUnit - 1e-3);
    EXPECT_LE(s.distance, (1.00014 + 0.01675 + 0.00014) * astronomicalUnit);
    // Ecliptic latitude zero: the unit vector is normal to the ecliptic pole
    // (0, -sin eps, cos eps). The obliquity moves by 47"/century, inside the tolerance.
    const double T = (jd0 + t / 86400.0 - j2000) / 36525.0 + 1.0;
    const double eps = (84428.0 - 47.0 * T) * arcsecondsToRadians;
    EXPECT_NEAR(-std::sin(eps) * s.unitVector[1] + std::cos(eps) * s.unitVector[2], 0.0, 5e-5) << days;
    const double ra = rightAscensionOf(s.unitVector);
    EXPECT_GE(ra, 0.0);
    EXPECT_LT(ra, twoPi);

    const MoonEphemeris m = moonPosition(t, jd0, earthRadiusKm);
    EXPECT_NEAR(vectorNorm(m.position), m.distance, 1e-6);
    EXPECT_GT(m.distance, 355000.0) << days;
    EXPECT_LT(m.distance, 407500.0) << days;
    // The Moon keeps within about 5.3 deg of the ecliptic.
    const double sinLat = (-std::sin(eps) * m.position[1] + std::cos(eps) * m.position[2]) / m.distance;
    EXPECT_LT(std::fabs(sinLat), std::sin(5.4 * degreesToRadians)) << days;
  }
}

// The Moon at 2000 January 1.5: ecliptic longitude 223.3 deg, latitude 5.17 deg,
// distance 402 400 km, from the full lunar theory; the short series is good to a few arcminutes.
TEST(MoonPosition, PlaceAtTheReferenceDateAndScalingWithEarthRadius) {
  const MoonEphemeris m = moonPosition(0.0, j2000, earthRadiusKm);
  const double eps = (84428.0 - 47.0) * arcsecondsToRadians;
  const Vector3 u = unitVector(m.position);
  const double lat = std::asin(-std::sin(eps) * u[1] + std::cos(eps) * u[2]);
  const double lon = atan2Positive(std::cos(eps) * u[1] + std::sin(eps) * u[2], u[0]);
  EXPECT_NEAR(lon * radiansToDegrees, 223.3, 0.1);
  EXPECT_NEAR(lat * radiansToDegrees, 5.17, 0.05);
  EXPECT_NEAR(m.distance, 402400.0, 300.0);

  const MoonEphemeris doubled = moonPosition(0.0, j2000, 2.0 * earthRadiusKm);
  EXPECT_DOUBLE_EQ(doubled.distance, 2.0 * m.distance);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(doubled.position[i], 2.0 * m.position[i]);
}

// Positions evaluated independently from the published term lists (parsed
// from the text of the series, in another language), at dates from 1900 to
// 2100. The difference is the order of summation only: well under a metre.
// A slip in any single term moves the Sun by hundreds of km and the Moon by
// kilometres, far outside these tolerances; comparisons with the true sky
// above can only see errors of an arcminute and more.
TEST(SunMoonPosition, AgreeWithAnIndependentEvaluationOfTheSeries) {
  struct Case {
    double t, julianDate0;
    Vector3 sun, moon;  // km
  };
  const Case cases[] = {
      {0.0, 2451545.0, {26486565.018907, -132752249.232362, -57550850.288353},
       {-291613.290056, -266664.240006, -76074.053897}},
      {43200.0, 2446895.5, {140754414.722274, 47243802.795969, 20486603.298739},
       {-360711.063242, 135640.833802, 81559.630800}},
      {26280.0, 2415020.5, {26725232.697125, -132695839.650489, -57564971.241658},
       {43403.754272, -338271.920706, -136284.461570}},
      {280800.0, 2488069.5, {35386504.805853, -131001681.701151, -56767082.769007},
       {-340386.301564, -126155.649193, -74326.776662}},
  };
  for (const auto& c : cases) {
    const SunEphemeris s = sunPosition(c.t, c.julianDate0);
    const MoonEphemeris m = moonPosition(c.t, c.julianDate0, earthRadiusKm);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(s.position[i], c.sun[i], 1e-3) << c.julianDate0 << " component " << i;
      EXPECT_NEAR(m.position[i], c.moon[i], 1e-5) << c.julianDate0 << " component " << i;
    }
    // The Sun lies in the ecliptic of date, whose obliquity carries the
    // 9" cos(node) term: (y, z) = (cos eps, sin eps) sin(lambda).
    const double d = c.t / 86400.0 + c.julianDate0 - j2000;
    const double node = revolutionsToRadians(0.347343 - 0.00014709391 * d);
    const double eps = (84428.0 - 47.0 * (d / 36525.0 + 1.0) + 9.0 * std::cos(node)) * arcsecondsToRadians;
    EXPECT_NEAR(s.unitVector[2] * std::cos(eps), s.unitVector[1] * std::sin(eps), 1e-15) << c.julianDate0;
  }
}
