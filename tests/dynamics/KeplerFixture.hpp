// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// An independent two-body solution for the integrator tests: the state on a
// Kepler ellipse at a given mean anomaly, by Newton's method on Kepler's
// equation and the perifocal-to-inertial rotation.

#include <cmath>

#include "astro/Vector3.hpp"

namespace tavo::testing {

struct KeplerOrbit {
  double mu;            // km^3/s^2
  double a;             // km
  double e;             // -
  double inclination;   // rad
  double raan;          // rad
  double perigeeArg;    // rad
  double meanAnomaly0;  // rad at t = 0

  double meanMotion() const { return std::sqrt(mu / (a * a * a)); }
  double period() const { return 2.0 * M_PI / meanMotion(); }

  // State (km, km/s) at time t (s).
  StateVector stateAt(double t) const {
    const double m = meanAnomaly0 + meanMotion() * t;
    double ecc = m;
    for (int k = 0; k < 50; ++k) {
      const double step = (ecc - e * std::sin(ecc) - m) / (1.0 - e * std::cos(ecc));
      ecc -= step;
      if (std::fabs(step) < 1e-16) break;
    }
    const double b = a * std::sqrt(1.0 - e * e);
    const double r = a * (1.0 - e * std::cos(ecc));
    const double eDot = meanMotion() * a / r;
    const double p[2] = {a * (std::cos(ecc) - e), b * std::sin(ecc)};
    const double v[2] = {-a * std::sin(ecc) * eDot, b * std::cos(ecc) * eDot};
    // Columns of the rotation Rz(raan) Rx(i) Rz(w) for the perifocal x and y axes.
    const double cO = std::cos(raan), sO = std::sin(raan);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    const double cw = std::cos(perigeeArg), sw = std::sin(perigeeArg);
    const double px[3] = {cO * cw - sO * sw * ci, sO * cw + cO * sw * ci, sw * si};
    const double py[3] = {-cO * sw - sO * cw * ci, -sO * sw + cO * cw * ci, cw * si};
    StateVector s;
    for (int k = 0; k < 3; ++k) {
      s[k] = p[0] * px[k] + p[1] * py[k];
      s[3 + k] = v[0] * px[k] + v[1] * py[k];
    }
    return s;
  }
};

// Two-body derivative, for driving the integrator without a force model.
inline StateVector twoBodyDerivative(double mu, const StateVector& x) {
  const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double k = -mu / (r * r * r);
  return {x[3], x[4], x[5], k * x[0], k * x[1], k * x[2]};
}

inline double positionError(const StateVector& a, const StateVector& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}
inline double velocityError(const StateVector& a, const StateVector& b) {
  return std::sqrt((a[3] - b[3]) * (a[3] - b[3]) + (a[4] - b[4]) * (a[4] - b[4]) +
                   (a[5] - b[5]) * (a[5] - b[5]));
}

}  // namespace tavo::testing
