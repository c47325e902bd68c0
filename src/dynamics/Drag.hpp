// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Atmospheric drag on the spacecraft.

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"

namespace tavo {

// km: below this geodetic altitude the Jacchia model gives no drag.
constexpr double jacchiaLowerAltitude = 90.0;

// Drag at simulation time t (s) for the state x (km, km/s): sets
// model.atmosphericDensity (kg/km^3) and model.dragAccel (km/s^2).
// The density is the U.S. 1976 table's (AtmosphereModel::us1976) or else the
// Jacchia 1970 model's (zero below 90 km), at the geodetic altitude and
// latitude of x. The atmosphere co-rotates rigidly with the Earth about z; the
// acceleration is -0.5 rho ballisticFactor |w| w for the velocity w relative to it.
void dragAcceleration(ForceModel& model, double t, const StateVector& x);

}  // namespace tavo
