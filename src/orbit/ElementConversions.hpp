#pragma once
// Inertial state vector to and from orbital elements.
//
// Both conversions are for closed orbits: semimajor axis > 0, eccentricity
// < 1, and not exactly retrograde equatorial (inclination exactly 180 deg,
// where the equinoctial frame used below is undefined). Outside that domain
// they refuse with ElementsResult::notClosedOrbit and leave their output as it
// was, so that no NaN or infinity ever reaches a table or a screen.

#include "astro/Vector3.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

enum class ElementsResult {
  closedOrbit,     // converted
  notClosedOrbit,  // a <= 0, e >= 1, zero position or angular momentum,
                   // exactly retrograde equatorial, or non-finite input
};

// Tolerance of the near-equatorial (i) and near-circular (e) tests.
constexpr double nearZeroElementTolerance = 1e-10;

// All 28 fields of the osculating elements of an inertial state.
//   t: simulation time (s), for the Earth-fixed quantities through the
//      Greenwich angle earthRotationRate t + gst0.
//   state: position (km), velocity (km/s), Earth-centred inertial.
//   constants: mu, earthRadius and flattening (geodetic quantities), gst0.
// Near-equatorial orbits (i <= 1e-10) get raan 0 and, as node longitude, the
// Greenwich angle itself; near-circular ones (e <= 1e-10) get argument of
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
