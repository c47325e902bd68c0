// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "SeriesEphemeris.hpp"

#include <cmath>

namespace tavo::validate {
namespace {

constexpr double twoPi = 6.28318530717958;
// Turns the series sums, which are in arcseconds, into radians before they meet the angles from
// argument(): 3600 of them give about 0.0174533 rad, one degree.
constexpr double arcsecond = 4.848136811095355e-06;  // rad
constexpr double astronomicalUnit = 149597870.66;    // km

// a + b d revolutions, as an angle: whole revolutions cut off toward zero.
double argument(double a, double b, double d) {
  const double rev = a + b * d;
  // The truncated part keeps the sign of rev, so the result lies between -2 pi and 2 pi: -2.25
  // revolutions become -0.25, or -pi/2. Sines and cosines of whole multiples of the angle are
  // unaffected by the revolutions dropped.
  return twoPi * (rev - std::trunc(rev));
}

// The time and angles both series share, filled together by argumentsAt for one instant. The
// angles are in radians, each cut to less than one revolution.
struct Arguments {
  double d, T;
  double l, F, D, g, Lm, Ls, node, V, g2, g4, g5;
  double obliquity;  // rad
};

Arguments argumentsAt(double t, double julianDate0) {
  Arguments a{};
  // Days from Julian date 2451545.0: t = 43200 with julianDate0 = 2451544.5 gives 0.5 - 2451545.0
  // + 2451544.5 = 0. The sum runs left to right, and regrouping it can change the last bits.
  a.d = t / 86400.0 + (-2451545.0) + julianDate0;
  // Julian centuries with an offset of one, so T is 1, not 0, at d = 0; the coefficients
  // multiplied by T count on this origin.
  a.T = a.d / 36525.0 + 1.0;
  a.l = argument(0.374897, 0.03629164709, a.d);
  a.F = argument(0.259091, 0.0367481952, a.d);
  a.D = argument(0.827362, 0.03386319198, a.d);
  a.g = argument(0.993126, 0.0027377785, a.d);
  a.Lm = argument(0.606434, 0.03660110129, a.d);
  a.Ls = argument(0.779072, 0.00273790931, a.d);
  // The one angle with a negative rate: it falls below zero after about 2361 days and is then left
  // negative.
  a.node = argument(0.347343, -0.00014709391, a.d);
  a.V = argument(0.505498, 0.00445046867, a.d);
  a.g2 = argument(0.140023, 0.00445036173, a.d);
  a.g4 = argument(0.053856, 0.00145561327, a.d);
  a.g5 = argument(0.056531, 0.00023080893, a.d);
  // Needs T and node set above. At T = 1 the steady part is 84381 arcseconds, about 23.44 degrees,
  // and the node term moves it by at most 9 arcseconds.
  a.obliquity = (84428.0 - 47.0 * a.T + 9.0 * std::cos(a.node)) * arcsecond;
  return a;
}

// Angles in radians; the vector has the unit of distance, and its length equals distance.
Vec3 fromEquatorial(double distance, double ra, double dec) {
  return {distance * std::cos(dec) * std::cos(ra), distance * std::cos(dec) * std::sin(ra),
          distance * std::sin(dec)};
}

}  // namespace

BodyState seriesSun(double t, double julianDate0) {
  const Arguments a = argumentsAt(t, julianDate0);
  const double g = a.g, g2 = a.g2, g4 = a.g4, g5 = a.g5, T = a.T;
  // Periodic corrections to the longitude Ls, in arcseconds; the largest, 6910, is about 1.92
  // degrees.
  const double sum = 6910.0 * std::sin(g) + 72.0 * std::sin(2 * g) - 17.0 * T * std::sin(g) -
                     7.0 * std::cos(g - g5) + 6.0 * std::sin(a.Lm - a.Ls) +
                     5.0 * std::sin(4 * g - 8 * g4 + 3 * g5) - 5.0 * std::cos(2 * g - 2 * g2) -
                     4.0 * std::sin(g - g2) + 4.0 * std::cos(4 * g - 8 * g4 + 3 * g5) +
                     3.0 * std::sin(2 * g - 2 * g2) - 3.0 * std::sin(g5) -
                     3.0 * std::sin(2 * g - 2 * g5);
  const double lambda = a.Ls + (sum - 17.0 * std::sin(a.node)) * arcsecond;
  BodyState sun;
  // The bracket is in astronomical units: at g = 0 it is 0.98325, about 147.09 million km.
  sun.distance = (1.00014 - 0.01675 * std::cos(g) - 0.00014 * std::cos(2 * g)) * astronomicalUnit;
  const double eps = a.obliquity;
  // The Sun is taken to lie in the ecliptic, so no latitude enters. atan2 keeps the quadrant that
  // a plain arctangent would lose; lambda = pi/2 gives ra = pi/2 and dec = eps.
  const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda));
  const double dec = std::asin(std::sin(eps) * std::sin(lambda));
  sun.position = fromEquatorial(sun.distance, ra, dec);
  return sun;
}

