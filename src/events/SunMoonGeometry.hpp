// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the Sun or the Moon stands as seen from the spacecraft: yaw and pitch
// in the local orbital frame, apparent size and distance; and the limb event
// function for the body rising or setting over the Earth's limb.
//
// The body is the Moon for the event code moonLimb and the Sun for every
// other code.
// Angles are radians, lengths km. The limb event function is positive while
// the body is clear of the Earth's limb and negative while the Earth hides it.

#include <cstdint>

#include "astro/EphemerisMemo.hpp"
#include "astro/Vector3.hpp"
#include "events/EventCatalogue.hpp"
#include "orbit/EarthModel.hpp"

namespace tavo {

// The values of the last sensor evaluation (0 until the first one).
struct SunMoonGeometry {
  double yaw = 0.0;           // rad, [0, 2pi), from along-track toward the negative orbit normal
  double pitch = 0.0;         // rad, [-pi/2, pi/2], above the local horizontal plane
  double semidiameter = 0.0;  // rad, arcsin(Rb / distance)
  double distance = 0.0;      // km, spacecraft to the body's centre
};

// The apparent-size radii Rb of the bodies: half of the radii the shadow
// cones use, so that semidiameter is a quarter of the body's angular diameter.
constexpr double sunSemidiameterRadius = 348000.0;  // km
constexpr double moonSemidiameterRadius = 869.0;    // km

struct LocalOrbitalAngles {
  double yaw = 0.0;    // rad, [0, 2pi)
  double pitch = 0.0;  // rad, [-pi/2, pi/2]
};

// Yaw and pitch of the unit direction u in the local orbital frame of state
// (axes -h, t, r with r radial, h the orbit normal r x v, t = h x r). Yaw is 0
// straight ahead along-track, pi/2 toward -h, 3pi/2 toward h; pitch is +pi/2
// radially out. A direction on the radial axis takes its yaw from
// atan2Positive's rule for vanishing arguments.
LocalOrbitalAngles localOrbitalAngles(const StateVector& state, const Vector3& u);

// Sensor geometry of a body at the geocentric position bodyPosition (km) with
// the apparent-size radius bodyRadius (km), for the spacecraft state and an
// Earth whose limb is at 1.02 earthRadius (km). Returns the limb event
// function (rad): the body-nadir angle less semidiameter and less the
// angular radius of the limb. Replaces all four fields of geometry.
double bodySensorGeometry(const StateVector& state, const Vector3& bodyPosition, double bodyRadius,
                          double earthRadius, SunMoonGeometry& geometry);

// Sensor geometry at simulation time t (s): the Moon when eventCode is moonLimb,
// the Sun otherwise, from the ephemerides with earth.julianDate0 and
// earth.earthRadius. Replaces all four fields of geometry and returns the
// limb event function (rad). With ephemerides the body comes from that memo
// (the same values); without, from the series.
double sunMoonGeometry(double t, const StateVector& state, EventCode eventCode, const EarthModel& earth,
                       SunMoonGeometry& geometry, EphemerisMemo* ephemerides = nullptr);

}  // namespace tavo
