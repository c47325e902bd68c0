#include "dynamics/Geopotential.hpp"

// Products and sums round as written (the fused ones are asked for by name),
// with either compiler, so that every build gives the same tables.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

#include <algorithm>
#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/CelestialModel.hpp"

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

// The four- and two-lane vectors below live only inside the copies of the
// evaluation (every helper is inlined into them), so no call passes one
// across the default calling convention that the compiler warns about.
#pragma GCC diagnostic ignored "-Wpsabi"

// L doubles handled as one (L = 2 or 4).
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
  if constexpr (L == 4) {
    return Vec<L>{v, v, v, v};
  } else {
    return Vec<L>{v, v};
  }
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

// All but the first lane of current and the first of next: the lanes one
// order higher.
template <int L>
[[gnu::always_inline]] inline Vec<L> oneOrderHigher(const Vec<L>& current, const Vec<L>& next) {
  if constexpr (L == 4) {
    return lanesOf<4, 1, 2, 3, 4>(current, next);
  } else {
    return lanesOf<2, 1, 2>(current, next);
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

// a b + c, in one rounding in the copy built for FMA. Written as the
// instruction itself: the intrinsics may only be called from functions built
// for FMA, and this helper is inlined into one (it is never built alone).
template <bool Fused, int L>
[[gnu::always_inline]] inline Vec<L> mulAdd(const Vec<L>& a, const Vec<L>& b, Vec<L> c) {
#if defined(__x86_64__)
  if constexpr (Fused) {
#if defined(__clang__)
    // clang checks the operand size of the instruction against the helper's
    // own target; lane by lane it is the same single rounding, made into the
    // instruction where the helper is inlined.
    for (int i = 0; i < L; ++i) c[i] = __builtin_fma(a[i], b[i], c[i]);
#else
    asm("vfmadd231pd %[b], %[a], %[c]" : [c] "+x"(c) : [a] "x"(a), [b] "xm"(b));
#endif
    return c;
  }
#endif
  return a * b + c;
}

// c - a b, the same way.
template <bool Fused, int L>
[[gnu::always_inline]] inline Vec<L> mulSubtractFrom(Vec<L> c, const Vec<L>& a, const Vec<L>& b) {
#if defined(__x86_64__)
  if constexpr (Fused) {
#if defined(__clang__)
    for (int i = 0; i < L; ++i) c[i] = __builtin_fma(-a[i], b[i], c[i]);
#else
    asm("vfnmadd231pd %[b], %[a], %[c]" : [c] "+x"(c) : [a] "x"(a), [b] "xm"(b));
#endif
    return c;
  }
#endif
  return c - a * b;
}

// (2n - 1)/n and (n - 1)/n: the zonal recursion P(n,0) = ((2n - 1) s
// P(n-1,0) - (n - 1) P(n-2,0)) / n without its divisions.
struct ZonalFactors {
  double rise[gravityTableMaxDegree + 1];
  double fall[gravityTableMaxDegree + 1];
};
constexpr ZonalFactors zonalFactors = [] {
  ZonalFactors f{};
  for (int n = 1; n <= gravityTableMaxDegree; ++n) {
    f.rise[n] = (2.0 * n - 1.0) / n;
    f.fall[n] = (n - 1.0) / n;
  }
  return f;
}();

// Room for the orders of a row: 0..40 and P(n, 41) rounded up to whole
// vectors of four, and the vector of zeros after them.
constexpr int orderRoom = gravityTableMaxDegree + 12;

// C(n, m..m+L-1) or S(n, ...) of the tables: zero past the degree and the
// tables' end, which the row does not hold.
template <int L>
[[gnu::always_inline]] inline Vec<L> tableLanes(const double* row, int n, int m) {
  if (m + L - 1 <= n) return loadLanes<L>(row + m);
  Vec<L> v{};
  for (int j = 0; j < L; ++j) v[j] = m + j <= n ? row[m + j] : 0.0;
  return v;
}

// The full expansion without the central term, at a point off the polar axis.
//
// No angle is formed: cos(m lambda) and sin(m lambda) come from the unit
// vector of the position's projection on the equator, turned by the Greenwich
// angle, by complex multiplication; cos(phi), sin(phi) and tan(phi) are
// ratios of the distances. The Legendre rows P(n, .) are made L orders at a
// time from the two rows before (P(n,m) = (2n - 1) cos(phi) P(n-1,m-1) +
// P(n-2,m), P(n,0) by the zonal recursion), kept in three rotating rows, and
// each row is summed while it is made: the lanes are orders, so every term of
// a row is one lane of a vector and the order tables are read as vectors.
// Past the last order (and past the degree, where the rows hold exact zeros)
// the order tables hold zeros, so no lane needs a test; the sums of a degree
// are weighted and added once per degree. Rows are zero where they were
// never written, which is what the rows after them read there.
//
// Built with four lanes and fused multiply-adds for processors with AVX2 and
// FMA, and with two lanes and separate roundings for any x86-64 processor.
template <int L, bool Fused, bool Grouped>
[[gnu::always_inline]] inline Vector3 expansionBody(const GravityModel& field,
                                                    const GravityTables& gravity,
                                                    const CoefficientGroups* grouped, double t,
                                                    const FieldPoint& point) {
  using V = Vec<L>;
  // The reader clamps both to 40; the tables end there.
  const int maxDegree = std::clamp<int>(field.maxDegree, 0, gravityTableMaxDegree);
  const int maxOrder = std::clamp<int>(field.maxOrder, 0, gravityTableMaxDegree);
  if (maxDegree == 0) return {0.0, 0.0, 0.0};
  const double x = point.x, y = point.y, z = point.z;
  const double rInverse = 1.0 / point.r;
  const double rhoInverse = 1.0 / point.rho;
  const double sinPhi = z * rInverse;
  const double cosPhi = point.rho * rInverse;
  const double tanPhi = z * rhoInverse;

  // Orders summed, and the last order of the Legendre rows (the latitude
  // derivative needs P(n, m+1)).
  const int topOrder = std::min(maxOrder, maxDegree);
  const int orderLimit = maxOrder < maxDegree ? maxOrder + 1 : maxOrder;

  // cos(m lambda), sin(m lambda), their multiples by m, and m tan(phi), zero
  // past topOrder to the end of its vector.
  alignas(32) double cosM[orderRoom], sinM[orderRoom], mCos[orderRoom], mSin[orderRoom];
  alignas(32) double mTan[orderRoom];
  const int lastOrders = topOrder / L * L;  // the first order of the last vector
  for (double* table : {cosM, sinM, mCos, mSin, mTan}) storeLanes<L>(table + lastOrders, V{});
  cosM[0] = 1.0;
  sinM[0] = 0.0;
  if (topOrder >= 1) {
    const double theta = mod2pi(field.gst0 + earthRotationRate * t);
    const double cosTheta = std::cos(theta), sinTheta = std::sin(theta);
    const double cosLambda = (x * cosTheta + y * sinTheta) * rhoInverse;
    const double sinLambda = (y * cosTheta - x * sinTheta) * rhoInverse;
    cosM[1] = cosLambda;
    sinM[1] = sinLambda;
    // Two orders a step, the even and the odd ones in two chains.
    const double cos2 = cosLambda * cosLambda - sinLambda * sinLambda;
    const double sin2 = 2.0 * cosLambda * sinLambda;
    for (int m = 2; m <= topOrder; ++m) {
      cosM[m] = cosM[m - 2] * cos2 - sinM[m - 2] * sin2;
      sinM[m] = sinM[m - 2] * cos2 + cosM[m - 2] * sin2;
    }
  }
  for (int m = 0; m <= topOrder; ++m) {
    mCos[m] = m * cosM[m];
    mSin[m] = m * sinM[m];
    mTan[m] = m * tanPhi;
  }

  // Three rotating rows: degree n - 2, n - 1 and n. Each row is made to its
  // last vector and followed by a vector of zeros, which is as far as the
  // next two rows read it. Rows -1 and 0 to start: zeros, and P(0,0) = 1.
  alignas(32) double rowStore[3][orderRoom];
  V unit{};
  unit[0] = 1.0;
  for (int m = 0; m < 8; m += L) {
    storeLanes<L>(rowStore[0] + m, V{});
    storeLanes<L>(rowStore[1] + m, m == 0 ? unit : V{});
  }
  double* row2 = rowStore[0];  // degree n - 2
  double* row1 = rowStore[1];  // degree n - 1
  double* row0 = rowStore[2];  // degree n

  double zonal2 = 0.0, zonal1 = 1.0;  // P(n-2,0), P(n-1,0)
  V sumR{}, sumPhi{}, sumLambda{};
  const double q = field.earthRadius * rInverse;
  double qn = 1.0;
  for (int n = 1; n <= maxDegree; ++n) {
    const double zonal =
        n == 1 ? sinPhi : zonalFactors.rise[n] * sinPhi * zonal1 - zonalFactors.fall[n] * zonal2;
    zonal2 = zonal1;
    zonal1 = zonal;

    const V g = all<L>((2 * n - 1) * cosPhi);
    const int rowEnd = std::min(n, orderLimit) / L + 1;  // the row's last vector
    const int sumEnd = std::min(n, topOrder) / L;        // the last vector summed
    const double* const cn = gravity.c[static_cast<std::size_t>(n)].data();
    const double* const sn = gravity.s[static_cast<std::size_t>(n)].data();
    const CoefficientQuad* const quads = Grouped ? grouped->rows[n] : nullptr;

    V below = loadLanes<L>(row1);
    V p = withFirstLane<L>(mulAdd<Fused, L>(g, oneOrderLower<L>(below, below), loadLanes<L>(row2)),
                           zonal);
    storeLanes<L>(row0, p);
    V tR{}, tPhi{}, tLambda{};
    int k = 0;
    for (; k <= sumEnd; ++k) {
      const int m = k * L;
      const V current = loadLanes<L>(row1 + m + L);
      const V next =
          mulAdd<Fused, L>(g, oneOrderLower<L>(below, current), loadLanes<L>(row2 + m + L));
      storeLanes<L>(row0 + m + L, next);
      below = current;

      V cLanes, sLanes;
      if constexpr (Grouped) {
        cLanes = loadLanes<L>(quads[m / 4].c + m % 4);
        sLanes = loadLanes<L>(quads[m / 4].s + m % 4);
      } else {
        cLanes = tableLanes<L>(cn, n, m);
        sLanes = tableLanes<L>(sn, n, m);
      }
      const V cs = mulAdd<Fused, L>(cLanes, loadLanes<L>(cosM + m), sLanes * loadLanes<L>(sinM + m));
      const V msc = mulSubtractFrom<Fused, L>(sLanes * loadLanes<L>(mCos + m), cLanes,
                                              loadLanes<L>(mSin + m));
      const V p1 = oneOrderHigher<L>(p, next);
      tR = mulAdd<Fused, L>(p, cs, tR);
      tPhi = mulAdd<Fused, L>(mulSubtractFrom<Fused, L>(p1, loadLanes<L>(mTan + m), p), cs, tPhi);
      tLambda = mulAdd<Fused, L>(p, msc, tLambda);
      p = next;
    }
    // The rest of the row, which the rows after it read.
    for (; k < rowEnd; ++k) {
      const int m = k * L;
      const V current = loadLanes<L>(row1 + m + L);
      storeLanes<L>(row0 + m + L, mulAdd<Fused, L>(g, oneOrderLower<L>(below, current),
                                                   loadLanes<L>(row2 + m + L)));
      below = current;
    }
    storeLanes<L>(row0 + rowEnd * L + L, V{});

    qn = qn * q;
    sumR = mulAdd<Fused, L>(all<L>((n + 1) * qn), tR, sumR);
    sumPhi = mulAdd<Fused, L>(all<L>(qn), tPhi, sumPhi);
    sumLambda = mulAdd<Fused, L>(all<L>(qn), tLambda, sumLambda);

    double* const oldest = row2;
    row2 = row1;
    row1 = row0;
    row0 = oldest;
  }

  double totalR = 0.0, totalPhi = 0.0, totalLambda = 0.0;
  for (int j = 0; j < L; ++j) {
    totalR += sumR[j];
    totalPhi += sumPhi[j];
    totalLambda += sumLambda[j];
  }
  const double muR = field.mu * rInverse;
  const double dUdr = -totalR * muR * rInverse;
  const double dUdphi = totalPhi * muR;
  const double dUdlambda = totalLambda * muR;

  const double r2Inverse = rInverse * rInverse;
  const double a1 = dUdr * rInverse;
  const double a2 = z * dUdphi * rhoInverse * r2Inverse;
  const double a3 = dUdlambda * rhoInverse * rhoInverse;
  return {(a1 - a2) * x - a3 * y, (a1 - a2) * y + a3 * x,
          a1 * z + point.rho * dUdphi * r2Inverse};
}

#if defined(__x86_64__)
// The compiler may neither fuse a product and a sum by itself nor pair
// scalar operations into vectors here (it pairs the longitude recurrence
// into fused complex products): the copy then gives the same doubles at
// every optimisation level, so debug and release runs write the same tables.
// (clang: contraction is off for the whole file, and it pairs nothing that
// changes a rounding.)
#if defined(__clang__)
#define TAVO_FIELD_ROUNDING_AS_WRITTEN
#else
#define TAVO_FIELD_ROUNDING_AS_WRITTEN optimize("fp-contract=off", "no-tree-slp-vectorize")
#endif
__attribute__((target("avx2,fma"), TAVO_FIELD_ROUNDING_AS_WRITTEN)) Vector3 expansionFused(
    const GravityModel& field, const GravityTables& gravity, const CoefficientGroups* grouped, double t,
    const FieldPoint& point) {
  return grouped ? expansionBody<4, true, true>(field, gravity, grouped, t, point)
                 : expansionBody<4, true, false>(field, gravity, grouped, t, point);
}
#endif

Vector3 expansionPortable(const GravityModel& field, const GravityTables& gravity,
                          const CoefficientGroups* grouped, double t, const FieldPoint& point) {
  return grouped ? expansionBody<2, false, true>(field, gravity, grouped, t, point)
                 : expansionBody<2, false, false>(field, gravity, grouped, t, point);
}

// Which copy of the expansion a call takes.
enum class ExpansionCopy { fastest, portable };

Vector3 expansionAcceleration(const GravityModel& field, const GravityTables& gravity,
                              const CoefficientGroups* grouped, double t, const FieldPoint& point,
                              ExpansionCopy copy) {
#if defined(__x86_64__)
  static const bool fused = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (fused && copy == ExpansionCopy::fastest) {
    return expansionFused(field, gravity, grouped, t, point);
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
  if (const CelestialModel* celestial = model.setup.earth.celestial.get()) {
    // A model set with its own Earth orientation: the field is evaluated at
    // the Earth-fixed position (the Greenwich angle zero, so that the
    // expansion's inertial and Earth-fixed axes agree) and turned back.
    const Matrix3 toEarthFixed = celestial->earthOrientation(t).inertialToEarthFixed;
    GravityModel earthFixed = model.setup.gravity;
    earthFixed.gst0 = 0.0;
    const Vector3 accel =
        earthGravityAt(earthFixed, *model.gravity, grouped, 0.0, rotated(toEarthFixed, positionOf(state)));
    model.geopotentialAccel = rotatedBack(toEarthFixed, accel);
    return;
  }
  model.geopotentialAccel =
      earthGravityAt(model.setup.gravity, *model.gravity, grouped, t, positionOf(state));
}

}  // namespace tavo
