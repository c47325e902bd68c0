// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Low-precision geocentric positions of the Sun and the Moon.
//
// Trigonometric series in the fundamental arguments of the lunar and planetary
// theory, good to about an arcminute for the Sun and a few arcminutes for the
// Moon. Vectors are km in the geocentric equatorial frame of date (obliquity
// with the 9" cos(node) nutation term); they are used directly beside the
// spacecraft state, without any frame transformation. Pure functions: no
// state between calls.
//
// Evaluation: one sine and cosine of each fundamental argument; every
// multiple and combination the terms need comes from those by angle addition
// (products of unit complex numbers), and each distinct combination is formed
// once for all the series that use it. The equatorial vectors come from the
// ecliptic ones by the rotation through the obliquity, with no angle formed.
// In exact arithmetic this is the term-by-term series of the published lists;
// in doubles it agrees with that transcription to about 1e-15 of the vector
// (the tests hold it to 1e-13).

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

// The time and the arguments both series share at one time: the day count
// d from J2000.0 and the centuries T from 1900 January 0.5, the Sun's mean
// anomaly g, the mean longitudes of the Moon and the Sun, the longitude of
// the Moon's node (rad, each 2pi times the fraction of its revolutions), the
// sine and cosine of g and of the node, and the obliquity with its sine and
// cosine.
struct EphemerisArguments {
  double d = 0.0, T = 0.0;                 // days, centuries
  double g = 0.0, Lm = 0.0, Ls = 0.0, node = 0.0;  // rad
  double cosG = 1.0, sinG = 0.0;
  double cosNode = 1.0, sinNode = 0.0;
  double obliquity = 0.0;                  // rad
  double cosObliquity = 1.0, sinObliquity = 0.0;
};

// The arguments at simulation time t (s since 0 h UT of the epoch date) for
// an epoch date whose 0 h UT has Julian date julianDate0 (days).
EphemerisArguments ephemerisArguments(double t, double julianDate0);

// Sun at simulation time t (s since 0 h UT of the epoch date) for an epoch
// date whose 0 h UT has Julian date julianDate0 (days).
SunEphemeris sunPosition(double t, double julianDate0);
// The same from the arguments of its time.
SunEphemeris sunPosition(const EphemerisArguments& arguments);

// Moon at simulation time t (s) and epoch date julianDate0 (days). The distance
// series is in Earth radii and is scaled by earthRadius (km).
MoonEphemeris moonPosition(double t, double julianDate0, double earthRadius);
// The same from the arguments of its time.
MoonEphemeris moonPosition(const EphemerisArguments& arguments, double earthRadius);

// The same series from the copy built for any x86-64 processor, also where
// the two above take the one built for AVX2 (the tests hold both to the same
// doubles).
SunEphemeris sunPositionPortable(const EphemerisArguments& arguments);
MoonEphemeris moonPositionPortable(const EphemerisArguments& arguments, double earthRadius);

// 2pi (x - trunc(x)): revolutions to radians, keeping the sign of x
// (a negative count gives an angle in (-2pi, 0]).
double revolutionsToRadians(double x);

struct EquatorialAngles {
  double rightAscension = 0.0;  // rad, [0, 2pi)
  double declination = 0.0;     // rad, [-pi/2, pi/2]
};

// Ecliptic longitude lambda and latitude beta (rad) to right ascension and
// declination for the obliquity epsilon (rad), through atan2Positive and
// arcsin. The series above turn their vectors instead: the same directions
// without the dead band of atan2Positive (which sets a right ascension
// within 1e-8 of an axis on it).
EquatorialAngles eclipticToEquatorial(double lambda, double beta, double epsilon);

}  // namespace tavo
