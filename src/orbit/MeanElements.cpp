// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "orbit/MeanElements.hpp"

#include <algorithm>
#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "orbit/Kepler.hpp"

namespace tavo {

namespace {

enum WorkingIndex { wA = 0, wE = 1, wI = 2, wRaan = 3, wArgp = 4, wM = 5 };

constexpr std::int16_t meanToTrueMode = 2;
constexpr std::int16_t trueToMeanMode = 5;

// Non-singular form of a working set: a, e cos w, e sin w, i, raan, w + M.
using NonSingularElements = std::array<double, 6>;

// Iteration cap and step size (in e, rad and a / a) at which the non-singular
// solution counts as converged: rounding level, since each step gains about
// three digits (the corrections are of order J2).
constexpr int meanSolutionIterationLimit = 40;
constexpr double meanSolutionStepLimit = 1e-15;

NonSingularElements nonSingularOf(const WorkingElements& x) {
  return {x[wA], x[wE] * std::cos(x[wArgp]), x[wE] * std::sin(x[wArgp]), x[wI], x[wRaan],
          x[wArgp] + x[wM]};
}

// Back to a working set; the eccentricity vector's direction by the plain
// inverse tangent, which has no absolute tolerance that would swallow a small e.
WorkingElements workingOf(const NonSingularElements& z) {
  const double e = std::hypot(z[1], z[2]);
  const double argp = e > 0.0 ? std::atan2(z[2], z[1]) : 0.0;
  WorkingElements x{z[0], e, z[3], z[4], argp, z[5] - argp};
  for (int k = wI; k <= wM; ++k) x[k] = mod2pi(x[k] + twoPi);
  return x;
}

double wrappedDifference(double x, double y) { return std::remainder(x - y, twoPi); }

// Largest difference of two working sets in the non-singular variables: a
// relative, the others absolute (e, rad).
double nonSingularDistance(const WorkingElements& x, const WorkingElements& y) {
  const NonSingularElements zx = nonSingularOf(x);
  const NonSingularElements zy = nonSingularOf(y);
  double d = std::fabs(zx[0] - zy[0]) / std::fabs(zx[0]);
  d = std::max(d, std::fabs(zx[1] - zy[1]));
  d = std::max(d, std::fabs(zx[2] - zy[2]));
  for (int k = 3; k < 6; ++k) d = std::max(d, std::fabs(wrappedDifference(zx[k], zy[k])));
  return d;
}

// Residual of direction 1 (e, rad, a / a) up to which a mean set counts as
// the solution for an osculating set: about 1e-8 km in position.
constexpr double meanSolutionAcceptance = 1e-12;

// Residual (as meanSolutionAcceptance) above which the solution below has not
// been found: about 7 m in position. A converged one is at rounding level, or
// up to 1e-8 for circular orbits, whose eccentricity vector atan2Positive's
// tolerance blurs (measured: 1.1e-9). Far outside the theory's reach (an orbit
// falling through the atmosphere, e near 1) the iteration wanders instead,
// with residuals of 1e-2 to 50; every orbit with its perigee 100 km up or
// higher converges.
constexpr double meanSolutionFailure = 1e-6;

// Mean set z with direction1(z) = x, by z <- z - (direction1(z) - x) in
// non-singular variables. The map's deviation from the identity is of order J2
// there and smooth through e = 0, so this contracts by about 1e-3 a step for
// every closed orbit; in (e, w, M) the same step is singular when e is below the
// short-period amplitude of e. residualSize: the size of the last correction
// computed, which bounds the residual of the set returned.
WorkingElements solveInNonSingularVariables(const WorkingElements& x, const OrbitConstants& constants,
                                            double& residualSize);

// The mean set of the osculating working set x (direction 2); false when no
// mean set maps to x.
bool meanOfOsculating(const WorkingElements& x, const OrbitConstants& constants, WorkingElements& mean);

}  // namespace

WorkingElements shortPeriodJ2(const WorkingElements& x, const OrbitConstants& constants) {
  const double a = x[wA];
  const double e = x[wE];
  const double i = x[wI];
  const double raan = x[wRaan];
  const double w = x[wArgp];
  const double mu = constants.mu;

  double nu = convertAnomaly(meanToTrueMode, x[wM], e);
  nu = mod2pi(nu + twoPi);
  const double m = mod2pi(x[wM] + twoPi);

  const double si = std::sin(i);
  const double ci = std::cos(i);
  const double ci2 = ci * ci;
  const double si2 = si * si;
  const double u = nu + w;
  const double eta = std::sqrt(1.0 - e * e);
  const double kappa = 1.0 + e * std::cos(nu);
  const double p = a * (1.0 - e * e);
  const double r = p / kappa;
  const double rdot = std::sqrt(mu / p) * e * std::sin(nu);
  const double ratio = constants.earthRadius / p;
  const double gamma = constants.j2 * (ratio * ratio);
  const double c = (3.0 * ci2 - 1.0) / (1.0 + eta);

  const double sinNu = std::sin(nu);
  const double cosNu = std::cos(nu);
  const double nuPlus2w = nu + 2.0 * w;
  const double threeNuPlus2w = 3.0 * nu + 2.0 * w;
  const double centre = nu - m;  // equation of the centre

  // Short-period terms in the polar-nodal variables p, i, raan, r, rdot, u.
  const double di = 0.75 * gamma * si * ci *
                    (e * std::cos(nuPlus2w) + std::cos(2.0 * u) + (e / 3.0) * std::cos(threeNuPlus2w));
  // cos i in di cancels the one divided here: finite for polar orbits.
  const double dp = 2.0 * p * (si / ci) * di;
  const double draan = -1.5 * gamma * ci *
                       (centre + e * sinNu - 0.5 * std::sin(2.0 * u) - 0.5 * e * std::sin(nuPlus2w) -
                        (e / 6.0) * std::sin(threeNuPlus2w));
  const double dr = -0.25 * p * gamma *
                    ((3.0 * ci2 - 1.0) * (2.0 * eta / kappa + e * cosNu / (1.0 + eta) + 1.0) -
                     si2 * std::cos(2.0 * u));
  const double drdot = 0.25 * std::sqrt(mu / p) * gamma *
                       ((eta * (1.0 + eta) + kappa * kappa) * c * e * sinNu -
                        2.0 * si2 * kappa * kappa * std::sin(2.0 * u));
  const double du = -0.125 * gamma *
                    (6.0 * (1.0 - 5.0 * ci2) * centre + 4.0 * e * sinNu * ((1.0 - 6.0 * ci2) - c) -
                     c * e * e * std::sin(2.0 * nu) + (10.0 * ci2 - 4.0) * e * std::sin(nuPlus2w) +
                     (7.0 * ci2 - 1.0) * std::sin(2.0 * u) + 2.0 * ci2 * e * std::sin(threeNuPlus2w));

  const double p1 = p + dp;
  const double i1 = i + di;
  const double raan1 = raan + draan;
  const double r1 = r + dr;
  const double rdot1 = rdot + drdot;
  const double u1 = u + du;

  // Back to elements: e cos nu and e sin nu of the perturbed orbit.
  const double ecosNu = p1 / r1 - 1.0;
  const double esinNu = std::sqrt(p1 / mu) * rdot1;
  const double e1 = std::sqrt(ecosNu * ecosNu + esinNu * esinNu);
  const double nu1 = atan2Positive(esinNu, ecosNu);
  const double a1 = p1 / (1.0 - e1 * e1);
  const double w1 = u1 - nu1;
  const double m1 = convertAnomaly(trueToMeanMode, nu1, e1);

  return {a1 - a, e1 - e, i1 - i, raan1 - raan, w1 - w, m1 - m};
}

int fixedIterationCount(double e) {
  if (e < 0.001) return 40;
  if (e < 0.01) return 30;
  if (e < 0.1) return 20;
  return 10;
}

WorkingElements osculatingToMeanFixedIteration(const WorkingElements& x, const OrbitConstants& constants) {
  const int n = fixedIterationCount(x[wE]);
  WorkingElements estimate = x;
  WorkingElements y = x;
  for (int count = 1; count <= n; ++count) {
    const WorkingElements d = shortPeriodJ2(estimate, constants);
    for (int k = 0; k < 6; ++k) y[k] = x[k] - d[k];
    if (y[wE] < 0.0) y[wE] = 0.0;
    for (int k = wI; k <= wM; ++k) y[k] = mod2pi(y[k] + twoPi);
    estimate = y;
  }
  return y;
}

WorkingElements convertMeanOsculating(std::int16_t direction, const WorkingElements& x,
                                      const OrbitConstants& constants) {
  if (direction == meanToOsculatingDirection) {
    const WorkingElements d = shortPeriodJ2(x, constants);
    WorkingElements y;
    for (int k = 0; k < 6; ++k) y[k] = x[k] + d[k];
    for (int k = wI; k <= wM; ++k) y[k] = mod2pi(y[k] + twoPi);
    return y;
  }

  WorkingElements mean;
  (void)meanOfOsculating(x, constants, mean);
  return mean;
}

namespace {

bool meanOfOsculating(const WorkingElements& x, const OrbitConstants& constants, WorkingElements& mean) {
  // Where the classical iteration has found the mean set (its image under
  // direction 1 is x) its result stands, bit for bit; otherwise (e below the
  // short-period amplitude, where it wanders or sticks at e = 0) the
  // non-singular solution replaces it.
  const WorkingElements classical = osculatingToMeanFixedIteration(x, constants);
  const WorkingElements image = convertMeanOsculating(meanToOsculatingDirection, classical, constants);
  if (nonSingularDistance(image, x) <= meanSolutionAcceptance) {
    mean = classical;
    return true;
  }
  double residualSize = HUGE_VAL;
  mean = solveInNonSingularVariables(x, constants, residualSize);
  return residualSize <= meanSolutionFailure;
}

WorkingElements solveInNonSingularVariables(const WorkingElements& x, const OrbitConstants& constants,
                                            double& residualSize) {
  const NonSingularElements target = nonSingularOf(x);
  NonSingularElements z = target;
  double previousStep = HUGE_VAL;
  for (int iteration = 0; iteration < meanSolutionIterationLimit; ++iteration) {
    const NonSingularElements image =
        nonSingularOf(convertMeanOsculating(meanToOsculatingDirection, workingOf(z), constants));
    NonSingularElements residual;
    residual[0] = image[0] - target[0];
    residual[1] = image[1] - target[1];
    residual[2] = image[2] - target[2];
    for (int k = 3; k < 6; ++k) residual[k] = wrappedDifference(image[k], target[k]);

    double step = std::fabs(residual[0]) / target[0];
    for (int k = 1; k < 6; ++k) step = std::max(step, std::fabs(residual[k]));
    residualSize = step;
    // Past rounding level the step no longer shrinks; the last one taken is kept.
    if (!(step < previousStep)) break;
    for (int k = 0; k < 6; ++k) z[k] -= residual[k];
    if (step <= meanSolutionStepLimit) break;
    previousStep = step;
  }
  return workingOf(z);
}

}  // namespace

ElementsResult meanToOsculating(double a, double e, double i, double argumentOfPerigee, double raan,
                                double trueAnomaly, const OrbitConstants& constants,
                                OrbitalElements& osculating) {
  for (double v : {a, e, i, argumentOfPerigee, raan, trueAnomaly}) {
    if (!std::isfinite(v)) return ElementsResult::notClosedOrbit;
  }
  if (!(a > 0.0) || !(e >= 0.0 && e < 1.0)) return ElementsResult::notClosedOrbit;

  const double ea = eccentricFromTrueAnomaly(trueAnomaly, e);
  const double m = ea - e * std::sin(ea);
  const WorkingElements x{a, e, i, raan, argumentOfPerigee, m};
  WorkingElements y = convertMeanOsculating(meanToOsculatingDirection, x, constants);
  if (!(y[wA] > 0.0) || !(std::fabs(y[wE]) < 1.0) || !std::isfinite(y[wA])) {
    return ElementsResult::notClosedOrbit;
  }
  std::swap(y[wRaan], y[wArgp]);  // now a, e, i, w, raan, M

  const KeplerSolution k = solveKepler(y[5], y[1]);
  const double nu = trueFromEccentricAnomaly(k.sinE, k.cosE, y[1]);

  OrbitalElements out;
  setClassicalElements(out, y[0], y[1], y[2], y[3], y[4], nu);
  osculating = out;
  return ElementsResult::closedOrbit;
}

ElementsResult osculatingToMean(double t, const OrbitalElements& osculating, const OrbitConstants& constants,
                                OrbitalElements& mean) {
  const double a = osculating[semimajorAxisField];
  const double e = osculating[eccentricityField];
  const double nu = osculating[trueAnomalyField];
  for (int k = 1; k <= 6; ++k) {
    if (!std::isfinite(osculating[k])) return ElementsResult::notClosedOrbit;
  }
  if (!(a > 0.0) || !(e >= 0.0 && e < 1.0)) return ElementsResult::notClosedOrbit;

  const double ea = eccentricFromTrueAnomaly(nu, e);
  const WorkingElements x{a, e, osculating[inclinationField], osculating[raanField],
                          osculating[argumentOfPerigeeField], ea - e * std::sin(ea)};
  WorkingElements y;
  if (!meanOfOsculating(x, constants, y)) return ElementsResult::notClosedOrbit;
  std::swap(y[wRaan], y[wArgp]);  // now a, e, i, w, raan, M

  const KeplerSolution k = solveKepler(y[5], y[1]);
  OrbitalElements meanSet;
  setClassicalElements(meanSet, y[0], y[1], y[2], y[3], y[4], trueFromEccentricAnomaly(k.sinE, k.cosE, y[1]));

  StateVector state;
  if (elementsToState(meanSet, constants, state) != ElementsResult::closedOrbit) {
    return ElementsResult::notClosedOrbit;
  }
  return stateToElements(t, state, constants, mean);
}

}  // namespace tavo
