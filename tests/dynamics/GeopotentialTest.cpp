// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/Geopotential.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GravityFieldFixture.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

using testing::egm96;
using testing::egm96Settings;

double norm(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Two-body acceleration with the minus sign outside the finished quotient. The exact comparisons
// with earthGravity depend on this order of operations.
Vector3 centralTerm(const RunSettings& settings, const Vector3& r) {
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  const double r3 = r2 * std::sqrt(r2);
  return {-(r[0] * settings.mu / r3), -(r[1] * settings.mu / r3), -(r[2] * settings.mu / r3)};
}

// Works by difference, so the result carries the rounding of the much larger total. A bound on it
// cannot be as tight as one on the total itself.
Vector3 nonCentral(const RunSettings& settings, const GravityTables& g, double t, const Vector3& r) {
  const Vector3 total = earthGravity(testing::egm96GravityModel(settings), g, t, r);
  const Vector3 central = centralTerm(settings, r);
  return {total[0] - central[0], total[1] - central[1], total[2] - central[2]};
}

// Covers the equator, middle and high latitudes and large distances, but stays well away from the
// polar axis; the gradient test adds the points there.
const std::vector<Vector3> samplePositions = {
    {6778.0, 0.0, 0.0},        {-3000.0, 5200.0, 3100.0}, {1200.0, -2500.0, -6500.0},
    {4000.0, 4000.0, 30000.0}, {-42164.0, 10.0, -5.0},
};

TEST(Geopotential, CentralPathsIgnoreTheFieldAndGiveExactlyTwoBody) {
  // (0,0) takes the central path; degree 0 with a positive order takes the
  // expansion path but has no degree to sum. Both with the full field loaded.
  for (const auto& [degree, order] : std::vector<std::pair<int, int>>{{0, 0}, {0, 7}}) {
    const RunSettings settings = egm96Settings(degree, order);
    for (const Vector3& r : samplePositions) {
      const Vector3 a = earthGravity(testing::egm96GravityModel(settings), egm96(), 500.0, r);
      const Vector3 expected = centralTerm(settings, r);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], expected[i]) << degree << "," << order;
    }
  }
}

TEST(Geopotential, ClosedFormJ2AgreesWithExpansionOfC20Alone) {
  GravityTables onlyC20;
  onlyC20.c[2][0] = egm96().c[2][0];
  const RunSettings closedForm = egm96Settings(2, 0);
  // Order 2 keeps this run off the closed form, which needs exactly degree 2 and order 0. With C20
  // the only non-zero coefficient, the extra orders add nothing and both runs describe the same
  // field.
  const RunSettings expansion = egm96Settings(2, 2);
  for (const Vector3& r : samplePositions) {
    // A field of C20 alone is symmetric about the axis, so time must not matter. By 20000 s the
    // Earth has turned about 1.46 rad (84 degrees), enough to expose a stray longitude term.
    for (double t : {0.0, 20000.0}) {
      const Vector3 a = nonCentral(closedForm, onlyC20, t, r);
      const Vector3 b = nonCentral(expansion, onlyC20, t, r);
      // Both are rounding-level transcriptions of the same J2 term.
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-13 * norm(a));
    }
  }
}

TEST(Geopotential, ClosedFormJ2InTheEquatorIsRadial) {
  const RunSettings settings = egm96Settings(2, 0);
  const Vector3 r{5000.0, -4000.0, 0.0};
  const double rr = norm(r);
  const Vector3 a = nonCentral(settings, egm96(), 0.0, r);
  // At z = 0 the closed form's factor 1 - 5 z^2 / r^2 is 1, leaving -1.5 J2 mu R^2 / r^4 along the
  // unit position vector. It is negative because the equatorial bulge strengthens the inward pull
  // there.
  const double expected = -1.5 * testing::egm96J2() * settings.mu * settings.earthRadius *
                          settings.earthRadius / std::pow(rr, 4);
  // The J2 part is taken out of a total 1000 times larger: 1e-12 of it is rounding.
  EXPECT_EQ(a[2], 0.0);
  EXPECT_NEAR(a[0], expected * r[0] / rr, 1e-12 * std::fabs(expected));
  EXPECT_NEAR(a[1], expected * r[1] / rr, 1e-12 * std::fabs(expected));
}

struct FieldCase {
  int degree, order;
  Vector3 position;  // km
  double t;          // s
};

