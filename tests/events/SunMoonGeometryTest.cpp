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
// Checks the pointing angles and the limb sensor value of a distant body seen from a satellite,
// first for hand-placed bodies with known answers, then for the Sun and Moon of the ephemeris.
// bodySensorGeometry returns the sensor value and fills the geometry passed to it; sunMoonGeometry
// picks the body from the event code and must give the same numbers. The last test follows the
// Sun's sensor along an orbit and holds its zeros against those of the Earth's shadow.
constexpr double req = 6378.1363;
}

TEST(SunMoonGeometry, BodyAboveBelowAheadAndAcrossTheOrbitPlane) {
  // r along x, v along y: radial x, orbit normal z, along-track y.
  const StateVector state{7000.0, 0.0, 0.0, 0.0, 7.5, 0.0};
  const double far = 1.0e8;
  // Angle at the satellite between the Earth's centre and the limb of a sphere of 1.02 Req:
  // asin(6505.7 / 7000), about 68.3 degrees.
  const double gamma = std::asin(1.02 * req / 7000.0);
  struct Case { const char* name; Vector3 body; double yaw, pitch; };
  // The bodies share the satellite's x, so the line of sight has no radial part and the pitch is
  // zero. Yaw grows from along-track through -h and stays positive: toward h it is 270 degrees,
  // not -90.
  const Case cases[] = {
      {"ahead", {7000.0, far, 0.0}, 0.0, 0.0},
      {"toward -h", {7000.0, 0.0, -far}, halfPi, 0.0},
      {"behind", {7000.0, -far, 0.0}, pi, 0.0},
      {"toward h", {7000.0, 0.0, far}, 3.0 * halfPi, 0.0},
  };
  for (const auto& c : cases) {
    SunMoonGeometry geo;
    const double g = bodySensorGeometry(state, c.body, sunSemidiameterRadius, req, geo);
    EXPECT_NEAR(geo.yaw, c.yaw, 1e-12) << c.name;
    EXPECT_NEAR(geo.pitch, c.pitch, 1e-12) << c.name;
    EXPECT_NEAR(geo.distance, far, 1e-6) << c.name;
    // The sensor is pitch + 90 degrees - semidiameter - gamma. At zero pitch that leaves about
    // 21.7 degrees less the semidiameter, positive because the body stands above the limb.
    EXPECT_NEAR(g, halfPi - geo.semidiameter - gamma, 1e-12) << c.name;
  }

  // Straight up or down the line of sight has no horizontal part, so yaw has no defined value and
  // is left unchecked.
  SunMoonGeometry above, below;
  const double gAbove = bodySensorGeometry(state, {7000.0 + far, 0.0, 0.0}, sunSemidiameterRadius, req, above);
  EXPECT_NEAR(above.pitch, halfPi, 1e-12);
  EXPECT_NEAR(gAbove, pi - above.semidiameter - gamma, 1e-12);
  const double gBelow = bodySensorGeometry(state, {7000.0 - far, 0.0, 0.0}, sunSemidiameterRadius, req, below);
  EXPECT_NEAR(below.pitch, -halfPi, 1e-12);
  EXPECT_NEAR(gBelow, -below.semidiameter - gamma, 1e-12);
}

TEST(SunMoonGeometry, SunSemidiameterIsAQuarterOfItsAngularDiameter) {
  const StateVector state{7000.0, 0.0, 0.0, 0.0, 7.5, 0.0};
  SunMoonGeometry geo;
  bodySensorGeometry(state, {7000.0 + 149600000.0, 0.0, 0.0}, sunSemidiameterRadius, req, geo);
  // Four times 0.13328 is 0.533 degrees, the Sun's full angular diameter at this distance.
  EXPECT_NEAR(geo.semidiameter * radiansToDegrees, 0.13328, 1e-5);
}

