// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A celestial model for tests of the code that reads one: an Earth turned by
// a fixed tilt of its pole and a uniform spin, with a Sun and a Moon that
// stand still, a spherical "ellipsoid" and a fixed clock label. What the
// force terms, the geometry and the element conversions must do with a
// model set's own orientation can be worked out by hand with it.

#include <cmath>
#include <string>

#include "astro/CelestialModel.hpp"

namespace tavo::testing {

class TiltedEarth : public CelestialModel {
 public:
  double tilt = 0.3;         // rad, of the pole about the inertial x axis
  double spinAngle0 = 1.1;   // rad, of the spin at t = 0
  double spinRate = 7.3e-5;  // rad/s
  double radius = 6378.0;    // km, of the sphere the geodetic coordinates refer to
  Vector3 sunPosition{1.4e8, 3.0e7, 1.0e7};
  Vector3 moonPosition{-2.0e5, 3.0e5, 1.0e5};

  // The Earth-fixed frame: turned about x by tilt, then about the new z by
  // the spin angle.
  Matrix3 toEarthFixed(double t) const {
    const double a = spinAngle0 + spinRate * t, c = std::cos(a), s = std::sin(a);
    const double ct = std::cos(tilt), st = std::sin(tilt);
    const Matrix3 spin{Vector3{c, s, 0.0}, Vector3{-s, c, 0.0}, Vector3{0.0, 0.0, 1.0}};
    const Matrix3 pole{Vector3{1.0, 0.0, 0.0}, Vector3{0.0, ct, st}, Vector3{0.0, -st, ct}};
    Matrix3 m{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) m[i][j] += spin[i][k] * pole[k][j];
    return m;
  }
  // The pole in inertial axes.
  Vector3 pole() const { return {0.0, -std::sin(tilt), std::cos(tilt)}; }

  EarthOrientation earthOrientation(double t) const override {
    const Vector3 k = pole();
    return {toEarthFixed(t), {spinRate * k[0], spinRate * k[1], spinRate * k[2]}};
  }
  SunEphemeris sun(double) const override {
    SunEphemeris sun;
    sun.position = sunPosition;
    sun.distance = vectorNorm(sunPosition);
    sun.unitVector = unitVector(sunPosition);
    return sun;
  }
  MoonEphemeris moon(double) const override { return {vectorNorm(moonPosition), moonPosition}; }
  GeodeticCoordinates geodeticOf(const Vector3& r) const override {
    const double n = vectorNorm(r);
    double lambda = std::atan2(r[1], r[0]);
    if (lambda < 0.0) lambda += 2.0 * 3.141592653589793;
    return {std::asin(r[2] / n), lambda, n - radius};
  }
  Vector3 earthFixedOf(const GeodeticCoordinates& p) const override {
    const double n = radius + p.altitude;
    return {n * std::cos(p.latitude) * std::cos(p.longitude), n * std::cos(p.latitude) * std::sin(p.longitude),
            n * std::sin(p.latitude)};
  }
  ClockLabel labelAt(double) const override {
    ClockLabel label;
    label.date = {12, 31, 2016, 86400};
    label.leapSecond = true;
    label.julianDate = 2457754.49999;
    return label;
  }
  std::string isoTextAt(double, int) const override { return "2016-12-31T23:59:60"; }
  double siderealAngle(double t) const override { return spinAngle0 + spinRate * t; }
  const char* inertialFrameName() const override { return "TEST"; }
};

}  // namespace tavo::testing
