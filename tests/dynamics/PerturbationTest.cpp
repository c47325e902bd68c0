// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Drag, third-body and radiation-pressure accelerations, and when the
// equations of motion evaluate them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "GravityFieldFixture.hpp"
#include "astro/AngleHelpers.hpp"
#include "astro/Ephemeris.hpp"
#include "dynamics/AtmosphereTable.hpp"
#include "dynamics/Drag.hpp"
#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "dynamics/RadiationPressure.hpp"
#include "dynamics/ThirdBody.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

constexpr double omega = 7.292115486e-05;  // rad/s
constexpr double jd0 = 2449432.5;          // 1994 March 21, 0 h UT

RunSettings baseSettings() {
  RunSettings s = testing::egm96Settings(0, 0);
  s.inverseFlattening = 298.257;
  s.epochMonth = 3;  // jd0
  s.epochDay = 21;
  s.dragCoefficient = 2.2;
  s.dragArea = 10.0;
  s.spacecraftMass = 1000.0;
  s.srpCoefficient = 1.3;
  s.srpArea = 12.0;
  s.solarFlux = s.solarFluxAverage = 150.0;
  s.geomagneticIndex = 10.0;
  return s;
}

// Density 1000 (kg/km^3) at every entry, so that any altitude gives it.
AtmosphereTable uniformTable() {
  AtmosphereTable t;
  for (int k = 1; k <= atmosphereTableSize; ++k) t.entries[k] = 1000.0f;
  return t;
}

double norm(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(DragAcceleration, OpposesTheVelocityRelativeToTheRotatingAtmosphere) {
  RunSettings s = baseSettings();
  s.atmosphereModel = AtmosphereModel::us1976;
  const AtmosphereTable table = uniformTable();
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96(), &table);

  // At rest in the rotating frame: no relative wind, no drag, density still recorded.
  const StateVector corotating{5000.0, -4000.0, 1200.0, omega * 4000.0, omega * 5000.0, 0.0};
  dragAcceleration(model, 0.0, corotating);
  EXPECT_EQ(model.atmosphericDensity, 1000.0);
  EXPECT_NEAR(norm(model.dragAccel), 0.0, 1e-30);

  const StateVector moving{6778.0, 0.0, 0.0, 0.0, 7.6, 1.0};
  dragAcceleration(model, 0.0, moving);
  const Vector3 w{0.0, 7.6 - omega * 6778.0, 1.0};
  const double speed = norm(w);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(model.dragAccel[i], -0.5 * 1000.0 * ballisticFactorOf(s) * speed * w[i], 1e-20) << i;
}

TEST(DragAcceleration, JacchiaStartsAt90KmAndAltitudeIsGeodetic) {
  RunSettings s = baseSettings();
  s.atmosphereModel = AtmosphereModel::jacchia1970;
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  // On the equator the geodetic altitude is r - earthRadius.
  struct Case {
    double altitude;
    bool drag;
  };
  const Case cases[] = {{89.9, false}, {90.0, true}, {90.1, true}, {400.0, true}};
  for (const Case& c : cases) {
    model.dragAccel = {1.0, 1.0, 1.0};
    const StateVector x{s.earthRadius + c.altitude, 0.0, 0.0, 0.0, 7.8, 0.0};
    dragAcceleration(model, 3600.0, x);
    if (c.drag) {
      EXPECT_GT(model.atmosphericDensity, 0.0) << c.altitude;
      EXPECT_LT(model.dragAccel[1], 0.0) << c.altitude;
    } else {
      EXPECT_EQ(model.atmosphericDensity, 0.0) << c.altitude;
      EXPECT_EQ(norm(model.dragAccel), 0.0) << c.altitude;
    }
  }
  // Over the pole at the same radius the geodetic altitude is 21 km higher.
  const double r = s.earthRadius + 300.0;
  dragAcceleration(model, 3600.0, {r, 0.0, 0.0, 0.0, 7.7, 0.0});
  const double equatorial = model.atmosphericDensity;
  dragAcceleration(model, 3600.0, {0.0, 0.0, r, 7.7, 0.0, 0.0});
  EXPECT_LT(model.atmosphericDensity, 0.8 * equatorial);
}

