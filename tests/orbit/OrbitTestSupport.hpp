// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shared constants and small builders for the orbit tests.

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo::test {

// A typical mission: the gravity file's J2 and the Earth model of the reference data.
inline OrbitConstants earthConstants() {
  OrbitConstants c;
  c.mu = 398600.4415;
  c.earthRadius = 6378.1363;
  c.flattening = 1.0 / 298.257;
  c.j2 = 1.0826266835531514e-3;
  c.gst0 = 0.0;
  return c;
}

// Fields 1..6 from a km and angles in degrees.
inline OrbitalElements classical(double a, double e, double iDeg, double argpDeg, double raanDeg,
                                 double nuDeg) {
  OrbitalElements el;
  el[semimajorAxisField] = a;
  el[eccentricityField] = e;
  el[inclinationField] = iDeg * degreesToRadians;
  el[argumentOfPerigeeField] = argpDeg * degreesToRadians;
  el[raanField] = raanDeg * degreesToRadians;
  el[trueAnomalyField] = nuDeg * degreesToRadians;
  return el;
}

// Difference of two angles, rad, in (-pi, pi].
inline double angleDifference(double x, double y) {
  double d = std::remainder(x - y, 2.0 * M_PI);
  return d;
}

}  // namespace tavo::test
