// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A frozen, plain transcription of the Sun and Moon series: every term its
// own sine or cosine of its argument formed from the reduced fundamental
// arguments, the angles through the inverse trigonometric helpers, every sum
// in the order of the term lists. Tests and benchmarks hold the evaluation of
// astro/Ephemeris against it; it is not part of the program and must not be
// "improved". The angles go through the program's eclipticToEquatorial,
// which only this transcription uses (and its own test holds).

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/Ephemeris.hpp"

namespace tavo::reference {

// Computes equatorial position vectors of the Sun and the Moon from a time by summing
// trigonometric series. A time becomes a day count and a century count, these give angles reduced
// to less than one turn, and the angles feed sums for ecliptic longitude and distance, plus
// latitude for the Moon. The obliquity then turns the result into equatorial axes. Both bodies
// take their time and solar angles from the same two helpers, so a change there moves both. The
// functions keep no state and can be called in any order.
struct PlainTimeArguments {
  double d = 0.0;  // days from J2000.0
  double T = 0.0;  // centuries from 1900 January 0.5
};

inline PlainTimeArguments plainTimeArguments(double t, double julianDate0) {
  PlainTimeArguments a;
  // The two inputs count only through their sum in days: t = 43200 with julianDate0 = 2451544.5
  // gives 0.5 - 2451545 + 2451544.5 = 0.
  a.d = t / secondsPerDay + (-2451545.0) + julianDate0;
  // The added 1 moves the origin back 36525 days, so d = 0 gives T = 1 and d = -36525 gives T = 0.
  a.T = a.d / 36525.0 + 1.0;
  return a;
}

// Truncation drops whole turns toward zero, so the result keeps the sign of x and lies strictly
// between -2pi and 2pi: 1.25 gives pi/2, -0.25 gives -pi/2.
inline double plainRevolutionsToRadians(double x) { return twoPi * (x - std::trunc(x)); }

// a is the phase in revolutions at d = 0 and b the revolutions per day. For a = 0.993126, b =
// 0.0027377785 and d = 10 the count is 1.020503785, which leaves 0.020503785 of a turn, about
// 0.1288 rad.
inline double plainArgument(double a, double b, double d) { return plainRevolutionsToRadians(a + b * d); }

// All five are in radians. The first four are reduced to under one turn and may be negative; eps
// is the obliquity and is not reduced.
struct PlainSolarArguments {
  double g = 0.0, Lm = 0.0, Ls = 0.0, node = 0.0, eps = 0.0;
};

inline PlainSolarArguments plainSolarArguments(const PlainTimeArguments& ta) {
  PlainSolarArguments a;
  a.g = plainArgument(0.993126, 0.0027377785, ta.d);
  a.Lm = plainArgument(0.606434, 0.03660110129, ta.d);
  a.Ls = plainArgument(0.779072, 0.00273790931, ta.d);
  a.node = plainArgument(0.347343, -0.00014709391, ta.d);
  // Needs node, so it comes last. At T = 1 the first two terms give 84381 arcseconds, about 23.44
  // degrees, and the cosine moves that by at most 9 arcseconds.
  a.eps = (84428.0 - 47.0 * ta.T + 9.0 * std::cos(a.node)) * arcsecondsToRadians;
  return a;
}

inline SunEphemeris plainSunPosition(double t, double julianDate0) {
  const PlainTimeArguments ta = plainTimeArguments(t, julianDate0);
  const double d = ta.d, T = ta.T;
  const PlainSolarArguments sa = plainSolarArguments(ta);
  const double g = sa.g, Lm = sa.Lm, Ls = sa.Ls, node = sa.node, eps = sa.eps;
  // These three angles enter the Sun's sum only. They are multiplied by whole numbers there, so
  // the turns dropped in the reduction change no sine or cosine beyond rounding.
  const double g2 = plainArgument(0.140023, 0.00445036173, d);
  const double g4 = plainArgument(0.053856, 0.00145561327, d);
  const double g5 = plainArgument(0.056531, 0.00023080893, d);

  // Coefficients are arcseconds. T is a factor of one term only, which trims the leading one: at T
  // = 1 the sin(g) terms add up to 6910 - 17 = 6893.
  const double sum = 6910.0 * std::sin(g) + 72.0 * std::sin(2.0 * g) - 17.0 * T * std::sin(g) -
                     7.0 * std::cos(g - g5) + 6.0 * std::sin(Lm - Ls) +
                     5.0 * std::sin(4.0 * g - 8.0 * g4 + 3.0 * g5) - 5.0 * std::cos(2.0 * g - 2.0 * g2) -
                     4.0 * std::sin(g - g2) + 4.0 * std::cos(4.0 * g - 8.0 * g4 + 3.0 * g5) +
                     3.0 * std::sin(2.0 * g - 2.0 * g2) - 3.0 * std::sin(g5) -
                     3.0 * std::sin(2.0 * g - 2.0 * g5);
  // The -17" sin(node) nutation in longitude is added at the conversion.
  const double lambda = Ls + (sum - 17.0 * std::sin(node)) * arcsecondsToRadians;

  SunEphemeris s;
  // The factor is 0.98325 at g = 0 and 1.01675 at g = pi; the constant in front is not itself the
  // mean of a pure cosine, as cos(2g) is 1 at both ends.
  s.distance = (1.00014 - 0.01675 * std::cos(g) - 0.00014 * std::cos(2.0 * g)) * astronomicalUnit;
  // The Sun's ecliptic latitude is taken as zero, which leaves only these two products. At lambda
  // = pi/2 they give alpha = pi/2 and delta = eps.
  const double alpha = atan2Positive(std::cos(eps) * std::sin(lambda), std::cos(lambda));
  const double delta = arcsin(std::sin(eps) * std::sin(lambda));
  s.unitVector = {std::cos(delta) * std::cos(alpha), std::cos(delta) * std::sin(alpha), std::sin(delta)};
  for (int i = 0; i < 3; ++i) s.position[i] = s.distance * s.unitVector[i];
  return s;
}

// The distance and position come out in the unit of earthRadius and scale with it; the direction
// does not depend on it.
inline MoonEphemeris plainMoonPosition(double t, double julianDate0, double earthRadius) {
  const PlainTimeArguments ta = plainTimeArguments(t, julianDate0);
  const double d = ta.d, T = ta.T;
  const double l = plainArgument(0.374897, 0.03629164709, d);
  const double F = plainArgument(0.259091, 0.0367481952, d);
  const double D = plainArgument(0.827362, 0.03386319198, d);
  const double V = plainArgument(0.505498, 0.00445046867, d);
  const PlainSolarArguments sa = plainSolarArguments(ta);
  const double g = sa.g, Lm = sa.Lm, Ls = sa.Ls, node = sa.node, eps = sa.eps;

  using std::sin;
  using std::cos;
  // The argument of the Venus terms; it appears four times.
  const double lv = l - 18.0 * V + 16.0 * Ls;

  // Arcseconds again. Unlike the Sun's sum, this one already holds the -17 sin(node) term, so
  // nothing is added at the conversion; with the separate +7 sin(node) the net is -10. The two
  // terms with T change the lv terms: at T = 1 they amount to -7 sin(lv) and 13 cos(lv).
  const double sumLambda =
      22640.0 * sin(l) - 4586.0 * sin(l - 2.0 * D) + 2370.0 * sin(2.0 * D) + 769.0 * sin(2.0 * l) -
      668.0 * sin(g) - 412.0 * sin(2.0 * F) - 212.0 * sin(2.0 * l - 2.0 * D) -
      206.0 * sin(l - 2.0 * D + g) + 192.0 * sin(l + 2.0 * D) + 165.0 * sin(2.0 * D - g) +
      148.0 * sin(l - g) - 125.0 * sin(D) - 110.0 * sin(l + g) - 55.0 * sin(2.0 * F - 2.0 * D) -
      45.0 * sin(l + 2.0 * F) + 40.0 * sin(l - 2.0 * F) - 38.0 * sin(l - 4.0 * D) + 36.0 * sin(3.0 * l) -
      31.0 * sin(2.0 * l - 4.0 * D) + 28.0 * sin(l - 2.0 * D - g) - 24.0 * sin(2.0 * D + g) +
      19.0 * sin(l - D) + 18.0 * sin(D + g) - 17.0 * sin(node) + 15.0 * sin(l + 2.0 * D - g) +
      14.0 * sin(2.0 * l + 2.0 * D) + 14.0 * sin(4.0 * D) - 13.0 * sin(3.0 * l - 2.0 * D) -
      11.0 * sin(lv) + 10.0 * sin(2.0 * l - g) + 9.0 * sin(l - 2.0 * F - 2.0 * D) + 9.0 * cos(lv) -
      9.0 * sin(2.0 * l - 2.0 * D + g) - 8.0 * sin(l + D) + 8.0 * sin(2.0 * D - 2.0 * g) -
      8.0 * sin(2.0 * l + g) - 7.0 * sin(2.0 * g) - 7.0 * sin(l - 2.0 * D + 2.0 * g) + 7.0 * sin(node) -
      6.0 * sin(l - 2.0 * F + 2.0 * D) - 6.0 * sin(2.0 * F + 2.0 * D) - 4.0 * sin(l - 4.0 * D + g) +
      4.0 * T * cos(lv) - 4.0 * sin(2.0 * l + 2.0 * F) + 4.0 * T * sin(lv) -
      3.0 * sin(l + 2.0 * D + g) + 3.0 * sin(l - 2.0 * g) + 3.0 * sin(l - 3.0 * D) +
      3.0 * sin(l - 2.0 * D - 2.0 * g) - 3.0 * sin(2.0 * l - 4.0 * D + g) + 2.0 * sin(4.0 * l) +
      2.0 * sin(l + 4.0 * D) + 2.0 * sin(2.0 * l - D) - 2.0 * sin(2.0 * l - 2.0 * D - g) -
      2.0 * sin(2.0 * F - 2.0 * D + g) + 2.0 * sin(4.0 * D - g);
  const double lambda = Lm + sumLambda * arcsecondsToRadians;

  // F appears here only in odd multiples, and in the longitude and distance sums only in even
  // ones. Half a turn of F therefore flips the sign of the latitude and leaves the other two as
  // they were, a useful check on a term's argument. The leading term alone reaches about 5.13
  // degrees.
  const double sumBeta =
      18461.0 * sin(F) + 1010.0 * sin(l + F) + 1000.0 * sin(l - F) - 624.0 * sin(F - 2.0 * D) -
      199.0 * sin(l - F - 2.0 * D) - 167.0 * sin(l + F - 2.0 * D) + 117.0 * sin(F + 2.0 * D) +
      62.0 * sin(2.0 * l + F) + 33.0 * sin(l - F + 2.0 * D) + 32.0 * sin(2.0 * l - F) -
      30.0 * sin(F - 2.0 * D + g) - 16.0 * sin(2.0 * l + F - 2.0 * D) + 15.0 * sin(l + F + 2.0 * D) +
      12.0 * sin(F - 2.0 * D - g) - 9.0 * sin(l - F - 2.0 * D + g) + 8.0 * sin(F + 2.0 * D - g) -
      8.0 * sin(F + node) - 7.0 * sin(l + F - 2.0 * D + g) - 7.0 * sin(l + F - 4.0 * D) +
      7.0 * sin(l + F - g) - 6.0 * sin(3.0 * F) + 6.0 * sin(l - F - g) - 6.0 * sin(F + g) -
      5.0 * sin(l + F + g) - 5.0 * sin(l - F + g) - 5.0 * sin(F + D) + 5.0 * sin(F - D) +
      5.0 * sin(F - g) + 4.0 * sin(3.0 * l + F) - 4.0 * sin(F - 4.0 * D) + 3.0 * sin(l - 3.0 * F) -
      3.0 * sin(l - F - 4.0 * D) - 2.0 * sin(3.0 * F - 2.0 * D) + 2.0 * sin(l - F + 2.0 * D - g) +
      2.0 * sin(2.0 * l - F + 2.0 * D) - 2.0 * sin(2.0 * l - F - 4.0 * D) +
      2.0 * sin(2.0 * l - F - 2.0 * D) + 2.0 * sin(3.0 * l - F);
  const double beta = sumBeta * arcsecondsToRadians;

  // Cosines only, in Earth radii. The constant term with a radius of 6378.14 km is about 385,000
  // km.
  const double radii =
      60.36298 - 3.27746 * cos(l) - 0.57994 * cos(l - 2.0 * D) - 0.46357 * cos(2.0 * D) -
      0.08904 * cos(2.0 * l) + 0.03865 * cos(2.0 * l - 2.0 * D) - 0.03237 * cos(2.0 * D - g) -
      0.02688 * cos(l + 2.0 * D) - 0.02358 * cos(l - 2.0 * D + g) - 0.0203 * cos(l - g) +
      0.01719 * cos(D) + 0.01671 * cos(l + g) + 0.01247 * cos(l - 2.0 * F) + 0.00704 * cos(g) +
      0.00529 * cos(2.0 * D + g) - 0.00524 * cos(l - 4.0 * D) + 0.00398 * cos(l - 2.0 * D - g) -
      0.00366 * cos(3.0 * l) - 0.00295 * cos(2.0 * l - 4.0 * D) - 0.00263 * cos(D + g) +
      0.00249 * cos(3.0 * l - 2.0 * D) - 0.00221 * cos(l + 2.0 * D - g) +
      0.00185 * cos(2.0 * F - 2.0 * D) - 0.00161 * cos(2.0 * D - 2.0 * g) +
      0.00147 * cos(l + 2.0 * F - 2.0 * D) - 0.00142 * cos(4.0 * D) +
      0.00139 * cos(2.0 * l - 2.0 * D + g) - 0.00118 * cos(l - 4.0 * D + g) -
      0.00116 * cos(2.0 * l + 2.0 * D) - 0.0011 * cos(2.0 * l - g);

  MoonEphemeris m;
  m.distance = radii * earthRadius;
  const EquatorialAngles e = eclipticToEquatorial(lambda, beta, eps);
  // Shared by x and y; with the sine of the declination in z, the vector's length equals
  // m.distance up to rounding.
  const double cd = cos(e.declination);
  m.position = {m.distance * cd * cos(e.rightAscension), m.distance * cd * sin(e.rightAscension),
                m.distance * sin(e.declination)};
  return m;
}

}  // namespace tavo::reference
