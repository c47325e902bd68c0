// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// An independent Runge-Kutta-Fehlberg 7(8) propagator as the program's peer
// in the whole-run timing: Boost.Odeint's runge_kutta_fehlberg78 in its
// controlled stepper (error checked against the absolute and the relative
// tolerance, the step chosen by Odeint), over the reference force model.

#include <vector>

#include "ReferenceModel.hpp"
#include "ReferenceTypes.hpp"

namespace tavo::validate {

struct PeerRun {
  std::vector<State6> states;  // at the times asked for
  long long evaluations = 0;   // of the force model
};

// States at each of times (s, increasing, the first at the start) from x0,
// with the absolute and relative tolerance both `tolerance` (as the program
// uses its own) and a first step of 180 s (the program's).
PeerRun integratePeer(const ReferenceModel& model, const State6& x0, const std::vector<double>& times,
                      double tolerance);

// A reference for the whole-run comparison: states at each of times by the
// same controlled RKF 7(8) at `tolerance`, but with the switches of the
// radiation pressure (the shadow's edges) located, the shadow state held in
// between. A step that ends on the other side of an edge is taken back and
// the edge found by bisection on the shadow's boundary function along one
// step from its start, so no step straddles a jump of the force and the
// integration converges as the tolerance falls (where the plain one, whose
// error estimate looks at the ends of a step only, does not).
std::vector<State6> integrateLocatedReference(const ReferenceModel& model, const State6& x0,
                                              const std::vector<double>& times, double tolerance);

}  // namespace tavo::validate
