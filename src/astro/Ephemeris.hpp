#pragma once
// Low-precision geocentric positions of the Sun and the Moon.
//
// Trigonometric series in the fundamental arguments of the lunar and planetary
// theory, good to about an arcminute for the Sun and a few arcminutes for the
// Moon. Vectors are km in the geocentric equatorial frame of date (obliquity
// with the 9" cos(node) nutation term); they are used directly beside the
// spacecraft state, without any frame transformation. Pure functions: no
// state between calls.

#include "astro/Vector3.hpp"

namespace tavo {

constexpr double astronomicalUnit = 149597870.66;  // km

struct SunEphemeris {
  double distance = 0.0;   // km
  Vector3 position{};      // km
  Vector3 unitVector{};    // towards the Sun, length 1
};

struct MoonEphemeris {
  double distance = 0.0;  // km
  Vector3 position{};     // km
};

// Sun at simulation time t (s since 0 h UT of the epoch date) for an epoch
// date whose 0 h UT has Julian date julianDate0 (days).
SunEphemeris sunPosition(double t, double julianDate0);

// Moon at simulation time t (s) and epoch date julianDate0 (days). The distance
// series is in Earth radii and is scaled by earthRadius (km).
MoonEphemeris moonPosition(double t, double julianDate0, double earthRadius);

// 2pi (x - trunc(x)): revolutions to radians, keeping the sign of x
// (a negative count gives an angle in (-2pi, 0]).
double revolutionsToRadians(double x);

struct EquatorialAngles {
  double rightAscension = 0.0;  // rad, [0, 2pi)
  double declination = 0.0;     // rad, [-pi/2, pi/2]
};

// Ecliptic longitude lambda and latitude beta (rad) to right ascension and
// declination for the obliquity epsilon (rad).
EquatorialAngles eclipticToEquatorial(double lambda, double beta, double epsilon);

}  // namespace tavo
