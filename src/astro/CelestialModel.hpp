// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The time scales, the Earth's orientation and the Sun and the Moon of a
// model set that brings its own: the modern set (ERFA, src/frames/) does.
// The force terms, the event geometry, the element conversions and the
// tables read them through the run's model records wherever the classic set
// reads the Julian date and the sidereal angle of the epoch date (and, from
// them, the uniform turn of the Earth and the series of astro/Ephemeris).
// The classic set has no such model: its records hold a null one.
//
// Times are the run's clock t (s, SimTime: 0 at 0 h of the epoch date). A
// set with its own time scales counts t - epochTime in SI seconds from the
// epoch taken as a UTC instant, so the clock runs in terrestrial time; its
// calendar labels are true UTC, leap seconds included.
//
// Vectors are km in the inertial frame of the set (the GCRF for the modern
// one) or in the Earth-fixed frame (the ITRF).

#include <array>
#include <string>

#include "astro/Calendar.hpp"
#include "astro/Ephemeris.hpp"
#include "astro/Vector3.hpp"

namespace tavo {

// A rotation by its rows: (m v)_i = m[i] . v.
using Matrix3 = std::array<Vector3, 3>;

// m v.
inline Vector3 rotated(const Matrix3& m, const Vector3& v) {
  return {dotProduct(m[0], v), dotProduct(m[1], v), dotProduct(m[2], v)};
}
// m^T v: the inverse of a rotation.
inline Vector3 rotatedBack(const Matrix3& m, const Vector3& v) {
  Vector3 out;
  for (int i = 0; i < 3; ++i) out[i] = m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2];
  return out;
}

struct EarthOrientation {
  Matrix3 inertialToEarthFixed{};  // the rotation from the inertial to the Earth-fixed frame
  Vector3 angularVelocity{};       // rad/s, the Earth's rotation in inertial axes
};

// A point given by its geodetic coordinates on the run's ellipsoid.
struct GeodeticCoordinates {
  double latitude = 0.0;   // rad, geodetic, [-pi/2, pi/2]
  double longitude = 0.0;  // rad, east, [0, 2pi)
  double altitude = 0.0;   // km above the ellipsoid
};

// A calendar label of the run's clock.
struct ClockLabel {
  CalendarDate date;        // month, day, year and the whole seconds of the day
  bool leapSecond = false;  // the second is 23:59:60 (secondsOfDay is then 86400)
  double julianDate = 0.0;  // days, of the instant in the scale of the labels
};

class CelestialModel {
 public:
  virtual ~CelestialModel() = default;
  // The Earth's orientation at t.
  virtual EarthOrientation earthOrientation(double t) const = 0;
  // The geocentric Sun and Moon at t, in the inertial frame.
  virtual SunEphemeris sun(double t) const = 0;
  virtual MoonEphemeris moon(double t) const = 0;
  // Geodetic coordinates of an Earth-fixed position (km), and back.
  virtual GeodeticCoordinates geodeticOf(const Vector3& earthFixed) const = 0;
  virtual Vector3 earthFixedOf(const GeodeticCoordinates& point) const = 0;
  // The label of t, the second rounded to a whole one.
  virtual ClockLabel labelAt(double t) const = 0;
  // ISO 8601 text of t with `decimals` (0..9) digits of the second and no zone
  // letter: "2016-12-31T23:59:60.000".
  virtual std::string isoTextAt(double t, int decimals) const = 0;
  // rad, [0, 2pi): the Greenwich apparent sidereal angle at t.
  virtual double siderealAngle(double t) const = 0;
  // The name of the inertial frame ("GCRF").
  virtual const char* inertialFrameName() const = 0;
};

}  // namespace tavo