// Longitude, latitude and distance are summed separately from the same arguments, then turned to
// the equator. The result scales directly with earthRadius.
BodyState seriesMoon(double t, double julianDate0, double earthRadius) {
  const Arguments a = argumentsAt(t, julianDate0);
  const double l = a.l, F = a.F, D = a.D, g = a.g, T = a.T, W = a.node;
  // Whole multipliers matter here: the revolutions already cut from V and Ls change this angle
  // only by whole turns.
  const double venus = l - 18 * a.V + 16 * a.Ls;
  using std::cos;
  using std::sin;
  const double sumLongitude =
      22640 * sin(l) - 4586 * sin(l - 2 * D) + 2370 * sin(2 * D) + 769 * sin(2 * l) -
      668 * sin(g) - 412 * sin(2 * F) - 212 * sin(2 * l - 2 * D) - 206 * sin(l - 2 * D + g) +
      192 * sin(l + 2 * D) + 165 * sin(2 * D - g) + 148 * sin(l - g) - 125 * sin(D) -
      110 * sin(l + g) - 55 * sin(2 * F - 2 * D) - 45 * sin(l + 2 * F) + 40 * sin(l - 2 * F) -
      38 * sin(l - 4 * D) + 36 * sin(3 * l) - 31 * sin(2 * l - 4 * D) + 28 * sin(l - 2 * D - g) -
      24 * sin(2 * D + g) + 19 * sin(l - D) + 18 * sin(D + g) - 17 * sin(W) +
      15 * sin(l + 2 * D - g) + 14 * sin(2 * l + 2 * D) + 14 * sin(4 * D) -
      13 * sin(3 * l - 2 * D) - 11 * sin(venus) + 10 * sin(2 * l - g) +
      9 * sin(l - 2 * F - 2 * D) + 9 * cos(venus) - 9 * sin(2 * l - 2 * D + g) - 8 * sin(l + D) +
      8 * sin(2 * D - 2 * g) - 8 * sin(2 * l + g) - 7 * sin(2 * g) - 7 * sin(l - 2 * D + 2 * g) +
      7 * sin(W) - 6 * sin(l - 2 * F + 2 * D) - 6 * sin(2 * F + 2 * D) - 4 * sin(l - 4 * D + g) +
      4 * T * cos(venus) - 4 * sin(2 * l + 2 * F) + 4 * T * sin(venus) - 3 * sin(l + 2 * D + g) +
      3 * sin(l - 2 * g) + 3 * sin(l - 3 * D) + 3 * sin(l - 2 * D - 2 * g) -
      3 * sin(2 * l - 4 * D + g) + 2 * sin(4 * l) + 2 * sin(l + 4 * D) + 2 * sin(2 * l - D) -
      2 * sin(2 * l - 2 * D - g) - 2 * sin(2 * F - 2 * D + g) + 2 * sin(4 * D - g);
  const double lambda = a.Lm + sumLongitude * arcsecond;
  // Ecliptic latitude in arcseconds; the leading 18461 is about 5.13 degrees.
  const double sumLatitude =
      18461 * sin(F) + 1010 * sin(l + F) + 1000 * sin(l - F) - 624 * sin(F - 2 * D) -
      199 * sin(l - F - 2 * D) - 167 * sin(l + F - 2 * D) + 117 * sin(F + 2 * D) +
      62 * sin(2 * l + F) + 33 * sin(l - F + 2 * D) + 32 * sin(2 * l - F) -
      30 * sin(F - 2 * D + g) - 16 * sin(2 * l + F - 2 * D) + 15 * sin(l + F + 2 * D) +
      12 * sin(F - 2 * D - g) - 9 * sin(l - F - 2 * D + g) + 8 * sin(F + 2 * D - g) -
      8 * sin(F + W) - 7 * sin(l + F - 2 * D + g) - 7 * sin(l + F - 4 * D) + 7 * sin(l + F - g) -
      6 * sin(3 * F) + 6 * sin(l - F - g) - 6 * sin(F + g) - 5 * sin(l + F + g) -
      5 * sin(l - F + g) - 5 * sin(F + D) + 5 * sin(F - D) + 5 * sin(F - g) + 4 * sin(3 * l + F) -
      4 * sin(F - 4 * D) + 3 * sin(l - 3 * F) - 3 * sin(l - F - 4 * D) - 2 * sin(3 * F - 2 * D) +
      2 * sin(l - F + 2 * D - g) + 2 * sin(2 * l - F + 2 * D) - 2 * sin(2 * l - F - 4 * D) +
      2 * sin(2 * l - F - 2 * D) + 2 * sin(3 * l - F);
  const double beta = sumLatitude * arcsecond;
  // In Earth radii: the constant term alone, with an earthRadius of 6378.14 km, gives about 385000
  // km.
  const double radii =
      60.36298 - 3.27746 * cos(l) - 0.57994 * cos(l - 2 * D) - 0.46357 * cos(2 * D) -
      0.08904 * cos(2 * l) + 0.03865 * cos(2 * l - 2 * D) - 0.03237 * cos(2 * D - g) -
      0.02688 * cos(l + 2 * D) - 0.02358 * cos(l - 2 * D + g) - 0.0203 * cos(l - g) +
      0.01719 * cos(D) + 0.01671 * cos(l + g) + 0.01247 * cos(l - 2 * F) + 0.00704 * cos(g) +
      0.00529 * cos(2 * D + g) - 0.00524 * cos(l - 4 * D) + 0.00398 * cos(l - 2 * D - g) -
      0.00366 * cos(3 * l) - 0.00295 * cos(2 * l - 4 * D) - 0.00263 * cos(D + g) +
      0.00249 * cos(3 * l - 2 * D) - 0.00221 * cos(l + 2 * D - g) + 0.00185 * cos(2 * F - 2 * D) -
      0.00161 * cos(2 * D - 2 * g) + 0.00147 * cos(l + 2 * F - 2 * D) - 0.00142 * cos(4 * D) +
      0.00139 * cos(2 * l - 2 * D + g) - 0.00118 * cos(l - 4 * D + g) -
      0.00116 * cos(2 * l + 2 * D) - 0.0011 * cos(2 * l - g);
  BodyState moon;
  moon.distance = radii * earthRadius;
  // Ecliptic to equatorial of date.
  const double eps = a.obliquity;
  // Both atan2 arguments have been divided by cos(beta), which is why tan(beta) appears. The
  // quadrant survives because beta stays within a few degrees of zero, where the cosine is
  // positive. With beta = 0 this is the Sun's formula.
  const double ra = std::atan2(sin(lambda) * cos(eps) - std::tan(beta) * sin(eps), cos(lambda));
  const double dec = std::asin(sin(beta) * cos(eps) + cos(beta) * sin(eps) * sin(lambda));
  moon.position = fromEquatorial(moon.distance, ra, dec);
  return moon;
}

}  // namespace tavo::validate
