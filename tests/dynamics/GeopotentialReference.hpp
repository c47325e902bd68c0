// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A frozen, plain transcription of the geopotential evaluation: 42 x 42
// Legendre table zero-filled on every call, longitude and latitude through the
// inverse trigonometric helpers, every sum in the textbook order. Tests and
// benchmarks hold the tuned evaluation of dynamics/Geopotential against it;
// it is not part of the program and must not be "improved".

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/SiderealTime.hpp"
#include "astro/Vector3.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo::reference {

using PlainLegendreTable =
    std::array<std::array<double, gravityTableMaxDegree + 1>, gravityTableMaxDegree + 1>;
using PlainOrderTable = std::array<double, gravityTableMaxDegree + 1>;

// P(n,m)(x) for n <= maxDegree, m <= orderLimit; the caller passes a zero table.
inline void plainLegendreTable(int maxDegree, int orderLimit, double x, PlainLegendreTable& p) {
  p[0][0] = 1.0;
  p[1][0] = x;
  for (int n = 2; n <= maxDegree; ++n) {
    p[n][0] = ((2 * n - 1) * x * p[n - 1][0] - (n - 1) * p[n - 2][0]) / n;
  }
  if (orderLimit == 0) return;
  const double c = std::sqrt(1.0 - x * x);
  p[1][1] = c;
  for (int m = 2; m <= orderLimit; ++m) p[m][m] = (2 * m - 1) * c * p[m - 1][m - 1];
  for (int n = 2; n <= maxDegree; ++n) {
    for (int m = 1; m <= n - 1 && m <= orderLimit; ++m) {
      double value = (2 * n - 1) * c * p[n - 1][m - 1];
      if (m <= n - 2) value += p[n - 2][m];
      p[n][m] = value;
    }
  }
}

// cos(m lambda), sin(m lambda), m tan(phi) for m <= maxOrder.
inline void plainLongitudeHarmonics(int maxOrder, double lambda, double phi,
                                    PlainOrderTable& cosML, PlainOrderTable& sinML,
                                    PlainOrderTable& mTanPhi) {
  cosML[0] = 1.0;
  sinML[0] = 0.0;
  mTanPhi[0] = 0.0;
  if (maxOrder == 0) return;
  const double cosLambda = std::cos(lambda);
  const double tanPhi = std::tan(phi);
  cosML[1] = cosLambda;
  sinML[1] = std::sin(lambda);
  mTanPhi[1] = tanPhi;
  if (maxOrder == 1) return;
  for (int m = 2; m <= maxOrder; ++m) {
    cosML[m] = 2.0 * cosLambda * cosML[m - 1] - cosML[m - 2];
    sinML[m] = 2.0 * cosLambda * sinML[m - 1] - sinML[m - 2];
    mTanPhi[m] = mTanPhi[m - 1] + tanPhi;
  }
}

// The non-central expansion (km/s^2, inertial) at a point off the polar axis.
inline Vector3 plainExpansion(const RunSettings& settings, const GravityTables& gravity, double t,
                              double x, double y, double z) {
  const int maxDegree = std::clamp<int>(settings.gravityMaxDegree, 0, gravityTableMaxDegree);
  const int maxOrder = std::clamp<int>(settings.gravityMaxOrder, 0, gravityTableMaxDegree);
  const double mu = settings.mu;
  const double r2 = x * x + y * y + z * z;
  const double r = std::sqrt(r2);
  const double rho2 = x * x + y * y;
  const double rho = std::sqrt(rho2);
  const double s = z / r;
  const double phi = arcsin(s);
  const double theta = mod2pi(earthModelOf(settings, 0.0).gst0 + earthRotationRate * t);
  const double lambda = mod2pi(atan2Positive(y, x) - theta);
  const int orderLimit = maxOrder < maxDegree ? maxOrder + 1 : maxOrder;

  PlainLegendreTable legendreP{};
  PlainOrderTable cosML{}, sinML{}, mTanPhi{};
  plainLegendreTable(maxDegree, orderLimit, s, legendreP);
  plainLongitudeHarmonics(maxOrder, lambda, phi, cosML, sinML, mTanPhi);

  double sumR = 0.0, sumPhi = 0.0, sumLambda = 0.0;
  const double q = settings.earthRadius / r;
  double qn = 1.0;
  for (int n = 1; n <= maxDegree; ++n) {
    double tR = 0.0, tPhi = 0.0, tLambda = 0.0;
    const auto& pn = legendreP[n];
    const auto& cn = gravity.c[n];
    const auto& sn = gravity.s[n];
    for (int m = 0; m <= n && m <= maxOrder; ++m) {
      const double cs = cn[m] * cosML[m] + sn[m] * sinML[m];
      tR += pn[m] * cs;
      if (m + 1 <= n) {
        tPhi += (pn[m + 1] - mTanPhi[m] * pn[m]) * cs;
      } else {
        tPhi -= mTanPhi[m] * pn[m] * cs;
      }
      if (m != 0) tLambda += m * (sn[m] * cosML[m] - cn[m] * sinML[m]) * pn[m];
    }
    qn = qn * q;
    sumR += (n + 1) * qn * tR;
    sumPhi += qn * tPhi;
    sumLambda += qn * tLambda;
  }
  const double dUdr = -sumR * (mu / r) / r;
  const double dUdphi = sumPhi * (mu / r);
  const double dUdlambda = sumLambda * (mu / r);
  const double a1 = dUdr / r;
  const double a2 = z * dUdphi / (rho * r2);
  const double a3 = dUdlambda / rho2;
  return {(a1 - a2) * x - a3 * y, (a1 - a2) * y + a3 * x, a1 * z + rho * dUdphi / r2};
}

