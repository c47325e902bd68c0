// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The modern set's Earth orientation, Sun and Moon against ERFA's own
// routines, and its clock labels across a leap second.
#include "frames/ModernSky.hpp"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <variant>

namespace tavo {
namespace {

std::shared_ptr<const EarthOrientationData> sampleData() {
  auto read = readEarthOrientationFile(std::filesystem::path(TAVO_TEST_DATA_DIR) / "eop" / "finals2000A.sample",
                                       "finals2000A.sample");
  if (auto* error = std::get_if<EarthOrientationError>(&read)) ADD_FAILURE() << error->message();
  return std::make_shared<const EarthOrientationData>(std::get<EarthOrientationData>(read));
}

// A week from 2016-12-28 12:00 UTC on the WGS 84 ellipsoid.
ModernSkyPlan weekPlan(std::shared_ptr<const EarthOrientationData> eop) {
  ModernSkyPlan plan;
  plan.year = 2016;
  plan.month = 12;
  plan.day = 28;
  plan.epochTime = 43200.0;
  plan.finalTime = 43200.0 + 7 * 86400.0;
  plan.earthRadius = 6378.137;
  plan.flattening = 1.0 / 298.257223563;
  plan.earthOrientation = std::move(eop);
  return plan;
}

std::shared_ptr<const ModernSky> make(const ModernSkyPlan& plan) {
  auto made = ModernSky::make(plan);
  if (auto* why = std::get_if<std::string>(&made)) ADD_FAILURE() << *why;
  return std::get<std::shared_ptr<const ModernSky>>(made);
}

// ERFA's GCRS-to-ITRS matrix of the same TT, UT1 and pole.
Matrix3 erfaMatrix(const OrientationParameters& p) {
  double m[3][3];
  eraC2t06a(p.tt.day, p.tt.fraction, p.ut1.day, p.ut1.fraction, p.poleX, p.poleY, m);
  return {Vector3{m[0][0], m[0][1], m[0][2]}, Vector3{m[1][0], m[1][1], m[1][2]}, Vector3{m[2][0], m[2][1], m[2][2]}};
}

double largestDifference(const Matrix3& a, const Matrix3& b) {
  double d = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d = std::max(d, std::fabs(a[i][j] - b[i][j]));
  return d;
}

TEST(ModernSkyTest, RotationToTheEarthFixedFrameIsErfasToOneInATrillion) {
  for (const bool withFile : {false, true}) {
    const auto sky = make(weekPlan(withFile ? sampleData() : nullptr));
    double worst = 0.0;
    // Instants at odd fractions of the nodes, across the leap second.
    for (int k = 0; k <= 200; ++k) {
      const double t = 43200.0 + k * 3023.17;
      const OrientationParameters p = sky->parametersAt(t);
      worst = std::max(worst, largestDifference(sky->earthOrientation(t).inertialToEarthFixed, erfaMatrix(p)));
    }
    EXPECT_LT(worst, 1e-12) << (withFile ? "with" : "without") << " the Earth orientation file";
  }
}

TEST(ModernSkyTest, WithoutAFileUt1IsUtcAndThePoleIsAtTheOrigin) {
  const auto sky = make(weekPlan(nullptr));
  // 2016-12-29 06:00:00 UTC: 18 h after the epoch.
  const OrientationParameters p = sky->parametersAt(43200.0 + 18 * 3600.0);
  EXPECT_EQ(p.ut1MinusUtc, 0.0);
  EXPECT_EQ(p.poleX, 0.0);
  EXPECT_EQ(p.poleY, 0.0);
  // TT - UT1 = 32.184 s + 36 s before the leap second.
  EXPECT_NEAR(((p.tt.day - p.ut1.day) + (p.tt.fraction - p.ut1.fraction)) * 86400.0, 68.184, 1e-6);
  // With the file, UT1 - UTC and the pole are the file's at that instant.
  const auto data = sampleData();
  const auto withFile = make(weekPlan(data))->parametersAt(43200.0 + 18 * 3600.0);
  const auto expected = earthOrientationAt(*data, *utcFromCalendar({2016, 12, 29, 6, 0, 0.0}));
  ASSERT_TRUE(expected);
  EXPECT_NEAR(withFile.ut1MinusUtc, expected->ut1MinusUtc, 1e-9);
  EXPECT_DOUBLE_EQ(withFile.poleX, expected->poleX);
}

TEST(ModernSkyTest, AngularVelocityIsTheRotationRateAboutThePole) {
  const auto sky = make(weekPlan(nullptr));
  const double t = 43200.0 + 5000.0;
  const EarthOrientation o = sky->earthOrientation(t);
  EXPECT_NEAR(vectorNorm(o.angularVelocity), earthRotationAngleRate, 1e-18);
  // The Earth-fixed z axis in the GCRF lies along it (to the pole's offset
  // from the CIP, zero without a file).
  const Vector3 z = rotatedBack(o.inertialToEarthFixed, {0.0, 0.0, 1.0});
  const Vector3 axis = unitVector(o.angularVelocity);
  EXPECT_NEAR(dotProduct(z, axis), 1.0, 1e-15);
  // A point fixed on the Earth moves as angularVelocity x r: finite
  // differences of the rotation agree but for the precession and nutation
  // of the pole itself, some 1e-7 of the rate (2e-8 km/s here).
  const Vector3 site{4000.0, 3000.0, 3500.0};
  const Vector3 before = rotatedBack(sky->earthOrientation(t - 1.0).inertialToEarthFixed, site);
  const Vector3 after = rotatedBack(sky->earthOrientation(t + 1.0).inertialToEarthFixed, site);
  const Vector3 at = rotatedBack(o.inertialToEarthFixed, site);
  const Vector3 v = crossProduct(o.angularVelocity, at);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR((after[i] - before[i]) / 2.0, v[i], 5e-8);
}

TEST(ModernSkyTest, SunAndMoonAreErfasGeocentricPositions) {
  const auto sky = make(weekPlan(nullptr));
  double worstSun = 0.0, worstMoon = 0.0;
  for (int k = 0; k <= 100; ++k) {
    const double t = 43200.0 + k * 6037.3;
    const JulianDate2 tt = sky->ttAt(t);
    double h[2][3], b[2][3], m[2][3];
    eraEpv00(tt.day, tt.fraction, h, b);
    eraMoon98(tt.day, tt.fraction, m);
    const SunEphemeris sun = sky->sun(t);
    const MoonEphemeris moon = sky->moon(t);
    Vector3 ds, dm;
    for (int i = 0; i < 3; ++i) {
      ds[i] = sun.position[i] + h[0][i] * kilometresPerAstronomicalUnit;
      dm[i] = moon.position[i] - m[0][i] * kilometresPerAstronomicalUnit;
    }
    worstSun = std::max(worstSun, vectorNorm(ds));
    worstMoon = std::max(worstMoon, vectorNorm(dm));
    EXPECT_NEAR(vectorNorm(sun.unitVector), 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(sun.distance, vectorNorm(sun.position));
  }
  EXPECT_LT(worstSun, 0.01);    // km, in 1.5e8 km
  EXPECT_LT(worstMoon, 0.003);  // km
}

TEST(ModernSkyTest, LabelsAreTrueUtcWithTheLeapSecond) {
  ModernSkyPlan plan = weekPlan(nullptr);
  plan.day = 31;
  plan.epochTime = 23 * 3600.0 + 59 * 60.0;  // 23:59:00
  const auto sky = make(plan);
  const double t0 = plan.epochTime;
  const ClockLabel before = sky->labelAt(t0 + 59.0);
  EXPECT_FALSE(before.leapSecond);
  EXPECT_EQ(before.date.secondsOfDay, 86399);
  const ClockLabel leap = sky->labelAt(t0 + 60.0);
  EXPECT_TRUE(leap.leapSecond);
  EXPECT_EQ(leap.date.day, 31);
  EXPECT_EQ(leap.date.secondsOfDay, 86400);
  const ClockLabel after = sky->labelAt(t0 + 61.0);
  EXPECT_FALSE(after.leapSecond);
  EXPECT_EQ(after.date.year, 2017);
  EXPECT_EQ(after.date.month, 1);
  EXPECT_EQ(after.date.day, 1);
  EXPECT_EQ(after.date.secondsOfDay, 0);
  EXPECT_EQ(sky->isoTextAt(t0 + 60.25, 3), "2016-12-31T23:59:60.250");
  EXPECT_EQ(sky->isoTextAt(t0 + 3600.0, 0), "2017-01-01T00:58:59");
}

TEST(ModernSkyTest, GeodeticCoordinatesGoThereAndBack) {
  const auto sky = make(weekPlan(nullptr));
  const GeodeticCoordinates site{40.0 * ERFA_DD2R, 255.0 * ERFA_DD2R, 1.6};
  const Vector3 r = sky->earthFixedOf(site);
  const GeodeticCoordinates back = sky->geodeticOf(r);
  EXPECT_NEAR(back.latitude, site.latitude, 1e-14);
  EXPECT_NEAR(back.longitude, site.longitude, 1e-14);
  EXPECT_NEAR(back.altitude, site.altitude, 1e-9);
  // On the equator at the prime meridian: the equatorial radius.
  const Vector3 equator = sky->earthFixedOf({0.0, 0.0, 0.0});
  EXPECT_NEAR(equator[0], 6378.137, 1e-9);
}

TEST(ModernSkyTest, RefusesEpochsWithoutUtcProlateEarthsAndRunsBeyondTheFile) {
  ModernSkyPlan early = weekPlan(nullptr);
  early.year = 1959;
  auto made = ModernSky::make(early);
  ASSERT_TRUE(std::holds_alternative<std::string>(made));
  EXPECT_EQ(std::get<std::string>(made),
            "The modern models count time in UTC, which begins in 1960: the epoch date 12/28/1959 has none.");
  ModernSkyPlan prolate = weekPlan(nullptr);
  prolate.flattening = -1.0 / 298.257;
  made = ModernSky::make(prolate);
  ASSERT_TRUE(std::holds_alternative<std::string>(made));
  EXPECT_EQ(std::get<std::string>(made),
            "The modern models take geodetic coordinates on an oblate Earth: the inverse flattening must be above "
            "1, not -298.257.");
  ModernSkyPlan longRun = weekPlan(sampleData());
  longRun.finalTime = 43200.0 + 120 * 86400.0;
  made = ModernSky::make(longRun);
  ASSERT_TRUE(std::holds_alternative<std::string>(made));
  EXPECT_EQ(std::get<std::string>(made),
            "The Earth orientation file finals2000A.sample covers 2016-10-01 to 2017-03-31 (UTC), and this run, "
            "from 2016-12-28T12:00:00 to 2017-04-27T11:59:59, leaves it.");
}

}  // namespace
}  // namespace tavo
