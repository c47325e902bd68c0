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

// The four-lane vectors below live only inside the AVX2 copy of the
// evaluation (every helper is inlined into it), so no call passes one
// across the default calling convention that the compiler warns about.
#pragma GCC diagnostic ignored "-Wpsabi"

// L doubles handled as one (L = 2 or 4). Element-wise arithmetic on them
// rounds exactly as the scalar operations do (neither instruction set the
// evaluation is built for has a fused multiply-add).
template <int L>
struct Lanes {
  typedef double type __attribute__((vector_size(8 * L)));
  typedef long long index __attribute__((vector_size(8 * L)));
};
template <int L>
using Vec = typename Lanes<L>::type;

template <int L>
[[gnu::always_inline]] inline Vec<L> loadLanes(const double* p) {
  Vec<L> v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <int L>
[[gnu::always_inline]] inline void storeLanes(double* p, const Vec<L>& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

template <int L>
[[gnu::always_inline]] inline Vec<L> all(double v) {
  Vec<L> lanes = {};
  for (int j = 0; j < L; ++j) lanes[j] = v;
  return lanes;
}

// Lanes I... of the lanes of a followed by those of b.
template <int L, int... I>
[[gnu::always_inline]] inline Vec<L> lanesOf(const Vec<L>& a, const Vec<L>& b) {
#if defined(__clang__)
  return __builtin_shufflevector(a, b, I...);
#else
  return __builtin_shuffle(a, b, typename Lanes<L>::index{I...});
#endif
}

// The last lane of previous and all but the last of current: the lanes one
// order lower.
template <int L>
[[gnu::always_inline]] inline Vec<L> oneOrderLower(const Vec<L>& previous, const Vec<L>& current) {
  if constexpr (L == 4) {
    return lanesOf<4, 3, 4, 5, 6>(previous, current);
  } else {
    return lanesOf<2, 1, 2>(previous, current);
  }
}

// Lane 0 of zonal, the others of v.
template <int L>
[[gnu::always_inline]] inline Vec<L> withFirstLane(const Vec<L>& v, double zonal) {
  if constexpr (L == 4) {
    return lanesOf<4, 4, 1, 2, 3>(v, all<4>(zonal));
  } else {
    return lanesOf<2, 2, 1>(v, all<2>(zonal));
  }
}

// The rows of P(n,m)(sin phi), degrees -1..40: row n at rows[n + 1], order m
// at [m]. A row holds its values up to its last order min(n, orderLimit)
// rounded up to whole vectors, then a vector of zeros; the zeros stand for
// P(n, m) = 0 past m = n where the next rows read them. Orders past
// orderLimit, where a row stops short of n, are never read by the sums.
constexpr int rowLength = gravityTableMaxDegree + 8;
struct alignas(32) LegendreRows {
  double values[gravityTableMaxDegree + 2][rowLength];
  double* operator[](int i) { return values[i]; }
  const double* operator[](int i) const { return values[i]; }
};

// Row n from rows n - 1 and n - 2: P(n,m) = (2n - 1) cos(phi) P(n-1,m-1) +
// P(n-2,m) for m >= 1 (adding the zero P(n-2, m) for m > n - 2 leaves the
// product as it is), each value rounded as in legendreTable; P(n,0) is zonal.
// Row n - 1 is read a vector at a time as it was stored and shifted by one
// order in registers: a load across two vectors that were just stored would
// wait for both to reach the cache.
template <int L>
[[gnu::always_inline]] inline void legendreRow(int n, int rowEnd, double cosPhi, double zonal, LegendreRows& rows) {
  const double* const row1 = rows[n];      // degree n - 1
  const double* const row2 = rows[n - 1];  // degree n - 2
  double* const row0 = rows[n + 1];
  const Vec<L> g = all<L>((2 * n - 1) * cosPhi);
  Vec<L> previous = loadLanes<L>(row1);
  // The first orders: lane 0 of the recursion (which has no order -1 to
  // start from) is replaced by the zonal value.
  const Vec<L> first = g * oneOrderLower<L>(previous, previous) + loadLanes<L>(row2);
  storeLanes<L>(row0, withFirstLane<L>(first, zonal));
  int m = L;
  for (; m <= rowEnd; m += L) {
    const Vec<L> current = loadLanes<L>(row1 + m);
    storeLanes<L>(row0 + m, g * oneOrderLower<L>(previous, current) + loadLanes<L>(row2 + m));
    previous = current;
  }
  storeLanes<L>(row0 + m, Vec<L>{});
}

// P(n,m) .. P(n+L-1,m) from the rows.
template <int L>
[[gnu::always_inline]] inline Vec<L> legendreLanes(const LegendreRows& rows, int n, int m) {
  Vec<L> v;
  for (int j = 0; j < L; ++j) v[j] = rows[n + 1 + j][m];
  return v;
}

// The full expansion without the central term, at a point off the polar axis.
//
// Every value is rounded exactly as in the textbook evaluation (the Legendre
// table of legendreTable, the order tables of longitudeHarmonics, the sums
// degree by degree and order by order): run outputs are written to ten and
// more digits, and an integration carries a difference in the last bit of a
// few accelerations into them. What is saved is the rest. No 42 x 42 table is
// cleared: each Legendre row is made L orders at a time and ends in zeros
// that stand for the missing P(n-2, n-1) and P(n, n+1), so that neither the
// recursion nor the sums test for the end of a row (adding a zero term leaves
// a sum as it was). The sums of L consecutive degrees run side by side in the
// lanes of a vector, each still adding its terms in order: a degree lower
// than the group's last takes zero terms for the orders above its own.
//
// Built with four lanes for processors with AVX2 (one instruction a vector),
// taken from degree fourLanesFromDegree on, and with two for any processor.
template <int L>
__attribute__((always_inline)) inline Vector3 expansionBody(const GravityModel& field,
                                                            const GravityTables& gravity,
                                                            const CoefficientGroups* grouped,
                                                            double t, const FieldPoint& point) {
  using V = Vec<L>;
  // The reader clamps both to 40; the tables end there.
  const int maxDegree = std::clamp<int>(field.maxDegree, 0, gravityTableMaxDegree);
  const int maxOrder = std::clamp<int>(field.maxOrder, 0, gravityTableMaxDegree);
  if (maxDegree == 0) return {0.0, 0.0, 0.0};
  const double mu = field.mu;
  const double x = point.x, y = point.y, z = point.z;
  const double r2 = point.r2, r = point.r, rho2 = point.rho2, rho = point.rho;

  // Groups of L degrees; the last group's lanes past maxDegree read rows of
  // zeros and are dropped.
  const int groups = (maxDegree + L - 1) / L;

  const double s = z / r;
  // The zonal column, P(n,0), is a chain of divisions that the rows wait
  // for. It is kept zonalLead degrees ahead of the rows, so that each step of
  // it has rows to hide behind instead of holding up everything after it.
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
  zonalUpTo(L + zonalLead);
  const double c = std::sqrt(1.0 - s * s);  // cos(phi)

  const double phi = arcsin(s);
  const double theta = mod2pi(field.gst0 + earthRotationRate * t);
  const double alpha = atan2Positive(y, x);
  const double lambda = mod2pi(alpha - theta);

  // Orders summed, and the last order of the Legendre rows (the latitude
  // derivative needs P(n, m+1)).
  const int topOrder = std::min(maxOrder, maxDegree);
  const int orderLimit = maxOrder < maxDegree ? maxOrder + 1 : maxOrder;

  // cos(m lambda), sin(m lambda), m tan(phi) and m by the recurrences of
  // longitudeHarmonics.
  double cosML[gravityTableMaxDegree + 1], sinML[gravityTableMaxDegree + 1];
  double mTanPhi[gravityTableMaxDegree + 1], orderM[gravityTableMaxDegree + 1];
  cosML[0] = 1.0;
  sinML[0] = 0.0;
  mTanPhi[0] = 0.0;
  orderM[0] = 0.0;
  if (topOrder >= 1) {
    const double cosLambda = std::cos(lambda);
    const double tanPhi = std::tan(phi);
    cosML[1] = cosLambda;
    sinML[1] = std::sin(lambda);
    mTanPhi[1] = tanPhi;
    orderM[1] = 1.0;
    for (int m = 2; m <= topOrder; ++m) {
      cosML[m] = 2.0 * cosLambda * cosML[m - 1] - cosML[m - 2];
      sinML[m] = 2.0 * cosLambda * sinML[m - 1] - sinML[m - 2];
      mTanPhi[m] = mTanPhi[m - 1] + tanPhi;
      orderM[m] = m;
    }
  }

  // Rows -1 and 0 to start: zeros, and P(0,0) = 1.
  LegendreRows rows;
  V unit{};
  unit[0] = 1.0;
  for (int k = 0; k < 8; k += L) {
    storeLanes<L>(rows[0] + k, V{});
    storeLanes<L>(rows[1] + k, k == 0 ? unit : V{});
  }

  double sumR = 0.0, sumPhi = 0.0, sumLambda = 0.0;
  const double q = field.earthRadius / r;
  double qn = 1.0;
  for (int k = 0; k < groups; ++k) {
    const int n = L * k + 1;  // the group's lowest degree
    const int top = n + L - 1;
    zonalUpTo(top + zonalLead);
    for (int j = n; j <= std::min(top, maxDegree); ++j) {
      legendreRow<L>(j, std::min(j, orderLimit), c, zonal[j], rows);
    }
    for (int j = maxDegree + 1; j <= top; ++j) {
      for (int m = 0; m <= orderLimit + 1; m += L) storeLanes<L>(rows[j + 1] + m, V{});
    }

    // The coefficients of the group at order m: L lanes of a group of four.
    const CoefficientQuad* const quads = grouped ? grouped->groups[(n - 1) / 4] : nullptr;
    const int lane0 = (n - 1) % 4;
    const int orders = std::min(top, maxOrder);
    V tR = V{}, tPhi = V{}, tLambda = V{};
    V p = legendreLanes<L>(rows, n, 0);
    for (int m = 0; m <= orders; ++m) {
      const V p1 = legendreLanes<L>(rows, n, m + 1);
      V cLanes, sLanes;
      if (quads != nullptr) {
        cLanes = loadLanes<L>(quads[m].c + lane0);
        sLanes = loadLanes<L>(quads[m].s + lane0);
      } else {
        const auto um = static_cast<std::size_t>(m);
        for (int j = 0; j < L; ++j) {
          const auto un = static_cast<std::size_t>(std::min(n + j, gravityTableMaxDegree));
          cLanes[j] = gravity.c[un][um];
          sLanes[j] = gravity.s[un][um];
        }
      }
      const V cosM = all<L>(cosML[m]);
      const V sinM = all<L>(sinML[m]);
      const V cs = cLanes * cosM + sLanes * sinM;
      tR += p * cs;
      tPhi += (p1 - all<L>(mTanPhi[m]) * p) * cs;
      tLambda += all<L>(orderM[m]) * (sLanes * cosM - cLanes * sinM) * p;
      p = p1;
    }
    for (int j = 0; j < L && n + j <= maxDegree; ++j) {
      qn = qn * q;
      sumR += (n + j + 1) * qn * tR[j];
      sumPhi += qn * tPhi[j];
      sumLambda += qn * tLambda[j];
    }
  }

  const double dUdr = -sumR * (mu / r) / r;
  const double dUdphi = sumPhi * (mu / r);
  const double dUdlambda = sumLambda * (mu / r);

  const double a1 = dUdr / r;
  const double a2 = z * dUdphi / (rho * r2);
  const double a3 = dUdlambda / rho2;
  return {(a1 - a2) * x - a3 * y, (a1 - a2) * y + a3 * x, a1 * z + rho * dUdphi / r2};
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) Vector3 expansionAvx2(const GravityModel& field,
                                                       const GravityTables& gravity,
                                                       const CoefficientGroups* grouped, double t,
                                                       const FieldPoint& point) {
  return expansionBody<4>(field, gravity, grouped, t, point);
}
#endif

Vector3 expansionPortable(const GravityModel& field, const GravityTables& gravity,
                          const CoefficientGroups* grouped, double t, const FieldPoint& point) {
  return expansionBody<2>(field, gravity, grouped, t, point);
}

// Which copy of the expansion a call takes.
enum class ExpansionCopy { fastest, portable };

// The lowest degree from which the four-lane copy is the faster: below it the
// groups of four wait longer for their last row than the wider vectors save
// (measured: two lanes 150 ns and four 200 ns at 2 x 2, even at 8 x 8, four
// lanes ahead from 12 x 12 and 1.4 times as fast at 40 x 40).
constexpr int fourLanesFromDegree = 11;

Vector3 expansionAcceleration(const GravityModel& field, const GravityTables& gravity,
                              const CoefficientGroups* grouped, double t, const FieldPoint& point,
                              ExpansionCopy copy) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && copy == ExpansionCopy::fastest && field.maxDegree >= fourLanesFromDegree) {
    return expansionAvx2(field, gravity, grouped, t, point);
  }
#endif
  return expansionPortable(field, gravity, grouped, t, point);
}

