// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Ephemeris.hpp"
#include "events/EventTestOrbits.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SunMoonGeometry.hpp"
#include "mission/MissionSetup.hpp"

using namespace tavo;
using namespace tavo::testing;

namespace {

constexpr double req = 6378.1363;
constexpr double shadowRadius = 1.02 * req;

SunEphemeris sunAlongX(double distance) { return {distance, {distance, 0.0, 0.0}, {1.0, 0.0, 0.0}}; }

}  // namespace

TEST(EarthShadow, DeepestShadowOppositeTheSunAndFullLightOnTheSunSide) {
  const SunEphemeris sun = sunAlongX(149600000.0);
  struct Case { Vector3 r; double phase; double gPlusPenumbra; };
  const Case cases[] = {
      {{-7000.0, 0.0, 0.0}, pi, 0.0},   // anti-Sun: the event function is -penumbraAngle
      {{7000.0, 0.0, 0.0}, 0.0, pi},    // Sun side: pi - penumbraAngle
      {{0.0, 7000.0, 0.0}, halfPi, halfPi},
  };
  for (const auto& c : cases) {
    ShadowGeometry geo;
    const double g = earthShadowGeometry(c.r, sun, req, geo);
    EXPECT_NEAR(geo.phaseAngle, c.phase, 1e-12) << c.r[0];
    EXPECT_NEAR(g + geo.penumbraAngle, c.gPlusPenumbra, 1e-12) << c.r[0];
    EXPECT_GT(geo.penumbraAngle, geo.umbraAngle);
  }
}

TEST(EarthShadow, ConeHalfWidthsAtRsOverRmagPointNine) {
  ShadowGeometry geo;
  earthShadowGeometry({-shadowRadius / 0.9, 0.0, 0.0}, sunAlongX(149600000.0), req, geo);
  // The values are given to a thousandth of a degree.
  EXPECT_NEAR(geo.penumbraAngle * radiansToDegrees, 64.427, 5e-4);
  EXPECT_NEAR(geo.umbraAngle * radiansToDegrees, 63.894, 5e-4);
  EXPECT_NEAR((geo.penumbraAngle - std::asin(0.9)) * radiansToDegrees, 0.269, 5e-4);
}

