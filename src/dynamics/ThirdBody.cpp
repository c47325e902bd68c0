// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/ThirdBody.hpp"

#include <cmath>

#include "astro/Ephemeris.hpp"

namespace tavo {

// At the origin d is -bodyPosition, so the two parts cancel when bodyDistance equals the length of
// bodyPosition; what remains elsewhere is the difference in pull between spacecraft and Earth.
// position must differ from bodyPosition and bodyDistance must be nonzero, since both distances
// are divisors.
Vector3 thirdBodyTerm(const Vector3& position, const Vector3& bodyPosition, double bodyDistance,
                      double mu) {
  const Vector3 d = {position[0] - bodyPosition[0], position[1] - bodyPosition[1],
                     position[2] - bodyPosition[2]};
  const double dd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double direct = mu / (dd * dd * dd);
  // The Earth's own acceleration uses the ephemeris distance, not |r_b|.
  const double indirect = mu / (bodyDistance * bodyDistance * bodyDistance);
  Vector3 a;
  // d points from the body to the spacecraft, so the minus sign makes the direct part a pull
  // toward the body.
  for (int i = 0; i < 3; ++i) a[i] = -d[i] * direct - bodyPosition[i] * indirect;
  return a;
}

// Each enabled body overwrites its own field instead of adding to it, so repeated calls do not
// accumulate.
void thirdBodyAcceleration(ForceModel& model, double t, const StateVector& x) {
  const EarthModel& earth = model.setup.earth;
  const ThirdBodyModel& bodies = model.setup.thirdBodies;
  const Vector3 r = positionOf(x);
  if (bodies.moon) {
    const MoonEphemeris moon = moonAt(earth, t, &model.ephemerides);
    model.moonAccel = thirdBodyTerm(r, moon.position, moon.distance, moonGravitationalParameter);
  }
  if (bodies.sun) {
    const SunEphemeris sun = sunAt(earth, t, &model.ephemerides);
    model.sunAccel = thirdBodyTerm(r, sun.position, sun.distance, sunGravitationalParameter);
  }
}

}  // namespace tavo