// The non-central part at a point whose distances are already known.
Vector3 nonCentralAt(const GravityModel& field, const GravityTables& gravity,
                     const CoefficientGroups* grouped, double t, const FieldPoint& point,
                     ExpansionCopy copy = ExpansionCopy::fastest) {
  const int maxDegree = field.maxDegree;
  const int maxOrder = field.maxOrder;
  if (maxDegree == 0 && maxOrder == 0) return {0.0, 0.0, 0.0};

  const double x = point.x, y = point.y, z = point.z;
  const double r2 = point.r2, r = point.r;
  if (maxDegree == 2 && maxOrder == 0) {
    const double r5 = r2 * (r2 * r);
    const double k = -1.5 * field.j2 * field.earthRadius * field.earthRadius *
                     field.mu / r5;
    const double f = 1.0 - 5.0 * z * z / r2;
    return {x * k * f, y * k * f, z * k * (f + 2.0)};
  }

  if (point.rho >= polarGuardFraction * r) {
    return expansionAcceleration(field, gravity, grouped, t, point, copy);
  }

  // The field is smooth across the axis: the means of mirror pairs off the
  // axis at offsets d and 2d are its value here plus c d^2 + O(d^4) and plus
  // 4 c d^2 + O(d^4); their Richardson combination cancels c.
  const double d = 2.0 * polarGuardFraction * r;
  const auto at = [&](double dx) {
    return expansionAcceleration(field, gravity, grouped, t, fieldPoint(x + dx, y, z), copy);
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

Vector3 nonCentralGravity(const GravityModel& field, const GravityTables& gravity, double t,
                          const Vector3& position) {
  return nonCentralAt(field, gravity, nullptr, t,
                      fieldPoint(position[0], position[1], position[2]));
}

namespace {

// earthGravity with the coefficient groups when they are given.
Vector3 earthGravityAt(const GravityModel& field, const GravityTables& gravity,
                       const CoefficientGroups* grouped, double t, const Vector3& position,
                       ExpansionCopy copy = ExpansionCopy::fastest) {
  const FieldPoint point = fieldPoint(position[0], position[1], position[2]);
  Vector3 accel = nonCentralAt(field, gravity, grouped, t, point, copy);
  const double r3 = point.r2 * point.r;
  for (int i = 0; i < 3; ++i) accel[i] -= position[i] * field.mu / r3;
  return accel;
}

}  // namespace

Vector3 earthGravity(const GravityModel& field, const GravityTables& gravity, double t,
                     const Vector3& position) {
  return earthGravityAt(field, gravity, nullptr, t, position);
}

Vector3 earthGravityPortable(const GravityModel& field, const GravityTables& gravity, double t,
                             const Vector3& position, const CoefficientGroups* grouped) {
  return earthGravityAt(field, gravity, grouped, t, position, ExpansionCopy::portable);
}

void geopotentialAcceleration(ForceModel& model, double t, const StateVector& state) {
  // The groups only when they were taken from the model's own tables.
  const CoefficientGroups* grouped = model.groupedGravity.get();
  if (grouped != nullptr && grouped->source != model.gravity) grouped = nullptr;
  model.geopotentialAccel =
      earthGravityAt(model.setup.gravity, *model.gravity, grouped, t, positionOf(state));
}

}  // namespace tavo