TEST(ThirdBodyAcceleration, VanishesAtTheGeocentreAndMatchesTheTidalFieldNearby) {
  RunSettings s = baseSettings();
  s.moonGravityEnabled = true;
  s.sunGravityEnabled = true;
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  const double t = 7200.0;
  thirdBodyAcceleration(model, t, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  // Direct and indirect terms cancel; |r_b| and R_b agree to rounding, so
  // what is left is a few ulps of either term (mu / R^2).
  const MoonEphemeris m0 = moonPosition(t, jd0, s.earthRadius);
  const SunEphemeris s0 = sunPosition(t, jd0);
  EXPECT_LT(norm(model.moonAccel), 1e-14 * moonGravitationalParameter / (m0.distance * m0.distance));
  EXPECT_LT(norm(model.sunAccel), 1e-14 * sunGravitationalParameter / (s0.distance * s0.distance));

  // Near the Earth the relative attraction is the tidal field
  // mu / R^3 (3 (r . u) u - r), to the first order in |r| / R.
  const Vector3 r{30000.0, -25000.0, 8000.0};
  thirdBodyAcceleration(model, t, {r[0], r[1], r[2], 0.0, 0.0, 0.0});
  struct Body {
    const char* name;
    Vector3 position;
    double distance, mu;
    Vector3 computed;
  };
  const MoonEphemeris moon = moonPosition(t, jd0, s.earthRadius);
  const SunEphemeris sun = sunPosition(t, jd0);
  const Body bodies[] = {
      {"Moon", moon.position, moon.distance, moonGravitationalParameter, model.moonAccel},
      {"Sun", sun.position, sun.distance, sunGravitationalParameter, model.sunAccel},
  };
  for (const Body& b : bodies) {
    const Vector3 u = unitVector(b.position);
    const double ru = dotProduct(r, u);
    Vector3 tidal;
    for (int i = 0; i < 3; ++i) tidal[i] = b.mu / std::pow(b.distance, 3) * (3.0 * ru * u[i] - r[i]);
    Vector3 diff;
    for (int i = 0; i < 3; ++i) diff[i] = b.computed[i] - tidal[i];
    // The second-order terms are about 1.5 |r| / R of the tidal term.
    EXPECT_LT(norm(diff), 2.0 * norm(r) / b.distance * norm(tidal)) << b.name;
  }
}

TEST(ThirdBodyAcceleration, EachBodyFollowsOnlyItsOwnSwitch) {
  RunSettings s = baseSettings();
  const StateVector x{7000.0, 1000.0, -500.0, 0.0, 7.5, 0.0};
  struct Case {
    bool moon, sun;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    s.moonGravityEnabled = c.moon;
    s.sunGravityEnabled = c.sun;
    ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
    thirdBodyAcceleration(model, 0.0, x);
    EXPECT_EQ(norm(model.moonAccel) > 0.0, c.moon);
    EXPECT_EQ(norm(model.sunAccel) > 0.0, c.sun);
  }
}

// Spacecraft at distance r (km) from the geocentre at angle theta from the
// Sun direction, in the plane of the Sun direction and the z axis.
StateVector atSunAngle(const Vector3& sunUnit, double r, double theta) {
  const Vector3 z{0.0, 0.0, 1.0};
  const Vector3 side = unitVector(crossProduct(crossProduct(sunUnit, z), sunUnit));
  StateVector x{};
  for (int i = 0; i < 3; ++i) x[i] = r * (std::cos(theta) * sunUnit[i] + std::sin(theta) * side[i]);
  return x;
}

TEST(SrpAcceleration, FullPressureInSunlightAndNoneInUmbraOrPenumbra) {
  const RunSettings s = baseSettings();
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  const double t = 43200.0;
  const SunEphemeris sun = sunPosition(t, jd0);
  const double full = 1e-6 * 0.0044 * s.srpCoefficient * s.srpArea / s.spacecraftMass *
                      std::pow(astronomicalUnit / sun.distance, 2);
  // Geostationary radius: the Earth (with 90 km of atmosphere) subtends
  // asin(6468.1 / 42164) = 8.8 deg, the penumbra another 0.27 deg beyond it.
  // (Exactly on the sunward axis the shadow coordinate is 0 as on the
  // anti-Sun axis and counts as umbra; off the line the day side is lit.)
  const double geo = 42164.0;
  struct Case {
    const char* where;
    double thetaDegrees;
    bool lit;
  };
  const Case cases[] = {
      {"near the Sun line", 1.0, true},    {"sunlit side", 60.0, true},
      {"terminator", 90.0, true},          {"night side, outside the shadow", 160.0, true},
      {"penumbra", 180.0 - 8.95, false},   {"umbra edge", 180.0 - 8.5, false},
      {"anti-Sun axis", 180.0, false},
  };
  for (const Case& c : cases) {
    model.srpAccel = {1.0, 1.0, 1.0};
    const StateVector x = atSunAngle(sun.unitVector, geo, c.thetaDegrees * degreesToRadians);
    srpAcceleration(model, t, x);
    if (c.lit) {
      // Scaled with the inverse square of the spacecraft's own Sun distance.
      Vector3 d;
      for (int i = 0; i < 3; ++i) d[i] = x[i] - sun.position[i];
      EXPECT_NEAR(norm(model.srpAccel) / (full * std::pow(sun.distance / norm(d), 2)), 1.0, 1e-12) << c.where;
      // Directed away from the Sun.
      EXPECT_LT(dotProduct(model.srpAccel, sun.unitVector), 0.0) << c.where;
    } else {
      EXPECT_EQ(norm(model.srpAccel), 0.0) << c.where;
    }
  }
}

// The shadow test as the cone angles give it: arcsines of the Earth's and the
// cones' sines, the edges the sines of their sums.
bool shadowedByAngles(const Vector3& r, const SunEphemeris& sun, double earthRadius) {
  const double rr = norm(r);
  const Vector3 u = {r[0] / rr, r[1] / rr, r[2] / rr};
  const double sc = -sgn(dotProduct(u, sun.unitVector)) * norm(crossProduct(u, sun.unitVector));
  const double earth = arcsin((earthRadius + 90.0) / rr);
  const double sU = std::sin(earth - arcsin(689621.8636167669 / sun.distance));
  const double sP = std::sin(earth + arcsin(702378.2939568148 / sun.distance));
  return (sc <= sP && sc > sU) || (sc <= sU && sc >= 0.0);
}

TEST(SrpAcceleration, ShadowFromTheSinesIsTheShadowOfTheAnglesUpToTheEdges) {
  // Positions from just above the atmosphere (and inside it) to twice the
  // Moon's distance, on both sides of the Earth; then the edges themselves:
  // the angle from the anti-Sun axis where the shadow coordinate meets each
  // edge, and angles a few units of the last place to 1e-6 rad from it.
  const double earthRadius = 6378.14;
  long disagreements = 0, cases = 0;
  std::uint64_t seed = 12345;
  const auto uniform = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) * 0x1p-53;
  };
  for (int k = 0; k < 200; ++k) {
    const SunEphemeris sun = sunPosition(86400.0 * 3650.0 * uniform(), jd0);
    for (int j = 0; j < 200; ++j) {
      const double r = j % 10 == 0 ? earthRadius + 80.0 + 20.0 * uniform()
                                   : earthRadius + 90.0 + std::pow(10.0, 6.0 * uniform()) * 0.77;
      const StateVector x = atSunAngle(sun.unitVector, r, 2.0 * pi * uniform());
      const Vector3 p{x[0], x[1], x[2]};
      ++cases;
      if (inEarthShadow(p, sun, earthRadius) != shadowedByAngles(p, sun, earthRadius)) ++disagreements;
    }
    for (double r : {earthRadius + 90.0 + 1e-9, earthRadius + 200.0, earthRadius + 400.0, 42164.0, 384400.0}) {
      const double earth = arcsin((earthRadius + 90.0) / r);
      for (double cone : {-arcsin(689621.8636167669 / sun.distance), arcsin(702378.2939568148 / sun.distance)}) {
        // sc = sin(theta') for theta' the angle from the anti-Sun axis.
        const double edge = pi - std::asin(std::sin(earth + cone));
        for (double offset : {0.0, 1e-16, -1e-16, 4e-16, -4e-16, 1e-12, -1e-12, 1e-10, -1e-10, 1e-9, -1e-9, 3e-9,
                              -3e-9, 1e-6, -1e-6}) {
          const StateVector x = atSunAngle(sun.unitVector, r, edge + offset);
          const Vector3 p{x[0], x[1], x[2]};
          ++cases;
          if (inEarthShadow(p, sun, earthRadius) != shadowedByAngles(p, sun, earthRadius)) ++disagreements;
        }
      }
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << cases;
  // The Sun line itself and the geocentre: the exact rules (a coordinate of
  // zero counts as umbra, a position of no length as none).
  const SunEphemeris sun = sunPosition(0.0, jd0);
  for (double side : {1.0, -1.0}) {
    const Vector3 p{side * 7000.0 * sun.unitVector[0], side * 7000.0 * sun.unitVector[1],
                    side * 7000.0 * sun.unitVector[2]};
    EXPECT_EQ(inEarthShadow(p, sun, earthRadius), shadowedByAngles(p, sun, earthRadius));
  }
  EXPECT_EQ(inEarthShadow({0.0, 0.0, 0.0}, sun, earthRadius), shadowedByAngles({0.0, 0.0, 0.0}, sun, earthRadius));
}

TEST(SrpAcceleration, MagnitudeAtOneAstronomicalUnit) {
  const RunSettings s = baseSettings();
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  const SunEphemeris sun = sunPosition(0.0, jd0);
  // Off the Earth-Sun line, exactly 1 AU from the Sun, on the sunlit side.
  const Vector3 z{0.0, 0.0, 1.0};
  const Vector3 side = unitVector(crossProduct(sun.unitVector, z));
  StateVector x{};
  for (int i = 0; i < 3; ++i) x[i] = sun.position[i] + astronomicalUnit * side[i];
  srpAcceleration(model, 0.0, x);
  EXPECT_NEAR(norm(model.srpAccel) / (1e-6 * 0.0044 * s.srpCoefficient * s.srpArea / s.spacecraftMass), 1.0,
              1e-12);
}

TEST(Derivatives, EvaluatesEachEnabledTermAndJacchiaDragOnlyOncePerStep) {
  RunSettings s = baseSettings();
  s.dragEnabled = s.srpEnabled = s.sunGravityEnabled = s.moonGravityEnabled = true;
  s.atmosphereModel = AtmosphereModel::us1976;
  const AtmosphereTable table = uniformTable();
  const StateVector x{6778.0, 200.0, -100.0, 0.1, 7.6, 1.0};
  const double t = 1000.0;

  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96(), &table);
  const StateVector xDot = derivatives(model, t, x);
  ForceModel separate = makeForceModel(testing::egm96ForceModels(s), testing::egm96(), &table);
  dragAcceleration(separate, t, x);
  srpAcceleration(separate, t, x);
  thirdBodyAcceleration(separate, t, x);
  EXPECT_EQ(model.dragAccel, separate.dragAccel);
  EXPECT_EQ(model.srpAccel, separate.srpAccel);
  EXPECT_EQ(model.moonAccel, separate.moonAccel);
  EXPECT_EQ(model.sunAccel, separate.sunAccel);
  EXPECT_EQ(model.atmosphericDensity, 1000.0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(xDot[3 + i], model.geopotentialAccel[i] + model.dragAccel[i] + model.srpAccel[i] +
                               model.moonAccel[i] + model.sunAccel[i]);

  // Jacchia drag is not a stage computation: the derivative leaves it alone,
  // and an integration over an empty interval still evaluates it once.
  s.atmosphereModel = AtmosphereModel::jacchia1970;
  ForceModel jacchia = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  const Vector3 sentinel{1.0, 2.0, 3.0};
  jacchia.dragAccel = sentinel;
  derivatives(jacchia, t, x);
  EXPECT_EQ(jacchia.dragAccel, sentinel);
  double tt = t;
  StateVector xx = x;
  integrate(jacchia, integratorSettingsOf(s), IntegratorHooks{}, tt, t, xx);
  ForceModel once = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  dragAcceleration(once, t, x);
  EXPECT_EQ(jacchia.dragAccel, once.dragAccel);
  EXPECT_GT(jacchia.atmosphericDensity, 0.0);

  // Any other model number gives no drag at all.
  s.atmosphereModel = atmosphereModelOf(3);
  ForceModel none = makeForceModel(testing::egm96ForceModels(s), testing::egm96());
  double t3 = t;
  StateVector x3 = x;
  integrate(none, integratorSettingsOf(s), IntegratorHooks{}, t3, t + 60.0, x3);
  EXPECT_EQ(norm(none.dragAccel), 0.0);
}

TEST(Derivatives, TermsSwitchedOffForTheNextRunLeaveNothingBehind) {
  RunSettings s = baseSettings();
  s.dragEnabled = s.srpEnabled = s.sunGravityEnabled = s.moonGravityEnabled = true;
  s.atmosphereModel = AtmosphereModel::us1976;
  const AtmosphereTable table = uniformTable();
  ForceModel model = makeForceModel(testing::egm96ForceModels(s), testing::egm96(), &table);
  const StateVector x{6778.0, 200.0, -100.0, 0.1, 7.6, 1.0};
  derivatives(model, 0.0, x);
  EXPECT_GT(norm(model.dragAccel), 0.0);

  RunSettings off = s;
  off.dragEnabled = off.srpEnabled = off.sunGravityEnabled = off.moonGravityEnabled = false;
  model.setup = testing::egm96ForceModels(off);
  clearAccelerations(model);
  const StateVector xDot = derivatives(model, 0.0, x);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(xDot[3 + i], model.geopotentialAccel[i]);
}

}  // namespace
}  // namespace tavo
