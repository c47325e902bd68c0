// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "events/SunMoonGeometry.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Ephemeris.hpp"
#include "events/ShadowGeometry.hpp"

namespace tavo {

// Describes the Sun or the Moon as seen from the spacecraft. sunMoonGeometry picks the body by
// event code and passes its position and radius to bodySensorGeometry, which forms the line of
// sight, the limb event value and, through localOrbitalAngles, the yaw and pitch.
LocalOrbitalAngles localOrbitalAngles(const StateVector& state, const Vector3& u) {
  const Vector3 r = positionOf(state);
  const Vector3 h = crossProduct(r, velocityOf(state));
  const double hmag = std::sqrt(dotProduct(h, h));
  const double rmag = std::sqrt(dotProduct(r, r));
  const Vector3 hHat{h[0] / hmag, h[1] / hmag, h[2] / hmag};
  const Vector3 rHat{r[0] / rmag, r[1] / rmag, r[2] / rmag};
  // Already a unit vector, because hHat and rHat are perpendicular unit vectors.
  const Vector3 tHat = crossProduct(hHat, rHat);
  const double c1 = -dotProduct(hHat, u);
  const double c2 = dotProduct(tHat, u);
  const double c3 = dotProduct(rHat, u);
  LocalOrbitalAngles angles;
  angles.pitch = arcsin(c3);
  angles.yaw = atan2Positive(c1, c2);
  return angles;
}

double bodySensorGeometry(const StateVector& state, const Vector3& bodyPosition, double bodyRadius,
                          double earthRadius, SunMoonGeometry& geometry) {
  const Vector3 r = positionOf(state);
  // Starts at the spacecraft and not at the Earth's centre; for the Moon seen from 7000 km out the
  // direction can differ by about a degree.
  const Vector3 rho{bodyPosition[0] - r[0], bodyPosition[1] - r[1], bodyPosition[2] - r[2]};
  geometry.distance = vectorNorm(rho);
  const Vector3 rhoHat{rho[0] / geometry.distance, rho[1] / geometry.distance,
                       rho[2] / geometry.distance};
  geometry.semidiameter = arcsin(bodyRadius / geometry.distance);
  const double rmag = vectorNorm(r);
  const Vector3 nadir{-r[0] / rmag, -r[1] / rmag, -r[2] / rmag};
  // Angular radius of the Earth's limb seen from the spacecraft.
  const double gamma = arcsin(earthShadowRadiusFactor * earthRadius / rmag);
  // Zero when the disc of radius semidiameter touches the limb from outside. A body straight below
  // gives arccos(1) = 0, hence -semidiameter - gamma.
  const double g = arccos(dotProduct(rhoHat, nadir)) - geometry.semidiameter - gamma;
  // Needs the unit vector, since the pitch is the arcsin of its radial component.
  const LocalOrbitalAngles angles = localOrbitalAngles(state, rhoHat);
  geometry.yaw = angles.yaw;
  geometry.pitch = angles.pitch;
  return g;
}

double sunMoonGeometry(double t, const StateVector& state, EventCode eventCode, const EarthModel& earth,
                       SunMoonGeometry& geometry, EphemerisMemo* ephemerides) {
  if (eventCode == EventCode::moonLimb) {
    const MoonEphemeris moon = moonAt(earth, t, ephemerides);
    return bodySensorGeometry(state, moon.position, moonSemidiameterRadius, earth.earthRadius,
                              geometry);
  }
  const SunEphemeris sun = sunAt(earth, t, ephemerides);
  return bodySensorGeometry(state, sun.position, sunSemidiameterRadius, earth.earthRadius, geometry);
}

}  // namespace tavo
