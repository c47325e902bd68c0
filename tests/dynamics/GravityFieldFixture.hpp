// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shared test fixtures: the EGM96 field of the project's data directory, run
// settings for it, and an independent evaluation of the expansion's potential.

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "astro/Vector3.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo::testing {

// EGM96 constants (km^3/s^2, km).
constexpr double egm96Mu = 398600.4415;
constexpr double egm96Radius = 6378.1363;

// Reads records "n, m, C, S" (commas or blanks) of the gravity file at path.
inline GravityTables loadGravityFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  for (char& ch : text) {
    if (ch == ',') ch = ' ';
  }
  std::istringstream numbers(text);
  GravityTables tables;
  int n = 0, m = 0;
  double c = 0.0, s = 0.0;
  while (numbers >> n >> m >> c >> s) {
    if (n <= gravityTableMaxDegree && m <= gravityTableMaxDegree) {
      tables.c[n][m] = c;
      tables.s[n][m] = s;
    }
  }
  return tables;
}

inline const GravityTables& egm96() {
  static const GravityTables tables = loadGravityFile(TAVO_SOURCE_DIR "/data/EGM96.GRV");
  return tables;
}

inline double egm96J2() { return -egm96().c[2][0]; }

// The records the set-up builds for settings with the EGM96 field read.
inline GravityModel egm96GravityModel(const RunSettings& settings) { return gravityModelOf(settings, egm96J2()); }
inline ForceModels egm96ForceModels(const RunSettings& settings) { return forceModelsOf(settings, egm96J2()); }

inline RunSettings egm96Settings(int degree, int order) {
  RunSettings settings;
  settings.mu = egm96Mu;
  settings.earthRadius = egm96Radius;
  settings.gravityMaxDegree = static_cast<std::int16_t>(degree);
  settings.gravityMaxOrder = static_cast<std::int16_t>(order);
  settings.epochMonth = 1;  // 1994 January 5: the sidereal angle at t = 0 is that date's
  settings.epochDay = 5;
  settings.epochYear = 1994;
  settings.integrationTolerance = 1e-10;
  return settings;
}

// P(n,m)(x) without the (-1)^m phase, by the recursion in degree at fixed order
// (a different recursion from the one under test).
inline double referenceLegendre(int n, int m, double x) {
  const double c = std::sqrt(std::fmax(0.0, 1.0 - x * x));
  double pmm = 1.0;
  for (int k = 1; k <= m; ++k) pmm *= (2 * k - 1) * c;
  if (n == m) return pmm;
  double pPrev = pmm;
  double p = (2 * m + 1) * x * pmm;
  for (int k = m + 2; k <= n; ++k) {
    const double next = ((2 * k - 1) * x * p - (k + m - 1) * pPrev) / (k - m);
    pPrev = p;
    p = next;
  }
  return p;
}

// The non-central potential (km^2/s^2) at inertial position r (km) and time t
// (s): (mu/r) sum over 1 <= n <= degree, 0 <= m <= min(n, order) of
// (R/r)^n P(n,m)(sin phi) (C cos m lambda + S sin m lambda).
inline double referencePotential(const RunSettings& settings, const GravityTables& g, double t,
                                 const Vector3& r) {
  const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double sinPhi = r[2] / rr;
  const double theta = earthModelOf(settings, 0.0).gst0 + 7.292115486e-05 * t;
  const double lambda = std::atan2(r[1], r[0]) - theta;
  double sum = 0.0;
  for (int n = 1; n <= settings.gravityMaxDegree; ++n) {
    double term = 0.0;
    for (int m = 0; m <= n && m <= settings.gravityMaxOrder; ++m) {
      term += referenceLegendre(n, m, sinPhi) *
              (g.c[n][m] * std::cos(m * lambda) + g.s[n][m] * std::sin(m * lambda));
    }
    sum += std::pow(settings.earthRadius / rr, n) * term;
  }
  return settings.mu / rr * sum;
}

// The gradient of referencePotential by a fourth-order central difference of
// step h (km) along each inertial axis.
inline Vector3 referenceGradient(const RunSettings& settings, const GravityTables& g, double t,
                                 const Vector3& r, double h) {
  Vector3 grad{};
  for (int axis = 0; axis < 3; ++axis) {
    auto at = [&](double d) {
      Vector3 p = r;
      p[axis] += d;
      return referencePotential(settings, g, t, p);
    };
    grad[axis] = (8.0 * (at(h) - at(-h)) - (at(2.0 * h) - at(-2.0 * h))) / (12.0 * h);
  }
  return grad;
}

}  // namespace tavo::testing
