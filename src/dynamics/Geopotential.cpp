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

// The position and the distances the expansion is evaluated from.
struct FieldPoint {
  double x, y, z;    // km, inertial
  double r2, r;      // km^2, km
  double rho2, rho;  // km^2, km: distance from the polar axis
};

FieldPoint fieldPoint(double x, double y, double z) {
  FieldPoint p{x, y, z, 0.0, 0.0, 0.0, 0.0};
  p.r2 = x * x + y * y + z * z;
  p.r = std::sqrt(p.r2);
  p.rho2 = x * x + y * y;
  p.rho = std::sqrt(p.rho2);
  return p;
}

// A Legendre row: orders 0..40 and two zero entries past its last order.
constexpr int legendreRowLength = gravityTableMaxDegree + 3;

// The full expansion without the central term, at a point off the polar axis.
//
// Every value is rounded exactly as in the textbook evaluation (the Legendre
// table of legendreTable, the order tables of longitudeHarmonics, the sums
// degree by degree and order by order): run outputs are written to ten and
// more digits, and an integration carries a difference in the last bit of
// one acceleration into them. What is saved is the rest: the 42 x 42 table
// is neither built nor cleared, only the three rows the recursion needs are
// kept and each is summed as soon as it is made, and zero entries past the
// end of every row stand for the missing P(n-2, n-1) and P(n, n+1), so that
// neither the recursion nor the sums test for the end of a row (adding a
// zero term leaves a sum as it was).
Vector3 expansionAcceleration(const RunSettings& settings, const GravityTables& gravity,
                              double t, const FieldPoint& point) {
  // The reader clamps both to 40; the tables end there.
  const int maxDegree = std::clamp<int>(settings.gravityMaxDegree, 0, gravityTableMaxDegree);
  const int maxOrder = std::clamp<int>(settings.gravityMaxOrder, 0, gravityTableMaxDegree);
  if (maxDegree == 0) return {0.0, 0.0, 0.0};
  const double mu = settings.mu;
  const double x = point.x, y = point.y, z = point.z;
  const double r2 = point.r2, r = point.r, rho2 = point.rho2, rho = point.rho;

  const double s = z / r;
  const double phi = arcsin(s);
  const double theta = mod2pi(settings.gst0 + earthRotationRate * t);
  const double alpha = atan2Positive(y, x);
  const double lambda = mod2pi(alpha - theta);

  // Orders summed, and the last order of the Legendre rows (the latitude
  // derivative needs P(n, m+1)).
  const int topOrder = std::min(maxOrder, maxDegree);
  const int orderLimit = maxOrder < maxDegree ? maxOrder + 1 : maxOrder;

  OrderTable cosML, sinML, mTanPhi;
  longitudeHarmonics(topOrder, lambda, phi, cosML, sinML, mTanPhi);

  // Rows n - 2, n - 1 and n of P(n,m)(sin phi); rows -1 and 0 to start.
  double rowStore[3][legendreRowLength];
  double* row2 = rowStore[0];
  double* row1 = rowStore[1];
  double* row0 = rowStore[2];
  row2[0] = row2[1] = row2[2] = 0.0;
  row1[0] = 1.0;
  row1[1] = row1[2] = 0.0;
  const double c = std::sqrt(1.0 - s * s);  // cos(phi)
  double zonalPrev = 1.0;                   // P(n-2, 0)
  double zonal = s;                         // P(n-1, 0) once the loop has advanced

  double sumR = 0.0, sumPhi = 0.0, sumLambda = 0.0;
  const double q = settings.earthRadius / r;
  double qn = 1.0;
  for (int n = 1; n <= maxDegree; ++n) {
    if (n >= 2) {
      const double next = ((2 * n - 1) * s * zonal - (n - 1) * zonalPrev) / n;
      zonalPrev = zonal;
      zonal = next;
    }
    // P(n,m) = (2n - 1) cos(phi) P(n-1,m-1) + P(n-2,m); the zero past the end
    // of row n - 2 gives the sectoral P(n,n) and P(n,n-1).
    const int rowEnd = std::min(n, orderLimit);
    const double g = (2 * n - 1) * c;
    row0[0] = zonal;
    for (int m = 1; m <= rowEnd; ++m) row0[m] = g * row1[m - 1] + row2[m];
    row0[rowEnd + 1] = 0.0;
    row0[rowEnd + 2] = 0.0;

    const double* cn = gravity.c[static_cast<std::size_t>(n)].data();
    const double* sn = gravity.s[static_cast<std::size_t>(n)].data();
    const int orders = std::min(n, maxOrder);
    double tR = 0.0, tPhi = 0.0, tLambda = 0.0;
    for (int m = 0; m <= orders; ++m) {
      const double cs = cn[m] * cosML[m] + sn[m] * sinML[m];
      tR += row0[m] * cs;
      tPhi += (row0[m + 1] - mTanPhi[m] * row0[m]) * cs;
      tLambda += m * (sn[m] * cosML[m] - cn[m] * sinML[m]) * row0[m];
    }
    qn = qn * q;
    sumR += (n + 1) * qn * tR;
    sumPhi += qn * tPhi;
    sumLambda += qn * tLambda;

    double* const freed = row2;
    row2 = row1;
    row1 = row0;
    row0 = freed;
  }

  const double dUdr = -sumR * (mu / r) / r;
  const double dUdphi = sumPhi * (mu / r);
  const double dUdlambda = sumLambda * (mu / r);

  const double a1 = dUdr / r;
  const double a2 = z * dUdphi / (rho * r2);
  const double a3 = dUdlambda / rho2;
  return {(a1 - a2) * x - a3 * y, (a1 - a2) * y + a3 * x, a1 * z + rho * dUdphi / r2};
}

