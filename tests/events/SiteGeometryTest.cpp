// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/SiderealTime.hpp"
#include "events/EventTestOrbits.hpp"
#include "events/SiteGeometry.hpp"
#include "mission/MissionSetup.hpp"

using namespace tavo;
using namespace tavo::testing;

namespace {

RunSettings siteSettings(double latitudeDeg, double longitudeDeg, double altitudeMetres) {
  RunSettings s = eventTestSettings();
  s.siteLatitude = latitudeDeg;
  s.siteLongitude = longitudeDeg;
  s.siteAltitude = altitudeMetres;
  return s;
}

// The site of the settings' mission at the local sidereal angle theta (rad).
SiteInertialState siteAt(double theta, const RunSettings& s) {
  return siteInertialState(theta, earthModelOf(s, 0.0), groundSiteOf(s));
}

Vector3 plus(const Vector3& a, double k, const Vector3& b) {
  return {a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]};
}

// The site's geodetic vertical at local sidereal angle theta.
Vector3 upAt(double latitude, double theta) {
  return {std::cos(latitude) * std::cos(theta), std::cos(latitude) * std::sin(theta), std::sin(latitude)};
}

// Topocentric azimuth, elevation and range computed the other way round: the
// spacecraft rotated into the Earth-fixed frame and the site from the usual
// geodetic-to-Cartesian formula with the prime-vertical radius.
SiteGeometry earthFixedReference(double t, const StateVector& x, const RunSettings& s) {
  const double theta = earthRotationRate * t + earthModelOf(s, 0.0).gst0;
  const Vector3 rf{std::cos(theta) * x[0] + std::sin(theta) * x[1],
                   -std::sin(theta) * x[0] + std::cos(theta) * x[1], x[2]};
  const double e2 = 2.0 * earthModelOf(s, 0.0).flattening - earthModelOf(s, 0.0).flattening * earthModelOf(s, 0.0).flattening;
  const double phi = groundSiteOf(s).latitude, lam = groundSiteOf(s).longitude, h = s.siteAltitude / 1000.0;
  const double n = s.earthRadius / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
  const Vector3 site{(n + h) * std::cos(phi) * std::cos(lam), (n + h) * std::cos(phi) * std::sin(lam),
                     (n * (1.0 - e2) + h) * std::sin(phi)};
  const Vector3 rho{rf[0] - site[0], rf[1] - site[1], rf[2] - site[2]};
  const Vector3 east{-std::sin(lam), std::cos(lam), 0.0};
  const Vector3 north{-std::sin(phi) * std::cos(lam), -std::sin(phi) * std::sin(lam), std::cos(phi)};
  const Vector3 up{std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)};
  SiteGeometry g;
  g.range = vectorNorm(rho);
  g.elevation = std::asin(dotProduct(up, rho) / g.range);
  g.azimuth = std::atan2(dotProduct(east, rho), dotProduct(north, rho));
  if (g.azimuth < 0.0) g.azimuth += 2.0 * M_PI;
  return g;
}

}  // namespace