TEST(Geopotential, ExpansionIsTheGradientOfItsPotential) {
  // The last two points straddle the guard limit of 1e-4 in rho / r: 0.361 / 6800 is about 5.3e-5,
  // inside, and 0.7 / 6900 is about 1.014e-4, just outside.
  const std::vector<FieldCase> cases = {
      {40, 40, {6778.0, 100.0, 50.0}, 0.0},
      {40, 40, {-3000.0, 5200.0, 3100.0}, 3600.0},
      {40, 40, {1200.0, -2500.0, -6500.0}, 86400.0},
      {40, 40, {300.0, 400.0, 7000.0}, 10.0},  // high latitude
      {20, 13, {-5500.0, -4100.0, 900.0}, 777.0},
      {8, 8, {4000.0, 4000.0, 30000.0}, 0.0},
      {5, 12, {-6000.0, 3000.0, -2000.0}, 50.0},  // order above degree
      {3, 0, {6000.0, 1000.0, 3000.0}, 0.0},      // zonal only, expansion path
      // On the polar axis, inside the guard band, and just outside it.
      {40, 40, {0.0, 0.0, 6800.0}, 0.0},
      {40, 40, {0.0, 0.0, -7200.0}, 5000.0},
      {40, 40, {0.3, -0.2, 6800.0}, 0.0},
      {40, 40, {0.7, 0.0, -6900.0}, 0.0},
  };
  for (const FieldCase& c : cases) {
    const RunSettings settings = egm96Settings(c.degree, c.order);
    const Vector3 a = nonCentral(settings, egm96(), c.t, c.position);
    // The 1 km step samples the potential at 1 and 2 km either side along each inertial axis. It
    // never divides by the distance from the polar axis, so it gives a usable reference on the
    // axis too.
    const Vector3 g = testing::referenceGradient(settings, egm96(), c.t, c.position, 1.0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(std::isfinite(a[i]));
      EXPECT_NEAR(a[i], g[i], 1e-9 * norm(g))
          << c.degree << "x" << c.order << " at " << c.position[0] << "," << c.position[1] << ","
          << c.position[2] << " axis " << i;
    }
  }
}

TEST(Geopotential, DegreeOneCoefficientsAreUsed) {
  // EGM96 has no degree-1 terms, so a sum starting at degree 2 would go unnoticed with the real
  // field; this hand-made one has nothing else.
  GravityTables dipole;
  dipole.c[1][0] = 1e-6;
  dipole.c[1][1] = -2e-6;
  dipole.s[1][1] = 3e-6;
  const RunSettings settings = egm96Settings(1, 1);
  for (const Vector3& r : samplePositions) {
    const Vector3 a = nonCentral(settings, dipole, 100.0, r);
    const Vector3 g = testing::referenceGradient(settings, dipole, 100.0, r, 1.0);
    // Without this, a reference of zero would make the tolerance zero as well, and two vanishing
    // fields would pass as equal.
    ASSERT_GT(norm(g), 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], g[i], 1e-9 * norm(g));
  }
}

// For each degree n the sum over m ends at n, so with degree 8 the orders 9 to 12 have no terms
// and the results must agree bit for bit.
TEST(Geopotential, OrderAboveDegreeActsAsOrderEqualToDegree) {
  const Vector3 r{-3000.0, 5200.0, 3100.0};
  const Vector3 a = earthGravity(testing::egm96GravityModel(egm96Settings(8, 12)), egm96(), 10.0, r);
  const Vector3 b = earthGravity(testing::egm96GravityModel(egm96Settings(8, 8)), egm96(), 10.0, r);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
}

TEST(Geopotential, TableEntriesAboveTheDegreeTakeNoPart) {
  // A gravity file may give records with m > n; the tables keep them. The
  // largest finite values there, which would overflow any term they entered,
  // leave the field as it is, from the tables and from a model's groups.
  GravityTables tampered = egm96();
  // Each pair has m = n + 1, the first entry past the diagonal, which a loop running one order too
  // far would read. The pair (39, 40) can only matter to the degree-40 run.
  for (const auto& [n, m] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {7, 8}, {8, 9}, {39, 40}}) {
    tampered.c[n][m] = 1.7e308;
    tampered.s[n][m] = -1.7e308;
  }
  for (int degree : {8, 40}) {
    const RunSettings settings = egm96Settings(degree, degree);
    ForceModel model = makeForceModel(testing::egm96ForceModels(settings), tampered);
    for (const Vector3& r : samplePositions) {
      const Vector3 expected = earthGravity(testing::egm96GravityModel(settings), egm96(), 10.0, r);
      const Vector3 a = earthGravity(testing::egm96GravityModel(settings), tampered, 10.0, r);
      geopotentialAcceleration(model, 10.0, {r[0], r[1], r[2], 0.0, 0.0, 0.0});
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i], expected[i]) << degree;
        EXPECT_EQ(model.geopotentialAccel[i], expected[i]) << degree;
      }
    }
  }
}

TEST(Geopotential, AccumulatorIsOverwrittenWithTheField) {
  const RunSettings settings = egm96Settings(8, 8);
  ForceModel model = makeForceModel(testing::egm96ForceModels(settings), egm96());
  // These values dwarf the real acceleration, about 0.0087 km/s^2 at this position, so adding to
  // the accumulator instead of replacing it cannot pass.
  model.geopotentialAccel = {1.0, 2.0, 3.0};
  const StateVector state{-3000.0, 5200.0, 3100.0, 1.0, 2.0, 3.0};
  geopotentialAcceleration(model, 10.0, state);
  const Vector3 expected = earthGravity(testing::egm96GravityModel(settings), egm96(), 10.0, positionOf(state));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(model.geopotentialAccel[i], expected[i]);
}