// The non-central part at a point whose distances are already known.
Vector3 nonCentralAt(const RunSettings& settings, const GravityTables& gravity, double t,
                     const FieldPoint& point) {
  const int maxDegree = settings.gravityMaxDegree;
  const int maxOrder = settings.gravityMaxOrder;
  if (maxDegree == 0 && maxOrder == 0) return {0.0, 0.0, 0.0};

  const double x = point.x, y = point.y, z = point.z;
  const double r2 = point.r2, r = point.r;
  if (maxDegree == 2 && maxOrder == 0) {
    const double r5 = r2 * (r2 * r);
    const double k = -1.5 * settings.j2 * settings.earthRadius * settings.earthRadius *
                     settings.mu / r5;
    const double f = 1.0 - 5.0 * z * z / r2;
    return {x * k * f, y * k * f, z * k * (f + 2.0)};
  }

  if (point.rho >= polarGuardFraction * r) return expansionAcceleration(settings, gravity, t, point);

  // The field is smooth across the axis: the means of mirror pairs off the
  // axis at offsets d and 2d are its value here plus c d^2 + O(d^4) and plus
  // 4 c d^2 + O(d^4); their Richardson combination cancels c.
  const double d = 2.0 * polarGuardFraction * r;
  const Vector3 plus1 = expansionAcceleration(settings, gravity, t, fieldPoint(x + d, y, z));
  const Vector3 minus1 = expansionAcceleration(settings, gravity, t, fieldPoint(x - d, y, z));
  const Vector3 plus2 = expansionAcceleration(settings, gravity, t, fieldPoint(x + 2.0 * d, y, z));
  const Vector3 minus2 = expansionAcceleration(settings, gravity, t, fieldPoint(x - 2.0 * d, y, z));
  Vector3 expansion;
  for (int i = 0; i < 3; ++i) {
    const double nearMean = 0.5 * (plus1[i] + minus1[i]);
    const double farMean = 0.5 * (plus2[i] + minus2[i]);
    expansion[i] = (4.0 * nearMean - farMean) / 3.0;
  }
  return expansion;
}

}  // namespace

Vector3 nonCentralGravity(const RunSettings& settings, const GravityTables& gravity, double t,
                          const Vector3& position) {
  return nonCentralAt(settings, gravity, t, fieldPoint(position[0], position[1], position[2]));
}

Vector3 earthGravity(const RunSettings& settings, const GravityTables& gravity, double t,
                     const Vector3& position) {
  const FieldPoint point = fieldPoint(position[0], position[1], position[2]);
  Vector3 accel = nonCentralAt(settings, gravity, t, point);
  const double r3 = point.r2 * point.r;
  for (int i = 0; i < 3; ++i) accel[i] -= position[i] * settings.mu / r3;
  return accel;
}

void geopotentialAcceleration(ForceModel& model, double t, const StateVector& state) {
  model.geopotentialAccel = earthGravity(*model.settings, *model.gravity, t, positionOf(state));
}

}  // namespace tavo
