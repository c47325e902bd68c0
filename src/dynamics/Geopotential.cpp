#include "dynamics/Geopotential.hpp"

#include <algorithm>
#include <cmath>

#include "astro/AngleHelpers.hpp"

namespace tavo {

void legendreTable(int maxDegree, int orderLimit, double x, LegendreTable& legendreP) {
  auto& p = legendreP;
  p[0][0] = 1.0;
  p[1][0] = x;
  for (int n = 2; n <= maxDegree; ++n) {
    p[n][0] = ((2 * n - 1) * x * p[n - 1][0] - (n - 1) * p[n - 2][0]) / n;
  }
  if (orderLimit == 0) return;
  const double c = std::sqrt(1.0 - x * x);  // cos(phi)
  p[1][1] = c;
  for (int m = 2; m <= orderLimit; ++m) {
    p[m][m] = (2 * m - 1) * c * p[m - 1][m - 1];
  }
  for (int n = 2; n <= maxDegree; ++n) {
    for (int m = 1; m <= n - 1 && m <= orderLimit; ++m) {
      double value = (2 * n - 1) * c * p[n - 1][m - 1];
      if (m <= n - 2) value += p[n - 2][m];
      p[n][m] = value;
    }
  }
}

void longitudeHarmonics(int maxOrder, double lambda, double phi, OrderTable& cosML,
                        OrderTable& sinML, OrderTable& mTanPhi) {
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

namespace {

// The full expansion without the central term, at a point off the polar axis.
Vector3 expansionAcceleration(const RunSettings& settings, const GravityTables& gravity,
                              double t, double x, double y, double z) {
  // The reader clamps both to 40; the tables end there.
  const int maxDegree = std::clamp<int>(settings.gravityMaxDegree, 0, gravityTableMaxDegree);
  const int maxOrder = std::clamp<int>(settings.gravityMaxOrder, 0, gravityTableMaxDegree);
  const double mu = settings.mu;

  const double r2 = x * x + y * y + z * z;
  const double r = std::sqrt(r2);
  const double rho2 = x * x + y * y;
  const double rho = std::sqrt(rho2);
  const double s = z / r;
  const double phi = arcsin(s);

  const double theta = mod2pi(settings.gst0 + earthRotationRate * t);
  const double alpha = atan2Positive(y, x);
  const double lambda = mod2pi(alpha - theta);

  // The latitude derivative needs P(n, m+1).
  const int orderLimit = maxOrder < maxDegree ? maxOrder + 1 : maxOrder;

  LegendreTable legendreP{};
  OrderTable cosML{}, sinML{}, mTanPhi{};
  legendreTable(maxDegree, orderLimit, s, legendreP);
  longitudeHarmonics(maxOrder, lambda, phi, cosML, sinML, mTanPhi);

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

}  // namespace

Vector3 earthGravity(const RunSettings& settings, const GravityTables& gravity, double t,
                     const Vector3& position) {
  const double x = position[0], y = position[1], z = position[2];
  const double mu = settings.mu;
  Vector3 accel{0.0, 0.0, 0.0};

  const double r2 = x * x + y * y + z * z;
  const double r = std::sqrt(r2);
  const double r3 = r2 * r;

  const int maxDegree = settings.gravityMaxDegree;
  const int maxOrder = settings.gravityMaxOrder;
  if (maxDegree == 0 && maxOrder == 0) {
    // central term only
  } else if (maxDegree == 2 && maxOrder == 0) {
    const double r5 = r2 * r3;
    const double k = -1.5 * settings.j2 * settings.earthRadius * settings.earthRadius * mu / r5;
    const double f = 1.0 - 5.0 * z * z / r2;
    accel[0] += x * k * f;
    accel[1] += y * k * f;
    accel[2] += z * k * (f + 2.0);
  } else {
    const double rho = std::sqrt(x * x + y * y);
    Vector3 expansion;
    if (rho >= polarGuardFraction * r) {
      expansion = expansionAcceleration(settings, gravity, t, x, y, z);
    } else {
      // The field is smooth across the axis: the means of mirror pairs off
      // the axis at offsets d and 2d are its value here plus c d^2 + O(d^4)
      // and plus 4 c d^2 + O(d^4); their Richardson combination cancels c.
      const double d = 2.0 * polarGuardFraction * r;
      const Vector3 plus1 = expansionAcceleration(settings, gravity, t, x + d, y, z);
      const Vector3 minus1 = expansionAcceleration(settings, gravity, t, x - d, y, z);
      const Vector3 plus2 = expansionAcceleration(settings, gravity, t, x + 2.0 * d, y, z);
      const Vector3 minus2 = expansionAcceleration(settings, gravity, t, x - 2.0 * d, y, z);
      for (int i = 0; i < 3; ++i) {
        const double nearMean = 0.5 * (plus1[i] + minus1[i]);
        const double farMean = 0.5 * (plus2[i] + minus2[i]);
        expansion[i] = (4.0 * nearMean - farMean) / 3.0;
      }
    }
    for (int i = 0; i < 3; ++i) accel[i] += expansion[i];
  }

  for (int i = 0; i < 3; ++i) accel[i] -= position[i] * mu / r3;
  return accel;
}

void geopotentialAcceleration(ForceModel& model, double t, const StateVector& state) {
  model.geopotentialAccel = earthGravity(*model.settings, *model.gravity, t, positionOf(state));
}

}  // namespace tavo
