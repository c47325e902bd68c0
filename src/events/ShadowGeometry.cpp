// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "events/ShadowGeometry.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"

namespace tavo {

// Evaluates the conical shadow of the Earth or the Moon at one spacecraft position. shadowGeometry
// gets the Sun first, because both branches need it, and lets one cone function fill the phase,
// penumbra and umbra angles and return the event value. It then adds the Sun's angle to the orbit
// plane, which the cone functions leave untouched.
double sunOrbitPlaneAngle(const Vector3& sunUnit, double inclination, double raan) {
  const double si = std::sin(inclination);
  // Dot product of sunUnit with the orbit normal. At inclination 0 the normal is the z axis and
  // the result is just arcsin(sunUnit[2]).
  return arcsin(std::sin(raan) * si * sunUnit[0] - std::cos(raan) * si * sunUnit[1] +
                std::cos(inclination) * sunUnit[2]);
}

double earthShadowGeometry(const Vector3& r, const SunEphemeris& sun, double earthRadius,
                           ShadowGeometry& geometry) {
  const double rmag = vectorNorm(r);
  const Vector3 rHat{r[0] / rmag, r[1] / rmag, r[2] / rmag};
  const double rs = earthShadowRadiusFactor * earthRadius;
  const double cosSunAngle = dotProduct(rHat, sun.unitVector);
  geometry.phaseAngle = arccos(cosSunAngle);
  // Angular radius of the shadowing Earth seen from the spacecraft.
  const double alpha = std::fabs(arcsin(rs / rmag));
  // Half-angle of the penumbra cone plus the Earth's apparent radius. With earthRadius 6378, rmag
  // 7000 and the Sun at 1.496e8 km: 0.0047 + 1.193 = 1.198 rad.
  geometry.penumbraAngle = std::fabs(arcsin((sunRadius + rs) / sun.distance) + alpha);
  geometry.umbraAngle = std::fabs(arcsin((sunRadius - rs) / sun.distance) - alpha);
  // The negated cosine measures from the anti-Sun direction, while phaseAngle measures from the
  // Sun. Right behind the Earth this arccos is 0 and the result is -penumbraAngle.
  return arccos(-cosSunAngle) - geometry.penumbraAngle;
}

double moonShadowGeometry(const Vector3& r, const Vector3& sunPosition, const Vector3& moonPosition,
                          ShadowGeometry& geometry) {
  const Vector3 rho{r[0] - moonPosition[0], r[1] - moonPosition[1], r[2] - moonPosition[2]};
  const double dRho = vectorNorm(rho);
  const Vector3 rhoHat{rho[0] / dRho, rho[1] / dRho, rho[2] / dRho};
  const Vector3 sigma{sunPosition[0] - moonPosition[0], sunPosition[1] - moonPosition[1],
                      sunPosition[2] - moonPosition[2]};
  const double dSigma = vectorNorm(sigma);
  const Vector3 antiSun{-sigma[0] / dSigma, -sigma[1] / dSigma, -sigma[2] / dSigma};
  geometry.phaseAngle = arccos(dotProduct(antiSun, rhoHat));
  geometry.penumbraAngle = arcsin(moonRadius / dRho) + arcsin(sunPlusMoonRadius / dSigma);
  // Distance from the Moon's centre to the apex of its umbra cone.
  const double apex = moonRadius * dSigma / sunMinusMoonRadius;
  // Law of sines in the triangle of Moon, apex and spacecraft, with the distance to the apex taken
  // along the axis. For dSigma 1.496e8 km the apex lies about 374,500 km out; fabs keeps the width
  // from turning negative beyond it.
  geometry.umbraAngle = arcsin(std::fabs(dRho - apex) * (sunMinusMoonRadius / dSigma) / dRho);
  return geometry.phaseAngle - geometry.penumbraAngle;
}

double shadowGeometry(double t, const StateVector& state, const OrbitalElements& elements,
                      EventCode eventCode, const EarthModel& earth, ShadowGeometry& geometry,
                      EphemerisMemo* ephemerides) {
  const SunEphemeris sun = sunAt(earth, t, ephemerides);
  const Vector3 r = positionOf(state);
  double g = 0.0;
  if (eventCode == EventCode::earthShadow) {
    g = earthShadowGeometry(r, sun, earth.earthRadius, geometry);
  } else {
    const MoonEphemeris moon = moonAt(earth, t, ephemerides);
    g = moonShadowGeometry(r, sun.position, moon.position, geometry);
  }
  geometry.sunOrbitPlaneAngle = sunOrbitPlaneAngle(sun.unitVector, elements.inclination(), elements.raan());
  return g;
}

}  // namespace tavo
