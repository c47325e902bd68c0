// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "orbit/OrbitTimes.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "orbit/Kepler.hpp"

namespace tavo {

TimesToPerigeeAndNode timesToPerigeeAndNode(const OrbitalElements& elements) {
  const double e = elements[eccentricityField];
  const double argp = elements[argumentOfPerigeeField];
  const double nu = elements[trueAnomalyField];
  const double period = elements[periodField];

  TimesToPerigeeAndNode out;
  const double ea = eccentricFromTrueAnomaly(nu, e);
  // Kepler's equation gives the mean anomaly ea - e sin(ea); its negative, scaled by period / 2pi,
  // is the time to perigee, so a state past perigee comes out negative and gains one period below.
  out.timeToPerigee = (e * std::sin(ea) - ea) * period / twoPi;
  if (out.timeToPerigee < 0.0) out.timeToPerigee += period;

  // The node is crossed where nu + w is a full turn. With e = 0, w = 90 deg and nu = 315 deg, the
  // node lies at 270 deg, so the difference is -1/8 period and becomes 7/8.
  const double nodeTrueAnomaly = twoPi - argp;
  const double nodeEa = eccentricFromTrueAnomaly(nodeTrueAnomaly, e);
  out.timeToAscendingNode = (nodeEa - ea - e * (std::sin(nodeEa) - std::sin(ea))) * period / twoPi;
  if (out.timeToAscendingNode < 0.0) out.timeToAscendingNode += period;
  return out;
}

PerturbedPeriods perturbedPeriods(const OrbitalElements& elements, const OrbitConstants& constants) {
  const double a = elements[semimajorAxisField];
  const double e = elements[eccentricityField];
  const double i = elements[inclinationField];
  const double argp = elements[argumentOfPerigeeField];
  const double j2 = constants.j2;

  // Computed from a and mu, so field 7 need not be filled in.
  const double period = twoPi * a * std::sqrt(a / constants.mu);
  const double s = std::sin(i) * std::sin(i);
  const double ratio = a / constants.earthRadius;
  const double aa = ratio * ratio;
  // This is p / r at the ascending node, where nu = -w.
  const double kappa = 1.0 + e * std::cos(argp);
  const double oneMinusE2 = 1.0 - e * e;

  // Vanishes at sin^2 i = 0.8, about 63.4 deg, leaving only t2.
  const double t1 = -0.75 * j2 * (4.0 - 5.0 * s) / (std::sqrt(oneMinusE2) * kappa * kappa * aa);
  const double t2 = -1.5 * j2 * kappa * kappa * kappa / (oneMinusE2 * oneMinusE2 * oneMinusE2 * aa);
  const double sw = std::sin(argp);
  const double oneMinusE = 1.0 - e;

  PerturbedPeriods out;
  out.nodalPeriod = period * (1.0 + t1 + t2);
  // Here sin i sin w is the sine of perigee's declination, and a (1 - e) is its radius.
  out.anomalisticPeriod =
      period * (1.0 - 1.5 * j2 * (1.0 - 3.0 * s * sw * sw) / (oneMinusE * oneMinusE * oneMinusE * aa));
  return out;
}

}  // namespace tavo
