// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The perturbing accelerations on real orbits: drag decay and the lunisolar
// inclination drift of a geostationary orbit.

#include <gtest/gtest.h>

#include <cmath>

#include "GravityFieldFixture.hpp"
#include "astro/AngleHelpers.hpp"
#include "input/AtmosphereFile.hpp"
#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

constexpr double omega = 7.292115486e-05;  // rad/s

double semimajorAxis(const StateVector& x, double mu) {
  const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double v2 = x[3] * x[3] + x[4] * x[4] + x[5] * x[5];
  return 1.0 / (2.0 / r - v2 / mu);
}

double inclination(const StateVector& x) {
  const Vector3 h = crossProduct(positionOf(x), velocityOf(x));
  return std::acos(h[2] / vectorNorm(h));
}

// A circular equatorial orbit at 300 km in the U.S. 1976 table: the geodetic
// altitude stays 300 km, the density rho is entry 556 and the wind relative
// to the rotating atmosphere is w = v - omega a. Drag then takes
// da = -2 pi rho B a^2 (w / v)^2 per revolution.
TEST(DragDecay, CircularOrbitAt300KmLosesSemimajorAxisAtTheAnalyticRate) {
  const AtmosphereTableLoad load = loadAtmosphereTable(std::string(TAVO_SOURCE_DIR) + "/data/ATMOS76.DAT");
  ASSERT_EQ(load.error, "");
  RunSettings s = testing::egm96Settings(0, 0);
  s.inverseFlattening = 298.257;
  s.dragEnabled = true;
  s.atmosphereModel = AtmosphereModel::us1976;
  s.dragCoefficient = 2.2;
  s.dragArea = 10.0;
  s.spacecraftMass = 1000.0;
  s.integrationTolerance = 1e-11;
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96(), &load.table);

  const double a0 = s.earthRadius + 300.0;
  const double v = std::sqrt(s.mu / a0);
  const double period = 2.0 * pi * a0 / v;
  StateVector x{a0, 0.0, 0.0, 0.0, v, 0.0};
  double t = 0.0;
  const int revolutions = 3;
  const IntegrationResult result = integrate(model, integratorSettingsOf(s), IntegratorHooks{}, t, revolutions * period, x);
  ASSERT_EQ(result.outcome, IntegrationOutcome::reachedEnd);

  const double rho = us1976Density(load.table, 300.0);
  const double wind = 1.0 - omega * a0 / v;
  const double predicted = -2.0 * pi * rho * ballisticFactorOf(s) * a0 * a0 * wind * wind;
  const double measured = (semimajorAxis(x, s.mu) - a0) / revolutions;
  // Measured -104.0 m per revolution against -103.7 m predicted; the density
  // rises by about 1 % over the 0.3 km lost, so 3 % is a fair bound.
  EXPECT_LT(predicted, -0.05);
  EXPECT_NEAR(measured / predicted, 1.0, 0.03) << measured << " km/rev vs " << predicted;
}

// Sun and Moon tilt an initially equatorial geostationary orbit by about 0.75
// to 0.95 deg a year, depending on where the Moon's node is in its 18.6-year
// cycle. One year from 2000 January 1 with point-mass Earth + J2 + Sun + Moon
// averages the Sun's semi-annual and the Moon's fortnightly terms. The
// integration takes a few hundred thousand derivative evaluations at a loose
// tolerance: well under a second, a few seconds with sanitizers. Measured:
// 0.834 deg/yr.
TEST(LunisolarPerturbation, GeostationaryInclinationDriftsByTheKnownRate) {
  RunSettings s = testing::egm96Settings(2, 0);
  s.epochMonth = 1;  // 2000 January 1, 0 h UT: Julian date 2451544.5
  s.epochDay = 1;
  s.epochYear = 2000;
  s.sunGravityEnabled = true;
  s.moonGravityEnabled = true;
  s.integrationTolerance = 1e-9;
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96());

  const double a = std::cbrt(s.mu / (omega * omega));
  StateVector x{a, 0.0, 0.0, 0.0, std::sqrt(s.mu / a), 0.0};
  double t = 0.0;
  const double year = 365.25 * 86400.0;
  // One call per day, as the run driver would report daily rows.
  for (int day = 1; day <= 365; ++day) {
    const IntegrationResult result = integrate(model, integratorSettingsOf(s), IntegratorHooks{}, t, day * 86400.0, x);
    ASSERT_EQ(result.outcome, IntegrationOutcome::reachedEnd);
  }
  const double degreesPerYear = inclination(x) * radiansToDegrees * year / t;
  EXPECT_GT(degreesPerYear, 0.75);
  EXPECT_LT(degreesPerYear, 0.95);
}

}  // namespace
}  // namespace tavo
