// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Angle constants and the small angle routines every geometry part shares.
// All angles are radians.

namespace tavo {

// The program's own values of the angle constants; written exactly so, so that
// results agree digit for digit with the tables it has always produced.
constexpr double pi = 3.14159265358979;
constexpr double twoPi = 6.28318530717958;
constexpr double halfPi = 1.570796326794895;
constexpr double degreesToRadians = 0.017453292519943278;
constexpr double radiansToDegrees = 57.29577951308238;
constexpr double arcsecondsToRadians = 4.848136811095355e-06;

// x reduced to [0, 2pi): x - fix(x / 2pi) * 2pi, then +2pi if negative; an
// exact 2pi after that becomes 0.
double mod2pi(double x);
// Inverse sine in [-pi/2, pi/2]; |x| >= 1 gives sgn(x) pi/2 (rounding past 1 is tolerated).
double arcsin(double x);
// Inverse cosine in [0, pi], as pi/2 - arcsin(x).
double arccos(double x);
// Four-quadrant inverse tangent in [0, 2pi), with the tolerance 1e-8 on |y| and
// |x|: (0, 0) gives pi/2, (0, x<0) gives pi. Sine-like argument first.
double atan2Positive(double y, double x);

struct GeodeticPoint {
  double geodeticAltitude = 0.0;  // km
  double geodeticLatitude = 0.0;  // rad
};
// Geodetic altitude (km) and latitude (rad) from geocentric distance rmag (km)
// and declination (rad), a second-order series in the flattening f for an
// Earth of equatorial radius earthRadius (km).
GeodeticPoint geodeticFromGeocentric(double rmag, double declination, double earthRadius,
                                     double flattening);
// The altitude alone, the same double (for a caller that needs no latitude:
// two sines fewer).
double geodeticAltitudeFromGeocentric(double rmag, double declination, double earthRadius, double flattening);

// The sign function of the program: -1, 0 or +1.
inline double sgn(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

}  // namespace tavo
