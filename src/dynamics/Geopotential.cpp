// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/Geopotential.hpp"

// Products and sums round as written (the fused ones are asked for by name),
// with either compiler, so that every build gives the same tables.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

#include <algorithm>
#include <cmath>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The Greenwich angle as a turn: cos and sin of the angle from the point's
// x axis to the Earth-fixed one (cos 1, sin 0 for a point given in
// Earth-fixed axes).
struct EarthTurn {
  double cos = 1.0, sin = 0.0;
};

EarthTurn earthTurnAt(const GravityModel& field, double t) {
  const double theta = mod2pi(field.gst0 + earthRotationRate * t);
  return {std::cos(theta), std::sin(theta)};
}

// The factors of degree n: (2n - 1)/n and (n - 1)/n, the zonal recursion
// P(n,0) = ((2n - 1) s P(n-1,0) - (n - 1) P(n-2,0)) / n without its
// divisions; 2n - 1 and n + 1 as doubles, the factors of the sectoral
// recursion and of the radial sum.
struct DegreeFactors {
  double rise[gravityTableMaxDegree + 1];
  double fall[gravityTableMaxDegree + 1];
  double twoNMinusOne[gravityTableMaxDegree + 1];
  double nPlusOne[gravityTableMaxDegree + 1];
};
constexpr DegreeFactors degreeFactors = [] {
  DegreeFactors f{};
  for (int n = 0; n <= gravityTableMaxDegree; ++n) {
    f.rise[n] = n == 0 ? 0.0 : (2.0 * n - 1.0) / n;
    f.fall[n] = n == 0 ? 0.0 : (n - 1.0) / n;
    f.twoNMinusOne[n] = 2.0 * n - 1.0;
    f.nPlusOne[n] = n + 1.0;
  }
  return f;
}();

// Room for the orders of a row: 0..40 and P(n, 41) rounded up to whole
// vectors of four, and the vector of zeros after them; and before each row
// a vector that holds a zero, for the read one order lower of its first
// vector.
constexpr int orderRoom = gravityTableMaxDegree + 12;
constexpr int rowPad = 4;

// The vectors of the expansion live only inside its copies (every helper is
// inlined into them), so no call passes one across the default calling
// convention that the compiler warns about.
#pragma GCC diagnostic ignored "-Wpsabi"

// The copy for any x86-64 processor: two lanes, separate roundings.
namespace portable {
#include "dynamics/GeopotentialExpansion.inc"
}  // namespace portable

#if defined(__x86_64__)
// The copy for AVX2 and FMA: four lanes and fused multiply-adds, every
// function of it built for those instructions. The compiler may neither fuse
// a product and a sum by itself nor pair scalar operations into vectors here
// (it pairs the longitude recurrence into fused complex products): the copy
// then gives the same doubles at every optimisation level, so debug and
// release runs write the same tables. (clang: contraction is off for the
// whole file, and it pairs nothing that changes a rounding.)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#pragma GCC optimize("fp-contract=off", "no-tree-slp-vectorize")
#endif
namespace fused {
#include "dynamics/GeopotentialExpansion.inc"

Vector3 expansion(const GravityModel& field, const GravityTables& gravity, const CoefficientGroups* grouped,
                  const EarthTurn& turn, const FieldPoint& point) {
  return grouped ? expansionBody<4, true, true>(field, gravity, grouped, turn, point)
                 : expansionBody<4, true, false>(field, gravity, grouped, turn, point);
}
}  // namespace fused
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

Vector3 expansionPortable(const GravityModel& field, const GravityTables& gravity,
                          const CoefficientGroups* grouped, const EarthTurn& turn, const FieldPoint& point) {
  return grouped ? portable::expansionBody<2, false, true>(field, gravity, grouped, turn, point)
                 : portable::expansionBody<2, false, false>(field, gravity, grouped, turn, point);
}

// Which copy of the expansion a call takes.
enum class ExpansionCopy { fastest, portable };