TEST(SunMoonGeometryAtTime, EventCodeFourteenIsTheMoonAndEveryOtherCodeTheSun) {
  const RunSettings s = eventTestSettings();
  const double t = 30000.0;
  const StateVector state{7000.0, 100.0, -300.0, 0.1, 7.4, 1.0};
  const MoonEphemeris moon = moonPosition(t, earthModelOf(s, 0.0).julianDate0, s.earthRadius);
  const SunEphemeris sun = sunPosition(t, earthModelOf(s, 0.0).julianDate0);

  SunMoonGeometry geo, expected;
  double g = sunMoonGeometry(t, state, EventCode::moonLimb, earthModelOf(s, 0.0), geo);
  // This call also fills expected, so it has to come before the comparisons that read it.
  EXPECT_EQ(g, bodySensorGeometry(state, moon.position, moonSemidiameterRadius, s.earthRadius, expected));
  EXPECT_EQ(geo.distance, expected.distance);
  EXPECT_GT(geo.distance, 350000.0);
  EXPECT_LT(geo.distance, 410000.0);
  // 869 km is half the Moon's radius of 1738 km, the same quarter of a diameter as for the Sun.
  EXPECT_EQ(geo.semidiameter, arcsin(869.0 / geo.distance));

  for (EventCode code : {EventCode::sunLimb, EventCode::earthShadow, eventCodeOf(0)}) {
    g = sunMoonGeometry(t, state, code, earthModelOf(s, 0.0), geo);
    EXPECT_EQ(g, bodySensorGeometry(state, sun.position, sunSemidiameterRadius, s.earthRadius, expected)) << static_cast<int>(code);
    EXPECT_EQ(geo.yaw, expected.yaw) << static_cast<int>(code);
    EXPECT_EQ(geo.pitch, expected.pitch) << static_cast<int>(code);
    // The Moon is hundreds of times nearer, so this bound fails if a code picks the wrong body.
    EXPECT_GT(geo.distance, 1.46e8) << static_cast<int>(code);
  }
}

// The Sun sets over the limb when its disc centre is a quarter of a diameter
// beyond it, so along an orbit every Sun set falls between the penumbra
// entrance and the umbra entrance, and every Sun rise between the umbra exit
// and the penumbra exit (limb and shadow both use 1.02 Req).
TEST(SunLimbAlongOrbit, RiseAndSetLieBetweenPenumbraAndUmbraCrossings) {
  const RunSettings s = eventTestSettings();
  const CircularOrbit orbit{req + 700.0, 98.2 * degreesToRadians, 5.0, 0.0, s.mu};
  auto sensor = [&](double t) {
    SunMoonGeometry geo;
    return sunMoonGeometry(t, orbit.stateAt(t), EventCode::sunLimb, earthModelOf(s, 0.0), geo);
  };
  auto shadow = [&](double t, bool umbra) {
    ShadowGeometry geo;
    const double g = earthShadowGeometry(positionOf(orbit.stateAt(t)), sunPosition(t, earthModelOf(s, 0.0).julianDate0),
                                         s.earthRadius, geo);
    // Adding the penumbra angle back and taking the umbra angle off moves the zero from the edge
    // of the penumbra to that of the umbra.
    return umbra ? g + geo.penumbraAngle - geo.umbraAngle : g;
  };
  // Three revolutions, about 17800 s, with one set and one rise in each.
  const double span = 3.0 * 2.0 * pi / orbit.meanMotion();
  const auto limb = findSignChanges(sensor, 0.0, span, 30.0, 1e-4);
  const auto penumbra = findSignChanges([&](double t) { return shadow(t, false); }, 0.0, span, 30.0, 1e-4);
  const auto umbra = findSignChanges([&](double t) { return shadow(t, true); }, 0.0, span, 30.0, 1e-4);
  ASSERT_GE(limb.size(), 5u);
  // The loop pairs crossings by index. A span that began or ended between a penumbra and an umbra
  // crossing could leave the lists unequal.
  ASSERT_EQ(limb.size(), penumbra.size());
  ASSERT_EQ(limb.size(), umbra.size());
  for (std::size_t k = 0; k < limb.size(); ++k) {
    EXPECT_EQ(limb[k].rising, penumbra[k].rising) << k;
    // The penumbra crossing comes first at a set and the umbra crossing first at a rise, so the
    // bounds are sorted.
    const double lo = std::min(penumbra[k].time, umbra[k].time);
    const double hi = std::max(penumbra[k].time, umbra[k].time);
    EXPECT_GT(limb[k].time, lo) << k;
    EXPECT_LT(limb[k].time, hi) << k;
  }
}
