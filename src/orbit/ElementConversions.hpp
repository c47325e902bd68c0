// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Inertial state vector to and from orbital elements.
//
// Both conversions are for closed orbits: semimajor axis > 0 and
// eccentricity < 1. Outside that domain they refuse with
// ElementsResult::notClosedOrbit and leave their output as it was, so that no
// NaN or infinity ever reaches a table or a screen.

#include "astro/Vector3.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

enum class ElementsResult {
  closedOrbit,     // converted
  notClosedOrbit,  // a <= 0, e >= 1, zero position or angular momentum,
                   // or non-finite input
};

// Tolerance of the near-equatorial (i) and near-circular (e) tests.
constexpr double nearZeroElementTolerance = 1e-10;

// All 28 fields of the osculating elements of an inertial state.
//   t: simulation time (s), for the Earth-fixed quantities through the
//      Greenwich angle earthRotationRate t + gst0.
//   state: position (km), velocity (km/s), Earth-centred inertial.
//   constants: mu, earthRadius and flattening (geodetic quantities), gst0.
// Near-equatorial orbits (i <= 1e-10) get raan 0 and, as node longitude, the
// Greenwich angle itself. Retrograde equatorial ones (within 1e-10 of i = pi)
// get raan 0 too, their node longitude being that of a node at raan 0
// (mod2pi(-Greenwich angle)); the equinoctial frame, undefined at i = pi, is
// replaced there by its limit. Near-circular ones (e <= 1e-10) get argument of
// perigee 0, so the true anomaly is then the argument of latitude. Angles
// are in [0, 2pi) except i in [0, pi], latitudes, declination and flight-path
// angle.
[[nodiscard]] ElementsResult stateToElements(double t, const StateVector& state,
                                             const OrbitConstants& constants,
                                             OrbitalElements& elements);

// Inertial state (km, km/s) of fields 1..6 of elements (a km, e, i, w, raan,
// nu rad), with constants.mu. Needs a > 0 and |e| < 1.
[[nodiscard]] ElementsResult elementsToState(const OrbitalElements& elements,
                                             const OrbitConstants& constants, StateVector& state);

}  // namespace tavo