// A caller that turns the state into the Earth-fixed frame itself gets the
// same field: the inertial position turned by the Greenwich angle, the
// Earth-fixed acceleration turned back. 1e-14 of the acceleration is
// rounding of the two turns; a wrong sense or angle of the turn moves the
// non-central part by its own size, 1e-6 of the whole and more. Points on
// and next to the polar axis take the guard's mirror points about the
// Earth-fixed x axis instead of the inertial one: the same field there.
TEST(Geopotential, TheEarthFixedEntryIsTheInertialFieldTurned) {
  const RunSettings settings = egm96Settings(40, 40);
  const ForceModel model = makeForceModel(testing::egm96ForceModels(settings), egm96());
  std::vector<Vector3> positions = samplePositions;
  positions.push_back({0.0, 0.0, 6800.0});
  positions.push_back({0.3, -0.2, 6800.0});
  for (double t : {0.0, 4321.0, 86400.0 * 3.5}) {
    const double theta = model.setup.gravity.gst0 + earthRotationRate * t;
    const double c = std::cos(theta), s = std::sin(theta);
    for (const Vector3& r : positions) {
      const Vector3 inertial = earthGravity(model.setup.gravity, egm96(), t, r);
      const Vector3 fixed = earthFixedGravity(model, {c * r[0] + s * r[1], -s * r[0] + c * r[1], r[2]});
      const Vector3 turnedBack{c * fixed[0] - s * fixed[1], s * fixed[0] + c * fixed[1], fixed[2]};
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(turnedBack[i], inertial[i], 1e-14 * norm(inertial)) << t;
    }
  }
}

TEST(LegendreTable, MatchesAnIndependentRecursionToDegreeForty) {
  // At -1 and 1 the factor sqrt(1 - x^2) is zero and every P(n,m) with m > 0 vanishes; at 0 that
  // factor is 1 and the terms in x drop out.
  for (double x : {-1.0, -0.83, 0.0, 0.31, 0.999, 1.0}) {
    LegendreTable p{};
    legendreTable(40, 40, x, p);
    for (int n = 0; n <= 40; ++n) {
      for (int m = 0; m <= n; ++m) {
        // Relative to the size of P(n,m) over the whole interval,
        // sqrt((n+m)!/(n-m)!), not to its value, which passes through zeros;
        // two different recursions to degree 40 part at about 1e-10 of it.
        double scale = 1.0;
        // Builds (n+m)!/(n-m)! without forming either factorial: for n = 2, m = 1 it multiplies 2
        // and 3 to get 6 = 3!/1!. For m = 0 the loop is empty and the scale stays 1.
        for (int k = n - m + 1; k <= n + m; ++k) scale *= k;
        const double expected = testing::referenceLegendre(n, m, x);
        EXPECT_NEAR(p[n][m], expected, 1e-9 * std::sqrt(scale))
            << "P(" << n << "," << m << ")(" << x << ")";
      }
    }
  }
}

TEST(LegendreTable, StopsAtTheOrderLimit) {
  // The table starts zeroed, so a 0.0 read back means no value was stored for that order. It
  // cannot be the true value: P(1,1)(0.4) is sqrt(0.84), about 0.917.
  LegendreTable p{};
  legendreTable(6, 0, 0.4, p);
  EXPECT_EQ(p[1][1], 0.0);
  EXPECT_NEAR(p[6][0], testing::referenceLegendre(6, 0, 0.4), 1e-15);
  LegendreTable q{};
  legendreTable(6, 3, 0.4, q);
  EXPECT_NEAR(q[6][3], testing::referenceLegendre(6, 3, 0.4), 1e-12 * std::fabs(q[6][3]));
  EXPECT_EQ(q[6][4], 0.0);
  EXPECT_EQ(q[5][5], 0.0);
}

TEST(LongitudeHarmonics, RecurrencesReproduceMultipleAngles) {
  // This longitude has a negative sine and cosine, and this latitude a negative tangent, so a lost
  // sign shows already at m = 1.
  const double lambda = 4.1, phi = -0.7;
  OrderTable cosML{}, sinML{}, mTanPhi{};
  longitudeHarmonics(40, lambda, phi, cosML, sinML, mTanPhi);
  for (int m = 0; m <= 40; ++m) {
    EXPECT_NEAR(cosML[m], std::cos(m * lambda), 1e-13) << m;
    EXPECT_NEAR(sinML[m], std::sin(m * lambda), 1e-13) << m;
    EXPECT_NEAR(mTanPhi[m], m * std::tan(phi), 1e-13) << m;
  }
  // The smallest order that fills anything beyond index 0. Index 2 must keep its initial zero,
  // where one step too many would leave cos(8.2), about -0.34.
  OrderTable c1{}, s1{}, t1{};
  longitudeHarmonics(1, lambda, phi, c1, s1, t1);
  EXPECT_EQ(c1[1], std::cos(lambda));
  EXPECT_EQ(c1[2], 0.0);
  EXPECT_EQ(t1[2], 0.0);
}

}  // namespace
}  // namespace tavo
