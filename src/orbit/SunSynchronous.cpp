// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "orbit/SunSynchronous.hpp"

#include <cmath>

namespace tavo {

namespace {

// -3/2 n J2 (R / p)^2: the node rate of an orbit in the equator's plane.
double equatorialNodeRate(double a, double e, double mu, double earthRadius, double j2) {
  const double n = std::sqrt(mu / (a * a * a));
  const double p = a * (1.0 - e * e);
  return -1.5 * n * j2 * (earthRadius / p) * (earthRadius / p);
}

}  // namespace

double nodeRateJ2(double a, double e, double i, double mu, double earthRadius, double j2) {
  return equatorialNodeRate(a, e, mu, earthRadius, j2) * std::cos(i);
}

std::optional<double> sunSynchronousInclination(double a, double e, double mu, double earthRadius, double j2) {
  if (!(a > 0.0 && e >= 0.0 && e < 1.0 && mu > 0.0 && j2 > 0.0 && earthRadius > 0.0)) return std::nullopt;
  const double cosine = meanSunRate / equatorialNodeRate(a, e, mu, earthRadius, j2);
  if (!(cosine >= -1.0 && cosine <= 1.0)) return std::nullopt;
  return std::acos(cosine);
}

}  // namespace tavo