TEST(SiteInertialState, LiesOnTheEllipsoidWithTheGeodeticNormalAsVertical) {
  const RunSettings base = siteSettings(0.0, 0.0, 0.0);
  const double a = base.earthRadius, b = (1.0 - earthModelOf(base, 0.0).flattening) * base.earthRadius;

  const SiteInertialState equator = siteInertialState(0.7, earthModelOf(base, 0.0), groundSiteOf(base));
  EXPECT_NEAR(vectorNorm(equator.position), a, 1e-9);

  const SiteInertialState pole = siteAt(0.7, siteSettings(90.0, 0.0, 0.0));
  EXPECT_NEAR(pole.position[0], 0.0, 1e-9);
  EXPECT_NEAR(pole.position[1], 0.0, 1e-9);
  EXPECT_NEAR(pole.position[2], b, 1e-9);

  for (double lat : {-60.0, 12.5, 45.0, 80.0}) {
    const double theta = 2.1;
    const RunSettings s = siteSettings(lat, 0.0, 0.0);
    const Vector3 r = siteInertialState(theta, earthModelOf(s, 0.0), groundSiteOf(s)).position;
    EXPECT_NEAR((r[0] * r[0] + r[1] * r[1]) / (a * a) + r[2] * r[2] / (b * b), 1.0, 1e-13) << lat;
    // The ellipsoid's outward normal at r is the geodetic vertical.
    const Vector3 normal = unitVector({r[0] / (a * a), r[1] / (a * a), r[2] / (b * b)});
    const Vector3 up = upAt(groundSiteOf(s).latitude, theta);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], up[k], 1e-12) << lat;
    // 1500 m of altitude moves the site 1.5 km along that vertical.
    const Vector3 high = siteAt(theta, siteSettings(lat, 0.0, 1500.0)).position;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(high[k] - r[k], 1.5 * up[k], 1e-9) << lat;
  }

  // The site moves with the Earth's rotation only: V = omega z x R.
  const SiteInertialState s = siteAt(2.1, siteSettings(45.0, 0.0, 0.0));
  EXPECT_DOUBLE_EQ(s.velocity[0], -earthRotationRate * s.position[1]);
  EXPECT_DOUBLE_EQ(s.velocity[1], earthRotationRate * s.position[0]);
  EXPECT_EQ(s.velocity[2], 0.0);
}

TEST(SiteGeometry, CompassPointsOnTheHorizonAndTheZenith) {
  const RunSettings s = siteSettings(40.0, -75.0, 120.0);
  const double t = 0.0;  // local sidereal angle gst0 + longitude
  const double theta = mod2pi(earthModelOf(s, 0.0).gst0 + groundSiteOf(s).longitude);
  const Vector3 site = siteInertialState(theta, earthModelOf(s, 0.0), groundSiteOf(s)).position;
  const Vector3 up = upAt(groundSiteOf(s).latitude, theta);
  const Vector3 east{-std::sin(theta), std::cos(theta), 0.0};
  const Vector3 north = crossProduct(up, east);
  const Vector3 south{-north[0], -north[1], -north[2]}, west{-east[0], -east[1], -east[2]};
  struct Case { const char* name; Vector3 direction; double azimuth; };
  const Case cases[] = {{"north", north, 0.0}, {"east", east, halfPi}, {"south", south, pi},
                        {"west", west, 3.0 * halfPi}};
  for (const auto& c : cases) {
    SiteGeometry geo;
    siteGeometry(t, makeState(plus(site, 1500.0, c.direction), {0, 0, 0}), earthModelOf(s, 0.0), groundSiteOf(s), geo);
    EXPECT_NEAR(geo.azimuth, c.azimuth, 1e-12) << c.name;
    EXPECT_NEAR(geo.elevation, 0.0, 1e-12) << c.name;
    EXPECT_NEAR(geo.range, 1500.0, 1e-9) << c.name;
  }

  SiteGeometry zenith;
  siteGeometry(t, makeState(plus(site, 800.0, up), {0, 0, 0}), earthModelOf(s, 0.0), groundSiteOf(s), zenith);
  // arcsin near 1 turns a rounding of 1e-16 in the sine into 1.5e-8 rad.
  EXPECT_NEAR(zenith.elevation, halfPi, 1e-7);
  // With both horizontal components at rounding level the azimuth is one of
  // atan2Positive's fixed answers.
  EXPECT_TRUE(zenith.azimuth == 0.0 || zenith.azimuth == halfPi || zenith.azimuth == pi) << zenith.azimuth;
}

TEST(SiteGeometry, GeostationarySpacecraftHoldsItsRange) {
  RunSettings s = siteSettings(0.0, 30.0, 0.0);
  const double a = std::cbrt(s.mu / (earthRotationRate * earthRotationRate));
  const CircularOrbit geo{a, 0.0, 0.0, earthModelOf(s, 0.0).gst0 + groundSiteOf(s).longitude, s.mu};
  for (double lat : {0.0, 40.0}) {
    s.siteLatitude = lat;
    for (double t : {0.0, 20000.0, 70000.0}) {
      SiteGeometry g;
      siteGeometry(t, geo.stateAt(t), earthModelOf(s, 0.0), groundSiteOf(s), g);
      EXPECT_NEAR(g.rangeRate, 0.0, 1e-9) << lat << " " << t;
      if (lat == 0.0) {
        EXPECT_NEAR(g.elevation, halfPi, 1e-6);
      }
    }
  }
}

