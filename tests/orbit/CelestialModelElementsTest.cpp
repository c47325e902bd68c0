// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The Earth-fixed fields of the elements under a model set with its own
// Earth orientation: the sub-satellite point, the node's longitude and the
// perigee's and apogee's geodetic altitude and latitude come from the
// model's Earth-fixed frame and ellipsoid; the inertial fields do not change.

#include <gtest/gtest.h>

#include <cmath>

#include "orbit/ElementConversions.hpp"
#include "support/TiltedEarth.hpp"

namespace tavo {
namespace {

TEST(CelestialModelElements, EarthFixedFieldsComeFromTheModelsFrame) {
  const testing::TiltedEarth earth;
  OrbitConstants classic{398600.4415, 6378.1363, 1.0 / 298.257, 0.0010826, 0.5, nullptr};
  OrbitConstants modern = classic;
  modern.celestial = &earth;
  const double t = 5000.0;
  // An orbit of a = 8000 km, e = 0.1, i = 50 deg, w = 30 deg, node 40 deg, nu = 70 deg.
  OrbitalElements given;
  const double deg = 3.141592653589793 / 180.0;
  setClassicalElements(given, 8000.0, 0.1, 50.0 * deg, 30.0 * deg, 40.0 * deg, 70.0 * deg);
  StateVector x;
  ASSERT_EQ(elementsToState(given, classic, x), ElementsResult::closedOrbit);
  OrbitalElements a, b;
  ASSERT_EQ(stateToElements(t, x, classic, a), ElementsResult::closedOrbit);
  ASSERT_EQ(stateToElements(t, x, modern, b), ElementsResult::closedOrbit);
  // The inertial fields are the same.
  for (int f : {semimajorAxisField, eccentricityField, inclinationField, raanField, trueAnomalyField,
                rightAscensionField, declinationField, speedField, meanAnomalyField}) {
    EXPECT_EQ(a[f], b[f]) << f;
  }
  const Matrix3 m = earth.toEarthFixed(t);
  const GeodeticCoordinates sub = earth.geodeticOf(rotated(m, positionOf(x)));
  EXPECT_NEAR(b.geodeticLatitude(), sub.latitude, 1e-15);
  EXPECT_NEAR(b.eastLongitude(), sub.longitude, 1e-15);
  EXPECT_NEAR(b.geodeticAltitude(), sub.altitude, 1e-9);
  const Vector3 node = rotated(m, {std::cos(40.0 * deg), std::sin(40.0 * deg), 0.0});
  EXPECT_NEAR(b.nodeLongitude(), earth.geodeticOf(node).longitude, 1e-14);
  // Perigee and apogee: r = a(1 -+ e) along the perigee direction.
  const double cw = std::cos(30.0 * deg), sw = std::sin(30.0 * deg);
  const double cO = std::cos(40.0 * deg), sO = std::sin(40.0 * deg), ci = std::cos(50.0 * deg), si = std::sin(50.0 * deg);
  const Vector3 p{cO * cw - sO * sw * ci, sO * cw + cO * sw * ci, sw * si};
  const GeodeticCoordinates low = earth.geodeticOf(rotated(m, {7200.0 * p[0], 7200.0 * p[1], 7200.0 * p[2]}));
  const GeodeticCoordinates high = earth.geodeticOf(rotated(m, {-8800.0 * p[0], -8800.0 * p[1], -8800.0 * p[2]}));
  EXPECT_NEAR(b.perigeeAltitude(), low.altitude, 1e-8);
  EXPECT_NEAR(b.perigeeLatitude(), low.latitude, 1e-12);
  EXPECT_NEAR(b.apogeeAltitude(), high.altitude, 1e-8);
  EXPECT_NEAR(b.apogeeLatitude(), high.latitude, 1e-12);
  // The tilt moves them well away from the classic values.
  EXPECT_GT(std::fabs(b.geodeticLatitude() - a.geodeticLatitude()), 0.01);
}

TEST(CelestialModelElements, AnEquatorialOrbitTakesTheAngleOfTheGreenwichMeridian) {
  // As the classic conversion does for i = 0: the node longitude is the angle
  // of the Greenwich meridian from the inertial x axis (here the spin, the
  // tilt being 0), not the longitude of a node at raan 0.
  testing::TiltedEarth earth;
  earth.tilt = 0.0;
  OrbitConstants modern{398600.4415, 6378.1363, 1.0 / 298.257, 0.0, 0.0, &earth};
  const StateVector x{7000.0, 0.0, 0.0, 0.0, 7.5, 0.0};
  OrbitalElements e;
  ASSERT_EQ(stateToElements(100.0, x, modern, e), ElementsResult::closedOrbit);
  EXPECT_NEAR(e.nodeLongitude(), earth.spinAngle0 + earth.spinRate * 100.0, 1e-12);
}

}  // namespace
}  // namespace tavo