TEST(SunOrbitPlane, SignedAngleFromTheOrbitNormal) {
  const double deg = degreesToRadians;
  struct Case { Vector3 sun; double i, raan, expected; };
  const Case cases[] = {
      {{1, 0, 0}, 90 * deg, 0.0, 0.0},         // polar plane through the Sun
      {{0, -1, 0}, 90 * deg, 0.0, halfPi},     // normal (0, -1, 0) points to the Sun
      {{1, 0, 0}, 90 * deg, 90 * deg, halfPi}, // normal (1, 0, 0)
      {{0, 1, 0}, 90 * deg, 0.0, -halfPi},     // Sun behind the plane
      {{std::cos(23.44 * deg), 0, std::sin(23.44 * deg)}, 0.0, 0.0, 23.44 * deg},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(sunOrbitPlaneAngle(c.sun, c.i, c.raan), c.expected, 1e-12) << c.i << " " << c.raan;
}

TEST(MoonShadow, AxisPointsAndUmbraApex) {
  const Vector3 sun{149600000.0, 0.0, 0.0};
  const Vector3 moon{0.0, 384400.0, 0.0};
  const Vector3 sigma{sun[0] - moon[0], sun[1] - moon[1], sun[2] - moon[2]};
  const double dSigma = vectorNorm(sigma);
  const Vector3 antiSun{-sigma[0] / dSigma, -sigma[1] / dSigma, -sigma[2] / dSigma};
  auto behindMoon = [&](double d) {
    return Vector3{moon[0] + d * antiSun[0], moon[1] + d * antiSun[1], moon[2] + d * antiSun[2]};
  };
  const double apex = 1738.0 * dSigma / 694262.0;

  ShadowGeometry geo;
  double g = moonShadowGeometry(behindMoon(200000.0), sun, moon, geo);
  EXPECT_NEAR(geo.phaseAngle, 0.0, 1e-6);
  EXPECT_NEAR(g, -geo.penumbraAngle, 1e-6);
  EXPECT_NEAR(geo.penumbraAngle, std::asin(1738.0 / 200000.0) + std::asin(697738.0 / dSigma), 1e-12);

  moonShadowGeometry(behindMoon(apex), sun, moon, geo);
  EXPECT_NEAR(geo.umbraAngle, 0.0, 1e-9);

  g = moonShadowGeometry(behindMoon(-200000.0), sun, moon, geo);  // between Moon and Sun
  EXPECT_NEAR(geo.phaseAngle, pi, 1e-6);
  EXPECT_GT(g, 3.0);
}

// The Moon's penumbra as the set of points from which the Moon's disc overlaps
// the Sun's disc: the boundary found that way must match the sign change of
// the event function at every distance behind the Moon.
TEST(MoonShadow, PenumbraEdgeMatchesApparentDiscOverlap) {
  const Vector3 sun{149600000.0, 0.0, 0.0};
  const Vector3 moon{0.0, 0.0, 0.0};
  for (double behind : {50000.0, 374000.0, 1000000.0}) {
    auto point = [&](double offset) { return Vector3{-behind, offset, 0.0}; };
    auto eventFunction = [&](double offset) {
      ShadowGeometry geo;
      return moonShadowGeometry(point(offset), sun, moon, geo);
    };
    auto discOverlap = [&](double offset) {
      const Vector3 p = point(offset);
      const Vector3 toMoon{moon[0] - p[0], moon[1] - p[1], moon[2] - p[2]};
      const Vector3 toSun{sun[0] - p[0], sun[1] - p[1], sun[2] - p[2]};
      const double separation = std::acos(dotProduct(unitVector(toMoon), unitVector(toSun)));
      return separation - std::asin(1738.0 / vectorNorm(toMoon)) - std::asin(696000.0 / vectorNorm(toSun));
    };
    const double edge = bisectRoot(eventFunction, 0.0, 20000.0, 1e-6);
    const double exactEdge = bisectRoot(discOverlap, 0.0, 20000.0, 1e-6);
    // Small-angle forms of the same cone: they agree to second order in the
    // cone angles, far better than 0.1 %.
    EXPECT_NEAR(edge, exactEdge, 1e-3 * exactEdge) << behind;
  }
}

TEST(ShadowGeometryAtTime, EventCodeElevenIsTheEarthAndEveryOtherCodeTheMoon) {
  const RunSettings settings = eventTestSettings();
  const double t = 43200.0;
  const SunEphemeris sun = sunPosition(t, earthModelOf(settings, 0.0).julianDate0);
  const MoonEphemeris moon = moonPosition(t, earthModelOf(settings, 0.0).julianDate0, settings.earthRadius);
  const StateVector state{-7000.0 * sun.unitVector[0], -7000.0 * sun.unitVector[1],
                          -7000.0 * sun.unitVector[2], 0.0, 7.5, 0.0};
  OrbitalElements elements;
  elements.inclination() = 1.2;
  elements.raan() = 0.3;
  const double planeAngle = sunOrbitPlaneAngle(sun.unitVector, 1.2, 0.3);

  ShadowGeometry earth, expectedEarth;
  const double gEarth = shadowGeometry(t, state, elements, EventCode::earthShadow, earthModelOf(settings, 0.0), earth);
  EXPECT_EQ(gEarth, earthShadowGeometry(positionOf(state), sun, settings.earthRadius, expectedEarth));
  EXPECT_NEAR(earth.phaseAngle, pi, 1e-7);
  EXPECT_EQ(earth.penumbraAngle, expectedEarth.penumbraAngle);
  EXPECT_EQ(earth.sunOrbitPlaneAngle, planeAngle);

  for (EventCode code : {EventCode::moonShadow, EventCode::trueAnomaly, EventCode::siteElevation, eventCodeOf(0)}) {
    ShadowGeometry geo, expected;
    const double g = shadowGeometry(t, state, elements, code, earthModelOf(settings, 0.0), geo);
    EXPECT_EQ(g, moonShadowGeometry(positionOf(state), sun.position, moon.position, expected)) << static_cast<int>(code);
    EXPECT_EQ(geo.phaseAngle, expected.phaseAngle) << static_cast<int>(code);
    EXPECT_EQ(geo.umbraAngle, expected.umbraAngle) << static_cast<int>(code);
    EXPECT_EQ(geo.sunOrbitPlaneAngle, planeAngle) << static_cast<int>(code);
  }
}

// A run hands its force model's memo to the geometry: each call, the first
// at a time and those that find the bodies kept, gives the geometry of the
// series to the bit (the tables of event runs depend on it).
TEST(ShadowGeometryAtTime, TheEphemerisMemoGivesTheGeometryOfTheSeries) {
  const RunSettings settings = eventTestSettings();
  const EarthModel earth = earthModelOf(settings, 0.0);
  const StateVector state{-5200.0, 3100.0, 3900.0, -4.1, -5.3, 2.9};
  OrbitalElements elements;
  elements.inclination() = 0.9;
  elements.raan() = 2.1;
  EphemerisMemo memo;
  for (double t : {43200.0, 43260.0, 43200.0, 43230.0, 43260.0}) {
    for (EventCode code : {EventCode::earthShadow, EventCode::moonShadow, EventCode::moonLimb, EventCode::sunLimb}) {
      SCOPED_TRACE(::testing::Message() << "t " << t << " code " << static_cast<int>(code));
      ShadowGeometry shadow, shadowPlain;
      EXPECT_EQ(shadowGeometry(t, state, elements, code, earth, shadow, &memo),
                shadowGeometry(t, state, elements, code, earth, shadowPlain));
      EXPECT_EQ(shadow.penumbraAngle, shadowPlain.penumbraAngle);
      EXPECT_EQ(shadow.umbraAngle, shadowPlain.umbraAngle);
      EXPECT_EQ(shadow.sunOrbitPlaneAngle, shadowPlain.sunOrbitPlaneAngle);
      EXPECT_EQ(shadow.phaseAngle, shadowPlain.phaseAngle);
      SunMoonGeometry sensor, sensorPlain;
      EXPECT_EQ(sunMoonGeometry(t, state, code, earth, sensor, &memo),
                sunMoonGeometry(t, state, code, earth, sensorPlain));
      EXPECT_EQ(sensor.yaw, sensorPlain.yaw);
      EXPECT_EQ(sensor.pitch, sensorPlain.pitch);
      EXPECT_EQ(sensor.semidiameter, sensorPlain.semidiameter);
      EXPECT_EQ(sensor.distance, sensorPlain.distance);
    }
  }
}

// Along a circular LEO, the shadow entrances and exits (1-s scan of the event
// function) must coincide with the times at which the Earth's disc, seen from
// the spacecraft, starts and stops overlapping the Sun's disc; the umbra
// likewise with full cover. The two forms differ by the parallax of the Sun
// (|r| / ds, about 5e-5 rad), a fraction of a second at orbital rates.
TEST(EarthShadowAlongOrbit, EntranceAndExitTimesMatchApparentDiscOverlap) {
  const RunSettings settings = eventTestSettings();
  const CircularOrbit orbit{req + 700.0, 51.6 * degreesToRadians, 1.0, 0.0};
  struct Functions { double model, disc; };
  auto evaluate = [&](double t, bool umbra) {
    const StateVector x = orbit.stateAt(t);
    const Vector3 r = positionOf(x);
    const SunEphemeris sun = sunPosition(t, earthModelOf(settings, 0.0).julianDate0);
    ShadowGeometry geo;
    const double g = earthShadowGeometry(r, sun, req, geo);
    const double antiSunAngle = g + geo.penumbraAngle;
    const Vector3 toSun{sun.position[0] - r[0], sun.position[1] - r[1], sun.position[2] - r[2]};
    const double separation = std::acos(dotProduct(unitVector({-r[0], -r[1], -r[2]}), unitVector(toSun)));
    const double earthDisc = std::asin(shadowRadius / vectorNorm(r));
    const double sunDisc = std::asin(696000.0 / vectorNorm(toSun));
    return umbra ? Functions{antiSunAngle - geo.umbraAngle, separation - (earthDisc - sunDisc)}
                 : Functions{g, separation - (earthDisc + sunDisc)};
  };
  const double span = 3.0 * 2.0 * pi / orbit.meanMotion();
  for (bool umbra : {false, true}) {
    const auto scanned = findSignChanges([&](double t) { return evaluate(t, umbra).model; }, 0.0, span, 1.0, 1.0);
    const auto exact = findSignChanges([&](double t) { return evaluate(t, umbra).disc; }, 0.0, span, 60.0, 1e-4);
    ASSERT_EQ(scanned.size(), exact.size()) << umbra;
    ASSERT_GE(scanned.size(), 5u);
    for (std::size_t k = 0; k < exact.size(); ++k) {
      EXPECT_NEAR(scanned[k].time, exact[k].time, 1.0) << umbra << " " << k;
      EXPECT_EQ(scanned[k].rising, exact[k].rising);
      if (k > 0) {
        EXPECT_NE(scanned[k].rising, scanned[k - 1].rising);
      }
    }
  }
}
