// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Solar radiation pressure, switched off in the Earth's shadow.

#include "astro/Ephemeris.hpp"
#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"

namespace tavo {

// Whether the position r (km, geocentric) lies in the shadow that switches
// the pressure off: the umbra or the penumbra of an Earth of earthRadius (km)
// with a 90 km atmosphere, for the Sun sun. Its cones' half-angles and the
// Earth's angular radius are arcsines and the edges sines of their sums; away
// from the edges the same answer comes from the sines alone.
bool inEarthShadow(const Vector3& r, const SunEphemeris& sun, double earthRadius);

// At simulation time t (s) for the state x: sets model.srpAccel (km/s^2),
// directed away from the Sun and scaled with the inverse square of the Sun
// distance; at 1 AU its magnitude is 4.4e-9 srpCoefficient srpArea (m^2) /
// spacecraftMass (kg). Umbra and penumbra of an Earth with a 90 km atmosphere
// both count as full shadow: the acceleration is then exactly zero. The caller
// tests srpEnabled.
void srpAcceleration(ForceModel& model, double t, const StateVector& x);

}  // namespace tavo
