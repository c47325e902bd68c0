#include "dynamics/Geopotential.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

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

// Two doubles handled as one. Element-wise arithmetic on them rounds exactly
// as the scalar operations do.
using DoublePair = double __attribute__((vector_size(16)));

inline DoublePair loadPair(const double* p) {
  DoublePair v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void storePair(double* p, DoublePair v) { __builtin_memcpy(p, &v, sizeof v); }

inline DoublePair both(double v) { return DoublePair{v, v}; }

// One row of P(n,m)(sin phi), kept twice: at[m] = P(n,m) and next[m] =
// P(n,m+1), so that the recursion from row to row (which shifts the order by
// one) runs on whole aligned pairs of orders. A row holds its true values,
// zero past the order n, up to its last order min(n, orderLimit) rounded up
// to a pair, and a pair of zeros after that: the next rows' recursions then
// need no test for the ends of the rows, the zeros giving the sectoral
// P(n,n) and the missing P(n-2,n-1). Orders past orderLimit, where a row
// stops short of n, are never read.
constexpr int legendrePairs = gravityTableMaxDegree / 2 + 2;
struct LegendreRow {
  alignas(16) double at[2 * legendrePairs];
  alignas(16) double next[2 * legendrePairs];
};

// Row n from rows n - 1 and n - 2: P(n,m) = (2n - 1) cos(phi) P(n-1,m-1) +
// P(n-2,m) for m >= 1, each value rounded as in legendreTable; zonal is P(n,0).
inline void legendreRow(int n, int rowEnd, double cosPhi, double zonal, const LegendreRow& row1,
                        const LegendreRow& row2, LegendreRow& row0) {
  const double g = (2 * n - 1) * cosPhi;
  const DoublePair gPair = both(g);
  row0.at[0] = zonal;
  row0.at[1] = g * row1.at[0] + row2.at[1];
  storePair(row0.next, gPair * loadPair(row1.at) + loadPair(row2.next));
  const int lastPair = rowEnd / 2;
  for (int k = 1; k <= lastPair; ++k) {
    storePair(row0.at + 2 * k, gPair * loadPair(row1.next + 2 * k - 2) + loadPair(row2.at + 2 * k));
    storePair(row0.next + 2 * k, gPair * loadPair(row1.at + 2 * k) + loadPair(row2.next + 2 * k));
  }
  storePair(row0.at + 2 * lastPair + 2, both(0.0));
  storePair(row0.next + 2 * lastPair + 2, both(0.0));
}

// The sums over the orders 0..orders of degrees n and n + 1, side by side,
// each in the textbook order: tR of P(n,m) cs, tPhi of (P(n,m+1) - m tan(phi)
// P(n,m)) cs and tLambda of m (S cos(m lambda) - C sin(m lambda)) P(n,m),
// cs = C cos(m lambda) + S sin(m lambda). lower and upper are the rows of
// the two degrees; coefficientsAt(m, c, s) gives the pairs of C and S.
struct OrderSums {
  DoublePair tR, tPhi, tLambda;
};

template <class CoefficientsAt>
inline OrderSums sumOrders(int orders, const double* lower, const double* upper,
                           const DoublePair* cosML, const DoublePair* sinML,
                           const DoublePair* mTanPhi, const DoublePair* orderM,
                           CoefficientsAt coefficientsAt) {
  DoublePair tR = both(0.0), tPhi = both(0.0), tLambda = both(0.0);
  DoublePair p{lower[0], upper[0]};
  for (int m = 0; m <= orders; ++m) {
    const DoublePair p1{lower[m + 1], upper[m + 1]};
    DoublePair cPair, sPair;
    coefficientsAt(m, cPair, sPair);
    const DoublePair cosM = cosML[m];
    const DoublePair sinM = sinML[m];
    const DoublePair cs = cPair * cosM + sPair * sinM;
    tR += p * cs;
    tPhi += (p1 - mTanPhi[m] * p) * cs;
    tLambda += orderM[m] * (sPair * cosM - cPair * sinM) * p;
    p = p1;
  }
  return {tR, tPhi, tLambda};
}

// The full expansion without the central term, at a point off the polar axis.
//
// Every value is rounded exactly as in the textbook evaluation (the Legendre
// table of legendreTable, the order tables of longitudeHarmonics, the sums
// degree by degree and order by order): run outputs are written to ten and
// more digits, and an integration carries a difference in the last bit of a
// few accelerations into them. What is saved is the rest. No 42 x 42 table is
// built or cleared: four rows are kept, and zero entries past the end of
// every row stand for the missing P(n-2, n-1) and P(n, n+1), so that neither
// the recursion nor the sums test for the end of a row (adding a zero term
// leaves a sum as it was). The sums of two consecutive degrees run side by
// side in the two halves of a DoublePair, each still adding its terms in
// order, which halves the instructions and lets two chains of additions
// overlap.
Vector3 expansionAcceleration(const RunSettings& settings, const GravityTables& gravity,
                              const PairedCoefficients* paired, double t,
                              const FieldPoint& point) {
  // The reader clamps both to 40; the tables end there.
  const int maxDegree = std::clamp<int>(settings.gravityMaxDegree, 0, gravityTableMaxDegree);
  const int maxOrder = std::clamp<int>(settings.gravityMaxOrder, 0, gravityTableMaxDegree);
  if (maxDegree == 0) return {0.0, 0.0, 0.0};
  const double mu = settings.mu;
  const double x = point.x, y = point.y, z = point.z;
  const double r2 = point.r2, r = point.r, rho2 = point.rho2, rho = point.rho;

  const double s = z / r;
  // The zonal column, P(n,0), is a chain of divisions that the rows wait
  // for. It is kept zonalLead degrees ahead of the rows, so that each step of
  // it has a pair of degrees' work to hide behind instead of holding up
  // everything after it.
  double zonal[gravityTableMaxDegree + 1];
  zonal[0] = 1.0;
  zonal[1] = s;
  int zonalEnd = 1;  // the last degree whose P(n,0) is known
  const auto zonalUpTo = [&zonal, &zonalEnd, s, maxDegree](int degree) {
    for (int n = zonalEnd + 1; n <= std::min(degree, maxDegree); ++n) {
      zonal[n] = ((2 * n - 1) * s * zonal[n - 1] - (n - 1) * zonal[n - 2]) / n;
    }
    zonalEnd = std::max(zonalEnd, std::min(degree, maxDegree));
  };
  constexpr int zonalLead = 4;
  zonalUpTo(1 + zonalLead);
  const double c = std::sqrt(1.0 - s * s);  // cos(phi)

  const double phi = arcsin(s);
  const double theta = mod2pi(settings.gst0 + earthRotationRate * t);
  const double alpha = atan2Positive(y, x);
  const double lambda = mod2pi(alpha - theta);

  // Orders summed, and the last order of the Legendre rows (the latitude
  // derivative needs P(n, m+1)).
  const int topOrder = std::min(maxOrder, maxDegree);
  const int orderLimit = maxOrder < maxDegree ? maxOrder + 1 : maxOrder;

  // cos(m lambda), sin(m lambda), m tan(phi) and m, each in both halves of a
  // pair, by the recurrences of longitudeHarmonics.
  DoublePair cosML[gravityTableMaxDegree + 1], sinML[gravityTableMaxDegree + 1];
  DoublePair mTanPhi[gravityTableMaxDegree + 1], orderM[gravityTableMaxDegree + 1];
  cosML[0] = both(1.0);
  sinML[0] = both(0.0);
  mTanPhi[0] = both(0.0);
  orderM[0] = both(0.0);
  if (topOrder >= 1) {
    const double cosLambda = std::cos(lambda);
    const DoublePair twoCosLambda = both(2.0 * cosLambda);
    const DoublePair tanPhi = both(std::tan(phi));
    cosML[1] = both(cosLambda);
    sinML[1] = both(std::sin(lambda));
    mTanPhi[1] = tanPhi;
    orderM[1] = both(1.0);
    for (int m = 2; m <= topOrder; ++m) {
      cosML[m] = twoCosLambda * cosML[m - 1] - cosML[m - 2];
      sinML[m] = twoCosLambda * sinML[m - 1] - sinML[m - 2];
      mTanPhi[m] = mTanPhi[m - 1] + tanPhi;
      orderM[m] = orderM[m - 1] + both(1.0);
    }
  }

  // Rows n - 2 and n - 1 (rows -1 and 0 to start), and rows n and n + 1.
  LegendreRow rows[4];
  LegendreRow* older = &rows[0];
  LegendreRow* old = &rows[1];
  LegendreRow* first = &rows[2];
  LegendreRow* second = &rows[3];
  storePair(older->at, both(0.0));
  storePair(older->at + 2, both(0.0));
  storePair(older->next, both(0.0));
  storePair(older->next + 2, both(0.0));
  storePair(old->at, DoublePair{1.0, 0.0});
  storePair(old->at + 2, both(0.0));
  storePair(old->next, both(0.0));
  storePair(old->next + 2, both(0.0));

  double sumR = 0.0, sumPhi = 0.0, sumLambda = 0.0;
  const double q = settings.earthRadius / r;
  double qn = 1.0;
  for (int n = 1; n <= maxDegree; n += 2) {
    // Degrees n and n + 1 together; the last degree of an odd maxDegree runs
    // in both halves and the second is dropped. Degree n's extra order
    // n + 1, when the order limit reaches it, adds zero terms:
    // P(n, n+1) = P(n, n+2) = 0.
    const bool pair = n + 1 <= maxDegree;
    zonalUpTo(n + 1 + zonalLead);
    legendreRow(n, std::min(n, orderLimit), c, zonal[n], *old, *older, *first);
    if (pair) legendreRow(n + 1, std::min(n + 1, orderLimit), c, zonal[n + 1], *first, *old, *second);
    const LegendreRow& upper = pair ? *second : *first;

    const int orders = std::min(pair ? n + 1 : n, maxOrder);
    OrderSums sums;
    if (paired != nullptr) {
      const CoefficientPairs* const row = paired->pairs[(n - 1) / 2];
      sums = sumOrders(orders, first->at, upper.at, cosML, sinML, mTanPhi, orderM,
                       [row](int m, DoublePair& cPair, DoublePair& sPair) {
                         cPair = loadPair(row[m].c);
                         sPair = loadPair(row[m].s);
                       });
    } else {
      const std::size_t un = static_cast<std::size_t>(n);
      const std::size_t un1 = pair ? un + 1 : un;
      const double* const cn = gravity.c[un].data();
      const double* const sn = gravity.s[un].data();
      const double* const cn1 = gravity.c[un1].data();
      const double* const sn1 = gravity.s[un1].data();
      sums = sumOrders(orders, first->at, upper.at, cosML, sinML, mTanPhi, orderM,
                       [=](int m, DoublePair& cPair, DoublePair& sPair) {
                         cPair = DoublePair{cn[m], cn1[m]};
                         sPair = DoublePair{sn[m], sn1[m]};
                       });
    }
    const DoublePair tR = sums.tR, tPhi = sums.tPhi, tLambda = sums.tLambda;
    qn = qn * q;
    sumR += (n + 1) * qn * tR[0];
    sumPhi += qn * tPhi[0];
    sumLambda += qn * tLambda[0];
    if (pair) {
      qn = qn * q;
      sumR += (n + 2) * qn * tR[1];
      sumPhi += qn * tPhi[1];
      sumLambda += qn * tLambda[1];
    }
    std::swap(older, first);
    std::swap(old, second);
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
Vector3 nonCentralAt(const RunSettings& settings, const GravityTables& gravity,
                     const PairedCoefficients* paired, double t, const FieldPoint& point) {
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

  if (point.rho >= polarGuardFraction * r) {
    return expansionAcceleration(settings, gravity, paired, t, point);
  }

  // The field is smooth across the axis: the means of mirror pairs off the
  // axis at offsets d and 2d are its value here plus c d^2 + O(d^4) and plus
  // 4 c d^2 + O(d^4); their Richardson combination cancels c.
  const double d = 2.0 * polarGuardFraction * r;
  const auto at = [&](double dx) {
    return expansionAcceleration(settings, gravity, paired, t, fieldPoint(x + dx, y, z));
  };
  const Vector3 plus1 = at(d);
  const Vector3 minus1 = at(-d);
  const Vector3 plus2 = at(2.0 * d);
  const Vector3 minus2 = at(-2.0 * d);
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
  return nonCentralAt(settings, gravity, nullptr, t,
                      fieldPoint(position[0], position[1], position[2]));
}

namespace {

// earthGravity with the coefficient pairs when they are given.
Vector3 earthGravityAt(const RunSettings& settings, const GravityTables& gravity,
                       const PairedCoefficients* paired, double t, const Vector3& position) {
  const FieldPoint point = fieldPoint(position[0], position[1], position[2]);
  Vector3 accel = nonCentralAt(settings, gravity, paired, t, point);
  const double r3 = point.r2 * point.r;
  for (int i = 0; i < 3; ++i) accel[i] -= position[i] * settings.mu / r3;
  return accel;
}

}  // namespace

Vector3 earthGravity(const RunSettings& settings, const GravityTables& gravity, double t,
                     const Vector3& position) {
  return earthGravityAt(settings, gravity, nullptr, t, position);
}

void geopotentialAcceleration(ForceModel& model, double t, const StateVector& state) {
  // The pairs only when they were taken from the model's own tables.
  const PairedCoefficients* paired = model.pairedGravity.get();
  if (paired != nullptr && paired->source != model.gravity) paired = nullptr;
  model.geopotentialAccel =
      earthGravityAt(*model.settings, *model.gravity, paired, t, positionOf(state));
}

}  // namespace tavo
