// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The spacecraft's equations of motion under the force model of a run.

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"

namespace tavo {

// x' at simulation time t (s) for the state x (km, km/s): the velocity, then
// the sum geopotential + drag + radiation pressure + Moon + Sun of the
// accumulators after the enabled force terms have been evaluated at (t, x).
// The geopotential is always evaluated; the other terms only when switched
// on; drag here only with the U.S. 1976 table (the Jacchia model is
// evaluated once per step by the integrator).
StateVector derivatives(ForceModel& model, double t, const StateVector& x);

// Sets the five acceleration accumulators to zero (the start of every run),
// so that a term switched off since an earlier run leaves nothing behind.
void clearAccelerations(ForceModel& model);

}  // namespace tavo
