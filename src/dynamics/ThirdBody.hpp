// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Point-mass attraction of the Moon and the Sun on the spacecraft, relative to
// the Earth (direct attraction minus the attraction on the Earth's centre).

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"

namespace tavo {

constexpr double moonGravitationalParameter = 4902.793;       // km^3/s^2
constexpr double sunGravitationalParameter = 132712438000.0;  // km^3/s^2

// -mu (d / |d|^3 + r_b / R_b^3), d = position - r_b, for a body at r_b (km)
// with ephemeris distance R_b (km): km/s^2.
Vector3 thirdBodyTerm(const Vector3& position, const Vector3& bodyPosition, double bodyDistance,
                      double mu);

// At simulation time t (s) for the state x: sets model.moonAccel when
// moonGravityEnabled and model.sunAccel when sunGravityEnabled; the other
// accumulator is left as it is.
void thirdBodyAcceleration(ForceModel& model, double t, const StateVector& x);

}  // namespace tavo
