// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Times to the next perigee and ascending node, and the J2-perturbed periods,
// for the summary screen. Call only for closed orbits (a > 0, 0 <= e < 1).

#include "orbit/OrbitalElements.hpp"

namespace tavo {

struct TimesToPerigeeAndNode {
  double timeToPerigee = 0.0;        // s, in [0, period)
  double timeToAscendingNode = 0.0;  // s, in [0, period)
};

// Two-body times (s) from the state described by e, w, nu (fields 2, 4, 6) to
// the next perigee passage and the next ascending node, with the Keplerian
// period of field 7. At perigee the time to perigee is 0 (not one period).
TimesToPerigeeAndNode timesToPerigeeAndNode(const OrbitalElements& elements);

struct PerturbedPeriods {
  double nodalPeriod = 0.0;        // s, node to node
  double anomalisticPeriod = 0.0;  // s, perigee to perigee
};

// First-order J2 nodal and anomalistic periods (s) of a, e, i, w (fields
// 1..4), with constants.mu, earthRadius and j2. With j2 = 0 both are the
// Keplerian period.
PerturbedPeriods perturbedPeriods(const OrbitalElements& elements, const OrbitConstants& constants);

}  // namespace tavo
