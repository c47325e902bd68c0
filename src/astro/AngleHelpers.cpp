// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "astro/AngleHelpers.hpp"

#include <cmath>

namespace tavo {

// Stateless reductions and inverse functions on plain doubles; arccos is built on arcsin, and
// geodeticFromGeocentric takes its altitude from geodeticAltitudeFromGeocentric.
double mod2pi(double x) {
  double a = x - std::trunc(x / twoPi) * twoPi;
  if (a < 0.0) a += twoPi;
  // A tiny negative remainder plus twoPi can round to twoPi itself, which the half-open range
  // excludes.
  if (a == twoPi) a = 0.0;
  return a;
}

double arcsin(double x) {
  // Keeps the square root below from a negative argument and the division from zero.
  if (std::fabs(x) >= 1.0) return sgn(x) * halfPi;
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double arccos(double x) { return halfPi - arcsin(x); }

double atan2Positive(double y, double x) {
  constexpr double eps = 1e-08;
  // A y just below zero with x > 0 gives 0, not an angle near 2pi.
  if (std::fabs(y) < eps) return (1.0 - sgn(x)) * halfPi;
  const double c = (2.0 - sgn(y)) * halfPi;
  if (std::fabs(x) < eps) return c;
  // c is the middle of the upper or lower half-turn: y = -1, x = 1 gives 3pi/2 - (pi/4 - pi/2) =
  // 7pi/4.
  return c + sgn(y) * sgn(x) * (std::fabs(std::atan(y / x)) - halfPi);
}

double geodeticAltitudeFromGeocentric(double rmag, double declination, double earthRadius, double flattening) {
  const double rho = earthRadius / rmag;
  const double f = flattening;
  const double d = declination;
  // At the equator this is rmag - earthRadius; at a pole the first term gives f, hence rmag -
  // earthRadius * (1 - f).
  return rmag + earthRadius * (0.5 * f * (1.0 - std::cos(2.0 * d)) +
                               f * f * (0.25 * rho - 0.0625) * (1.0 - std::cos(4.0 * d)) - 1.0);
}

GeodeticPoint geodeticFromGeocentric(double rmag, double declination, double earthRadius,
                                     double flattening) {
  const double rho = earthRadius / rmag;
  const double f = flattening;
  const double d = declination;
  GeodeticPoint p;
  p.geodeticLatitude = d + f * rho * std::sin(2.0 * d) + f * f * rho * (rho - 0.25) * std::sin(4.0 * d);
  p.geodeticAltitude = geodeticAltitudeFromGeocentric(rmag, declination, earthRadius, flattening);
  return p;
}

}  // namespace tavo
