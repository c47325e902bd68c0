// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The ground site under the modern models: its GCRF position is ERFA's
// (eraC2t06a with the same UT1 - UTC and pole, eraGd2gce on the mission's
// ellipsoid) to a millimetre, with the Earth orientation file and, without
// it, for UT1 = UTC and the pole at the origin.

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "events/SiteGeometry.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

// A mission of three days from 2016-12-30 12:00:00 UTC with a site at
// 40 N, 255 E, 1600 m.
RunSettings siteMission() {
  RunSettings s;
  s.epochMonth = 12;
  s.epochDay = 30;
  s.epochYear = 2016;
  s.epochHours = 12;
  s.durationDays = 3.0;
  s.printStepMinutes = 10.0;
  s.integrationTolerance = 1e-10;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  s.siteLatitude = 40.0;
  s.siteLongitude = 255.0;
  s.siteAltitude = 1600.0;
  return s;
}

ModelChoice modern(bool withFile) {
  const std::filesystem::path file = std::filesystem::path(TAVO_TEST_DATA_DIR) / "eop" / "finals2000A.sample";
  auto choice = modelChoiceOf(std::string("modern"), "--models=modern",
                              withFile ? std::optional<std::string>(file.string()) : std::nullopt, "--eop=" + file.string());
  if (auto* why = std::get_if<std::string>(&choice)) ADD_FAILURE() << *why;
  return std::get<ModelChoice>(choice);
}

// ERFA's GCRS position (km) of the site `elapsed` SI seconds after the
// epoch, with UT1 - UTC and the pole of data (none: 0).
Vector3 erfaSite(const RunSettings& s, double elapsed, const EarthOrientationData* data) {
  double u1, u2, a1, a2, t1, t2, v1, v2;
  eraDtf2d("UTC", s.epochYear, s.epochMonth, s.epochDay, s.epochHours, 0, 0.0, &u1, &u2);
  eraUtctai(u1, u2, &a1, &a2);
  a2 += elapsed / 86400.0;
  eraTaitt(a1, a2, &t1, &t2);
  eraTaiutc(a1, a2, &u1, &u2);
  double dut1 = 0.0, xp = 0.0, yp = 0.0;
  if (data) {
    const auto values = earthOrientationAt(*data, {u1, u2});
    EXPECT_TRUE(values.has_value());
    dut1 = values->ut1MinusUtc;
    xp = values->poleX;
    yp = values->poleY;
  }
  eraUtcut1(u1, u2, dut1, &v1, &v2);
  double c2t[3][3], itrs[3];
  eraC2t06a(t1, t2, v1, v2, xp, yp, c2t);
  eraGd2gce(s.earthRadius, 1.0 / s.inverseFlattening, s.siteLongitude * ERFA_DD2R, s.siteLatitude * ERFA_DD2R,
            s.siteAltitude / 1000.0, itrs);
  Vector3 gcrs{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) gcrs[i] += c2t[k][i] * itrs[k];
  return gcrs;
}

TEST(ModernSite, GcrfPositionIsErfasToAMillimetre) {
  const RunSettings s = siteMission();
  for (const bool withFile : {true, false}) {
    const ModelChoice choice = modern(withFile);
    const RunModels models = runModelsOf(s, 0.0, choice);
    ASSERT_TRUE(models.refusal.empty()) << models.refusal;
    // Across the leap second at the end of 2016 (1.5 days on).
    for (const double elapsed : {0.0, 3600.5, 1.5 * 86400.0 - 0.5, 1.5 * 86400.0 + 0.5, 2.9 * 86400.0}) {
      const double t = models.output.epochTime + elapsed;
      const SiteInertialState site = siteInertialStateAt(t, models.forces.earth, models.site);
      const Vector3 expected = erfaSite(s, elapsed, choice.earthOrientation.get());
      Vector3 d;
      for (int i = 0; i < 3; ++i) d[i] = site.position[i] - expected[i];
      EXPECT_LT(vectorNorm(d), 1e-6) << (withFile ? "with" : "without") << " the file, " << elapsed << " s";
    }
  }
  // The file moves the site: UT1 - UTC of -0.38 s turns it by some 150 m.
  const double t = runModelsOf(s, 0.0, modern(true)).output.epochTime;
  const SiteInertialState a = siteInertialStateAt(t, runModelsOf(s, 0.0, modern(true)).forces.earth, groundSiteOf(s));
  const SiteInertialState b = siteInertialStateAt(t, runModelsOf(s, 0.0, modern(false)).forces.earth, groundSiteOf(s));
  Vector3 d;
  for (int i = 0; i < 3; ++i) d[i] = a.position[i] - b.position[i];
  EXPECT_GT(vectorNorm(d), 0.1);
}

TEST(ModernSite, TheSiteMovesWithTheEarthsRotation) {
  const RunSettings s = siteMission();
  const RunModels models = runModelsOf(s, 0.0, modern(false));
  const double t = models.output.epochTime + 5000.0;
  const SiteInertialState at = siteInertialStateAt(t, models.forces.earth, models.site);
  const SiteInertialState before = siteInertialStateAt(t - 1.0, models.forces.earth, models.site);
  const SiteInertialState after = siteInertialStateAt(t + 1.0, models.forces.earth, models.site);
  // km/s, to the precession and nutation of the pole (1e-7 of the speed).
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at.velocity[i], (after.position[i] - before.position[i]) / 2.0, 5e-8);
  // A spacecraft straight above the site on its geodetic vertical is at the zenith.
  const CelestialModel& celestial = *models.forces.earth.celestial;
  const EarthOrientation o = celestial.earthOrientation(t);
  const Vector3 up = rotatedBack(
      o.inertialToEarthFixed, celestial.earthFixedOf({s.siteLatitude * ERFA_DD2R, s.siteLongitude * ERFA_DD2R, 500.0}));
  SiteGeometry geometry;
  siteGeometry(t, makeState(up, crossProduct(o.angularVelocity, up)), models.forces.earth, models.site, geometry);
  EXPECT_NEAR(geometry.elevation, ERFA_DPI / 2.0, 1e-9);
  EXPECT_NEAR(geometry.range, 500.0 - 1.6, 1e-9);
  EXPECT_NEAR(geometry.rangeRate, 0.0, 1e-12);
}

}  // namespace
}  // namespace tavo