// Along a LEO the values must match the Earth-fixed computation, and the range
// rate the numerical derivative of the range.
TEST(SiteGeometry, MatchesTheEarthFixedComputationAndItsRatesAlongAnOrbit) {
  const RunSettings s = siteSettings(45.0, 10.0, 350.0);
  const CircularOrbit orbit{s.earthRadius + 400.0, 51.6 * degreesToRadians, 0.4, 0.0, s.mu};
  int checked = 0;
  for (double t = 0.0; t < 86400.0; t += 97.0) {
    SiteGeometry g, before, after;
    siteGeometry(t, orbit.stateAt(t), earthModelOf(s, 0.0), groundSiteOf(s), g);
    const SiteGeometry ref = earthFixedReference(t, orbit.stateAt(t), s);
    EXPECT_NEAR(g.range, ref.range, 1e-8) << t;
    EXPECT_NEAR(g.elevation, ref.elevation, 1e-11) << t;
    if (std::cos(g.elevation) > 1e-3) {
      // Compare on the circle: an azimuth just below 2 pi equals one just above 0.
      EXPECT_NEAR(std::remainder(g.azimuth - ref.azimuth, 2.0 * M_PI), 0.0, 1e-9) << t;
    }
    const double dt = 0.01;
    siteGeometry(t - dt, orbit.stateAt(t - dt), earthModelOf(s, 0.0), groundSiteOf(s), before);
    siteGeometry(t + dt, orbit.stateAt(t + dt), earthModelOf(s, 0.0), groundSiteOf(s), after);
    // Central difference: truncation ~dt^2 range''' and rounding ~1e-12 km / dt.
    EXPECT_NEAR(g.rangeRate, (after.range - before.range) / (2.0 * dt), 1e-6) << t;
    // The elevation rate likewise (rad/s; rounding ~1e-15 rad / dt).
    if (std::cos(g.elevation) > 1e-3) {
      EXPECT_NEAR(siteElevationRate(t, orbit.stateAt(t), earthModelOf(s, 0.0), groundSiteOf(s)),
                  (after.elevation - before.elevation) / (2.0 * dt), 1e-9)
          << t;
    }
    ++checked;
  }
  EXPECT_GT(checked, 800);
}

// A 51.6 degree, 400 km orbit over a site at 45 degrees north: rises and sets
// above 5 degrees from a 60-s search with bisection agree with a 1-s scan and
// with the Earth-fixed elevation, alternate, and number 4 to 7 passes a day.
TEST(SitePasses, RiseAndSetTimesAndPassesPerDay) {
  RunSettings s = siteSettings(45.0, 10.0, 0.0);
  s.eventThreshold = 5.0 * degreesToRadians;
  const CircularOrbit orbit{s.earthRadius + 400.0, 51.6 * degreesToRadians, 0.4, 0.0, s.mu};
  auto siteFunction = [&](double t) {
    SiteGeometry g;
    siteGeometry(t, orbit.stateAt(t), earthModelOf(s, 0.0), groundSiteOf(s), g);
    return g.elevation - s.eventThreshold;
  };
  auto referenceFunction = [&](double t) {
    return earthFixedReference(t, orbit.stateAt(t), s).elevation - s.eventThreshold;
  };
  const auto searched = findSignChanges(siteFunction, 0.0, 86400.0, 60.0, 1e-3);
  const auto scanned = findSignChanges(referenceFunction, 0.0, 86400.0, 1.0, 1.0);
  ASSERT_EQ(searched.size(), scanned.size());
  int rises = 0;
  for (std::size_t k = 0; k < searched.size(); ++k) {
    EXPECT_NEAR(searched[k].time, scanned[k].time, 0.5) << k;
    EXPECT_EQ(searched[k].rising, scanned[k].rising) << k;
    if (k > 0) {
      EXPECT_NE(searched[k].rising, searched[k - 1].rising) << k;
    }
    if (searched[k].rising) ++rises;
  }
  EXPECT_GE(rises, 4);
  EXPECT_LE(rises, 7);
}
