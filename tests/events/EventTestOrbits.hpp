// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small fixtures shared by the event-geometry tests: run settings for a
// January 1994 epoch, a closed-form circular two-body orbit, and a scan plus a
// bisection root finder that are independent of the run's event search.

#include <cmath>
#include <functional>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "astro/Vector3.hpp"
#include "input/RunSettings.hpp"

namespace tavo::testing {

inline RunSettings eventTestSettings() {
  RunSettings s;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  s.epochMonth = 1;  // 1994 January 5, 0 h UT: Julian date 2449357.5
  s.epochDay = 5;
  s.epochYear = 1994;
  return s;
}

// Circular two-body orbit of radius a (km), inclination i and node raan
// (rad), at argument of latitude u0 (rad) at t = 0; state at time t (s).
struct CircularOrbit {
  double a = 0.0, inclination = 0.0, raan = 0.0, u0 = 0.0, mu = 398600.4415;

  double meanMotion() const { return std::sqrt(mu / (a * a * a)); }

  StateVector stateAt(double t) const {
    const double u = u0 + meanMotion() * t;
    const double v = std::sqrt(mu / a);
    const double cO = std::cos(raan), sO = std::sin(raan);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    // P toward the ascending node, Q 90 degrees ahead in the orbit plane.
    const Vector3 p{cO, sO, 0.0};
    const Vector3 q{-sO * ci, cO * ci, si};
    const double cu = std::cos(u), su = std::sin(u);
    return {a * (cu * p[0] + su * q[0]), a * (cu * p[1] + su * q[1]), a * (cu * p[2] + su * q[2]),
            v * (-su * p[0] + cu * q[0]), v * (-su * p[1] + cu * q[1]), v * (-su * p[2] + cu * q[2])};
  }
};

using TimeFunction = std::function<double(double)>;

// Bisection to an interval of width tolerance (s) on a bracket [ta, tb].
inline double bisectRoot(const TimeFunction& g, double ta, double tb, double tolerance) {
  double ga = g(ta);
  while (tb - ta > tolerance) {
    const double tm = 0.5 * (ta + tb);
    const double gm = g(tm);
    if ((gm < 0.0) == (ga < 0.0)) {
      ta = tm;
      ga = gm;
    } else {
      tb = tm;
    }
  }
  return 0.5 * (ta + tb);
}

struct SignChange {
  double time = 0.0;   // s, bracket middle or refined root
  bool rising = false; // g goes from negative to positive
};

// Sign changes of g over [t0, t1] sampled every step seconds, each refined by
// bisection to tolerance seconds.
inline std::vector<SignChange> findSignChanges(const TimeFunction& g, double t0, double t1, double step,
                                               double tolerance) {
  std::vector<SignChange> found;
  double tPrev = t0, gPrev = g(t0);
  for (double t = t0 + step; t <= t1; t += step) {
    const double gNow = g(t);
    if ((gNow < 0.0) != (gPrev < 0.0)) found.push_back({bisectRoot(g, tPrev, t, tolerance), gNow >= 0.0});
    tPrev = t;
    gPrev = gNow;
  }
  return found;
}

}  // namespace tavo::testing