// Earth gravity less its central term (km/s^2, inertial) at time t (s) and
// inertial position (km): the same three paths and the same polar-axis
// extrapolation (mirror pairs at d and 2d, d = 2e-4 r, below 1e-4 r from the
// axis) as the program's evaluation.
inline Vector3 plainNonCentralGravity(const RunSettings& settings, const GravityTables& gravity,
                                      double t, const Vector3& position) {
  constexpr double guardFraction = 1e-4;
  const double x = position[0], y = position[1], z = position[2];
  const double mu = settings.mu;
  Vector3 accel{0.0, 0.0, 0.0};
  const double r2 = x * x + y * y + z * z;
  const double r = std::sqrt(r2);
  const double r3 = r2 * r;
  const int maxDegree = settings.gravityMaxDegree;
  const int maxOrder = settings.gravityMaxOrder;
  if (maxDegree == 0 && maxOrder == 0) {
  } else if (maxDegree == 2 && maxOrder == 0) {
    const double r5 = r2 * r3;
    const double k = -1.5 * -gravity.c[2][0] * settings.earthRadius * settings.earthRadius * mu / r5;
    const double f = 1.0 - 5.0 * z * z / r2;
    accel[0] += x * k * f;
    accel[1] += y * k * f;
    accel[2] += z * k * (f + 2.0);
  } else {
    const double rho = std::sqrt(x * x + y * y);
    Vector3 expansion;
    if (rho >= guardFraction * r) {
      expansion = plainExpansion(settings, gravity, t, x, y, z);
    } else {
      const double d = 2.0 * guardFraction * r;
      const Vector3 plus1 = plainExpansion(settings, gravity, t, x + d, y, z);
      const Vector3 minus1 = plainExpansion(settings, gravity, t, x - d, y, z);
      const Vector3 plus2 = plainExpansion(settings, gravity, t, x + 2.0 * d, y, z);
      const Vector3 minus2 = plainExpansion(settings, gravity, t, x - 2.0 * d, y, z);
      for (int i = 0; i < 3; ++i) {
        const double nearMean = 0.5 * (plus1[i] + minus1[i]);
        const double farMean = 0.5 * (plus2[i] + minus2[i]);
        expansion[i] = (4.0 * nearMean - farMean) / 3.0;
      }
    }
    for (int i = 0; i < 3; ++i) accel[i] += expansion[i];
  }
  return accel;
}

// The same with the central term -mu r/|r|^3 subtracted.
inline Vector3 plainEarthGravity(const RunSettings& settings, const GravityTables& gravity,
                                 double t, const Vector3& position) {
  const Vector3 nonCentral = plainNonCentralGravity(settings, gravity, t, position);
  const double x = position[0], y = position[1], z = position[2];
  const double r2 = x * x + y * y + z * z;
  const double r3 = r2 * std::sqrt(r2);
  Vector3 accel = nonCentral;
  for (int i = 0; i < 3; ++i) accel[i] -= position[i] * settings.mu / r3;
  return accel;
}

}  // namespace tavo::reference
