#include "dynamics/RadiationPressure.hpp"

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

void srpAcceleration(ForceModel& model, double t, const StateVector& x) {
  const EarthModel& earth = model.setup.earth;
  const RadiationPressureModel& s = model.setup.radiationPressure;
  const SunEphemeris sun = sunAt(earth, t, &model.ephemerides);
  const Vector3 r = positionOf(x);
  const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const Vector3 u = {r[0] / rr, r[1] / rr, r[2] / rr};
  const Vector3 c = crossProduct(u, sun.unitVector);
  const double sinTheta = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  const double cosTheta = dotProduct(u, sun.unitVector);

  const double umbraHalfAngle = arcsin(umbraNumerator / sun.distance);
  const double penumbraHalfAngle = arcsin(penumbraNumerator / sun.distance);
  // Negative on the sunlit hemisphere, growing from 0 on the anti-Sun axis.
  const double shadowCoordinate = -sgn(cosTheta) * sinTheta;
  const double earthAngularRadius = arcsin((earth.earthRadius + shadowAtmosphereHeight) / rr);
  const double sU = std::sin(earthAngularRadius - umbraHalfAngle);
  const double sP = std::sin(earthAngularRadius + penumbraHalfAngle);

  double k = 0.0;
  if (shadowCoordinate <= sP && shadowCoordinate > sU) {
    k = 0.0;  // penumbra, treated as full shadow
  } else if (shadowCoordinate <= sU && shadowCoordinate >= 0.0) {
    k = 0.0;  // umbra
  } else {
    k = astronomicalUnit * astronomicalUnit * pressureUnitFactor * s.coefficient * solarPressure *
        s.area / s.spacecraftMass;
  }

  const Vector3 d = {r[0] - sun.position[0], r[1] - sun.position[1], r[2] - sun.position[2]};
  const double dd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double scale = k / (dd * dd * dd);
  for (int i = 0; i < 3; ++i) model.srpAccel[i] = d[i] * scale;
}

}  // namespace tavo