Vector3 expansionAcceleration(const GravityModel& field, const GravityTables& gravity,
                              const CoefficientGroups* grouped, const EarthTurn& turn, const FieldPoint& point,
                              ExpansionCopy copy) {
#if defined(__x86_64__)
  static const bool fusedCopy = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (fusedCopy && copy == ExpansionCopy::fastest) return fused::expansion(field, gravity, grouped, turn, point);
#endif
  return expansionPortable(field, gravity, grouped, turn, point);
}

// The axes a position is given in: inertial at simulation time t (s), or
// Earth-fixed.
struct PositionAxes {
  bool earthFixed = false;
  double t = 0.0;
};

// The non-central part at a point whose distances are already known, in the
// axes of the point.
Vector3 nonCentralAt(const GravityModel& field, const GravityTables& gravity,
                     const CoefficientGroups* grouped, const PositionAxes& axes, const FieldPoint& point,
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

  // The longitude enters only where an order above zero is summed.
  const EarthTurn turn = axes.earthFixed || std::min(maxDegree, maxOrder) < 1 ? EarthTurn{}
                                                                              : earthTurnAt(field, axes.t);
  if (point.rho >= polarGuardFraction * r) {
    return expansionAcceleration(field, gravity, grouped, turn, point, copy);
  }

  // The field is smooth across the axis: the means of mirror pairs off the
  // axis at offsets d and 2d are its value here plus c d^2 + O(d^4) and plus
  // 4 c d^2 + O(d^4); their Richardson combination cancels c.
  const double d = 2.0 * polarGuardFraction * r;
  const auto at = [&](double dx) {
    return expansionAcceleration(field, gravity, grouped, turn, fieldPoint(x + dx, y, z), copy);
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

// The field with the coefficient groups when they are given, central term
// included, in the axes of the position.
Vector3 earthGravityAt(const GravityModel& field, const GravityTables& gravity,
                       const CoefficientGroups* grouped, const PositionAxes& axes, const Vector3& position,
                       ExpansionCopy copy = ExpansionCopy::fastest) {
  const FieldPoint point = fieldPoint(position[0], position[1], position[2]);
  Vector3 accel = nonCentralAt(field, gravity, grouped, axes, point, copy);
  const double r3 = point.r2 * point.r;
  for (int i = 0; i < 3; ++i) accel[i] -= position[i] * field.mu / r3;
  return accel;
}

// The groups only when they were taken from the model's own tables.
const CoefficientGroups* groupsOf(const ForceModel& model) {
  const CoefficientGroups* grouped = model.groupedGravity.get();
  return grouped != nullptr && grouped->source == model.gravity ? grouped : nullptr;
}

}  // namespace

Vector3 nonCentralGravity(const GravityModel& field, const GravityTables& gravity, double t,
                          const Vector3& position) {
  return nonCentralAt(field, gravity, nullptr, {false, t}, fieldPoint(position[0], position[1], position[2]));
}

Vector3 earthGravity(const GravityModel& field, const GravityTables& gravity, double t,
                     const Vector3& position) {
  return earthGravityAt(field, gravity, nullptr, {false, t}, position);
}

Vector3 earthGravityPortable(const GravityModel& field, const GravityTables& gravity, double t,
                             const Vector3& position, const CoefficientGroups* grouped) {
  return earthGravityAt(field, gravity, grouped, {false, t}, position, ExpansionCopy::portable);
}

Vector3 earthFixedGravity(const ForceModel& model, const Vector3& earthFixedPosition) {
  return earthGravityAt(model.setup.gravity, *model.gravity, groupsOf(model), {true, 0.0}, earthFixedPosition);
}

void geopotentialAcceleration(ForceModel& model, double t, const StateVector& state) {
  if (const CelestialModel* celestial = model.setup.earth.celestial.get()) {
    // A model set with its own Earth orientation: the field at the
    // Earth-fixed position, turned back.
    const Matrix3 toEarthFixed = celestial->earthOrientation(t).inertialToEarthFixed;
    model.geopotentialAccel =
        rotatedBack(toEarthFixed, earthFixedGravity(model, rotated(toEarthFixed, positionOf(state))));
    return;
  }
  model.geopotentialAccel =
      earthGravityAt(model.setup.gravity, *model.gravity, groupsOf(model), {false, t}, positionOf(state));
}

}  // namespace tavo
