// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/RadiationPressure.hpp"

#include <algorithm>
#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Ephemeris.hpp"

namespace tavo {

namespace {

// km: the Sun's radius plus and minus the Earth's, which over the Sun
// distance give the half-angles of the umbra and penumbra cones.
constexpr double umbraNumerator = 689621.8636167669;
constexpr double penumbraNumerator = 702378.2939568148;
constexpr double shadowAtmosphereHeight = 90.0;  // km
// N/m^2 at 1 AU with the factor that makes m^2 / kg give km/s^2.
constexpr double solarPressure = 0.0044;
constexpr double pressureUnitFactor = 1e-6;

}  // namespace

bool inEarthShadow(const Vector3& r, const SunEphemeris& sun, double earthRadius) {
  const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const Vector3 u = {r[0] / rr, r[1] / rr, r[2] / rr};
  const Vector3 c = crossProduct(u, sun.unitVector);
  const double sinTheta = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  const double cosTheta = dotProduct(u, sun.unitVector);
  // Negative on the sunlit hemisphere, growing from 0 on the anti-Sun axis.
  const double shadowCoordinate = -sgn(cosTheta) * sinTheta;
  const double earthSine = (earthRadius + shadowAtmosphereHeight) / rr;
  const double umbraSine = umbraNumerator / sun.distance;
  const double penumbraSine = penumbraNumerator / sun.distance;
  // In the umbra, or in the penumbra (treated as full shadow).
  const auto shadowed = [shadowCoordinate](double sU, double sP) {
    return (shadowCoordinate <= sP && shadowCoordinate > sU) || (shadowCoordinate <= sU && shadowCoordinate >= 0.0);
  };

  // The cone edges sU = sin(earthAngle - umbraAngle) and sP = sin(earthAngle +
  // penumbraAngle) by angle addition from the sines, no angle formed. They
  // differ from the sines of the angles by rounding only: near 1e-16, and at
  // most 2e-11 just above the atmosphere, where cos(earthAngle) = sqrt(1 -
  // sin^2) keeps few digits. So a shadow coordinate farther than edgeMargin
  // from both edges lies on the same side of each as by the angles; only
  // near an edge are the angles formed.
  constexpr double edgeMargin = 1e-9;
  if (umbraSine < 1.0 && penumbraSine < 1.0 && std::isfinite(earthSine)) {
    const double sinE = std::clamp(earthSine, -1.0, 1.0);
    const double cosE = std::sqrt(std::max(0.0, 1.0 - sinE * sinE));
    const double sUa = sinE * std::sqrt(1.0 - umbraSine * umbraSine) - cosE * umbraSine;
    const double sPa = sinE * std::sqrt(1.0 - penumbraSine * penumbraSine) + cosE * penumbraSine;
    if (std::fabs(shadowCoordinate - sUa) > edgeMargin && std::fabs(shadowCoordinate - sPa) > edgeMargin)
      return shadowed(sUa, sPa);
  }
  const double umbraHalfAngle = arcsin(umbraSine);
  const double penumbraHalfAngle = arcsin(penumbraSine);
  const double earthAngularRadius = arcsin(earthSine);
  return shadowed(std::sin(earthAngularRadius - umbraHalfAngle), std::sin(earthAngularRadius + penumbraHalfAngle));
}

void srpAcceleration(ForceModel& model, double t, const StateVector& x) {
  const EarthModel& earth = model.setup.earth;
  const RadiationPressureModel& s = model.setup.radiationPressure;
  const SunEphemeris sun = sunAt(earth, t, &model.ephemerides);
  const Vector3 r = positionOf(x);
  const double k = inEarthShadow(r, sun, earth.earthRadius)
                       ? 0.0
                       : astronomicalUnit * astronomicalUnit * pressureUnitFactor * s.coefficient * solarPressure *
                             s.area / s.spacecraftMass;
  const Vector3 d = {r[0] - sun.position[0], r[1] - sun.position[1], r[2] - sun.position[2]};
  const double dd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double scale = k / (dd * dd * dd);
  for (int i = 0; i < 3; ++i) model.srpAccel[i] = d[i] * scale;
}

}  // namespace tavo
