// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the spacecraft stands relative to the Earth's or the Moon's shadow
// cone (conical penumbra and umbra), and the shadow event function whose zero
// crossings are the shadow entrances and exits.
//
// All angles are radians, lengths km. The event function is negative while the
// spacecraft is inside the penumbra cone and positive in sunlight.

#include <cstdint>

#include "astro/Ephemeris.hpp"
#include "astro/EphemerisMemo.hpp"
#include "astro/Vector3.hpp"
#include "events/EventCatalogue.hpp"
#include "orbit/EarthModel.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

// The values of the last shadow evaluation (0 until the first one).
struct ShadowGeometry {
  double penumbraAngle = 0.0;       // rad, half-width of the penumbra cone used by the event function
  double umbraAngle = 0.0;          // rad, half-width of the umbra
  double sunOrbitPlaneAngle = 0.0;  // rad, [-pi/2, pi/2], positive on the orbit-normal side
  double phaseAngle = 0.0;          // rad, see earthShadowGeometry / moonShadowGeometry
};

constexpr double sunRadius = 696000.0;                  // km
constexpr double moonRadius = 1738.0;                   // km
constexpr double sunPlusMoonRadius = 697738.0;          // km
constexpr double sunMinusMoonRadius = 694262.0;         // km
// The Earth shadows (and hides) with a radius 2 % above the equatorial
// radius, to allow for the atmosphere.
constexpr double earthShadowRadiusFactor = 1.02;

// Angle (rad, [-pi/2, pi/2]) between the unit Sun direction sunUnit and the
// plane of an orbit of inclination i and node raan (rad); positive on the side
// of the orbit normal (sin raan sin i, -cos raan sin i, cos i).
double sunOrbitPlaneAngle(const Vector3& sunUnit, double inclination, double raan);

// Earth shadow for a spacecraft at position r (km) with the Sun as given and
// an Earth of equatorial radius earthRadius (km), shadowing with 1.02 times
// that radius. phaseAngle is the angle at the Earth's centre between the
// spacecraft and the Sun. Returns the angle between the spacecraft and the
// anti-Sun direction less penumbraAngle (rad). Fills geometry except
// sunOrbitPlaneAngle. Needs |r| > 1.02 earthRadius; otherwise the results are
// finite but meaningless.
double earthShadowGeometry(const Vector3& r, const SunEphemeris& sun, double earthRadius,
                           ShadowGeometry& geometry);

// Moon shadow for a spacecraft at r (km) with the Sun and the Moon at the
// geocentric positions sunPosition and moonPosition (km). phaseAngle is the
// angle at the Moon's centre between the spacecraft and the anti-Sun
// direction. Returns phaseAngle - penumbraAngle (rad). Fills geometry except
// sunOrbitPlaneAngle.
double moonShadowGeometry(const Vector3& r, const Vector3& sunPosition, const Vector3& moonPosition,
                          ShadowGeometry& geometry);

// Shadow geometry at simulation time t (s) for the spacecraft state (only the
// position is used) and the elements of the same instant (only inclination and
// raan are used): the Earth's shadow when eventCode is earthShadow, the
// Moon's for every other code. The ephemerides use earth.julianDate0 and
// earth.earthRadius. Replaces all four fields of geometry and returns the
// shadow event function (rad); the Moon is evaluated only in the Moon case.
// With ephemerides the Sun and the Moon come from that memo (the same values);
// without, from the series.
double shadowGeometry(double t, const StateVector& state, const OrbitalElements& elements,
                      EventCode eventCode, const EarthModel& earth, ShadowGeometry& geometry,
                      EphemerisMemo* ephemerides = nullptr);

}  // namespace tavo
