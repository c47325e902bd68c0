// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Mean orbital elements: osculating elements with the first-order
// short-period perturbations of the Earth's J2 removed.

#include <array>
#include <cstdint>

#include "orbit/ElementConversions.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

// The working element set of the mean-element theory, index 0..5:
// a (km), e, i, raan, w, M (rad). Note raan before w, the reverse of fields 4
// and 5 of OrbitalElements.
using WorkingElements = std::array<double, 6>;

// Conversion directions of convertMeanOsculating.
constexpr std::int16_t meanToOsculatingDirection = 1;
constexpr std::int16_t osculatingToMeanDirection = 2;

// First-order short-period J2 correction D (same order and units as the
// working set) of the mean set x: osculating = mean + D. Uses constants.mu,
// earthRadius and j2; j2 = 0 gives D = 0. Needs a > 0 and 0 <= e < 1. The
// angle corrections may carry whole turns; callers reduce the sums.
WorkingElements shortPeriodJ2(const WorkingElements& x, const OrbitConstants& constants);

// direction: 1 mean to osculating, 2 (or any other value) osculating to mean.
// Mean to osculating (direction 1): x + shortPeriodJ2(x), with i, raan, w, M
// reduced to [0, 2pi); the eccentricity is not limited.
// Osculating to mean (direction 2): the mean set whose direction-1 image is x,
// solved in the non-singular variables (a, e cos w, e sin w, i, raan, w + M) so
// that it converges for every closed orbit, circular ones included; mean e is
// never negative, i, raan, w, M are in [0, 2pi). Where the fixed iteration
// below converges, the two agree to rounding.
WorkingElements convertMeanOsculating(std::int16_t direction, const WorkingElements& x,
                                      const OrbitConstants& constants);

// The classical osculating-to-mean iteration: N fixed-point steps
// mean = x - shortPeriodJ2(mean) from mean = x, a negative e set to 0 at each
// step, N = 40, 30, 20 or 10 for osculating e below 0.001, 0.01, 0.1 or above.
// It does not converge when e is below the short-period amplitude of e (about
// 1e-3 for low orbits), where argument of perigee and mean anomaly swing from
// step to step; kept so that the converging solution can be checked against it.
WorkingElements osculatingToMeanFixedIteration(const WorkingElements& x, const OrbitConstants& constants);
// The step count N of the fixed iteration for osculating eccentricity e.
int fixedIterationCount(double e);

// Osculating fields 1..6 (a km, e, i, w, raan, nu rad) of mean elements given
// as a, e, i, w, raan, nu (rad); the other fields are zero. Refuses a <= 0,
// e outside [0, 1), and a mean orbit whose osculating one would not be closed.
[[nodiscard]] ElementsResult meanToOsculating(double a, double e, double i, double argumentOfPerigee,
                                              double raan, double trueAnomaly,
                                              const OrbitConstants& constants,
                                              OrbitalElements& osculating);

// All 28 fields of the mean elements at simulation time t (s) of the
// osculating fields 1..6: fields 1..6 are the mean elements, every derived
// field that of the mean state (stateToElements of elementsToState of them).
// Refuses an osculating set that is not a closed orbit, one whose mean orbit
// is not closed, and one that no mean set maps to (the solution did not
// converge: an orbit far outside the theory's reach, as one falling through
// the atmosphere).
[[nodiscard]] ElementsResult osculatingToMean(double t, const OrbitalElements& osculating,
                                              const OrbitConstants& constants, OrbitalElements& mean);

}  // namespace tavo
