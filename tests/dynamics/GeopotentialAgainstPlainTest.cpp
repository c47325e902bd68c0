// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The field evaluation against the frozen plain transcription: the same
// acceleration, to rounding, for every degree and order up to 40 at positions
// over the whole sphere, near and on the polar axis, in the equator and on
// the axes.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "GeopotentialReference.hpp"
#include "GravityFieldFixture.hpp"
#include "dynamics/Geopotential.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

double norm(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Positions from 6400 km to geostationary distance, directions uniform on the
// sphere, and the places where the arithmetic has its special cases: the x
// axis (y = 0 and |y| below the arctangent's 1e-8 km tolerance), the y axis,
// the equator, both sides of the polar guard band and the polar axis itself.
std::vector<Vector3> positions() {
  std::vector<Vector3> p = {
      {6778.0, 0.0, 0.0},     {-6778.0, 0.0, 100.0},  {7000.0, 5e-9, -3000.0},
      {0.0, 6900.0, 1000.0},  {0.0, -7100.0, 0.0},    {5000.0, -4000.0, 0.0},
      {0.0, 0.0, 6800.0},     {0.0, 0.0, -7200.0},    {0.3, -0.2, 6800.0},
      {0.6801, 0.0, 6800.0},  {0.7, 0.0, -6900.0},    {3.0, 4.0, 6900.0},
      {-42164.0, 10.0, -5.0}, {4000.0, 4000.0, 30000.0},
  };
  std::mt19937_64 random(20261222);
  std::normal_distribution<double> gauss;
  std::uniform_real_distribution<double> radius(6400.0, 42164.0);
  for (int k = 0; k < 10; ++k) {
    Vector3 u{gauss(random), gauss(random), gauss(random)};
    const double scale = radius(random) / norm(u);
    p.push_back({u[0] * scale, u[1] * scale, u[2] * scale});
  }
  return p;
}

// A field with every coefficient of degree 1 to 40 non-zero, of the size of a
// real one in full normalisation (1e-5 / n^2), turned into unnormalised
// values; unlike EGM96 it has degree-1 and C(2,1), S(2,1) terms.
GravityTables denseField() {
  GravityTables g;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int n = 1; n <= gravityTableMaxDegree; ++n) {
    for (int m = 0; m <= n; ++m) {
      long double ratio = 1.0L;  // (n - m)! / (n + m)!
      for (int k = n - m + 1; k <= n + m; ++k) ratio /= k;
      const double normalisation =
          static_cast<double>(std::sqrt((m == 0 ? 1.0L : 2.0L) * (2 * n + 1) * ratio));
      const double size = 1e-5 / (n * n) * normalisation;
      g.c[n][m] = unit(random) * size;
      g.s[n][m] = m == 0 ? 0.0 : unit(random) * size;
    }
  }
  g.c[2][0] = -1.08e-3;
  return g;
}

struct Field {
  const char* name;
  GravityTables tables;
};

// Each component within 1e-13 of the acceleration's magnitude: the
// evaluations differ in the order of their sums and in how they reach the
// longitude and latitude terms, which moves the non-central part (a
// thousandth of the whole or less) by a few units of its last bit. A wrong
// or missing term is far larger at the points below 7200 km: a degree-40
// term there is about 1e-10 of the whole. The largest differences, up to
// 6e-14, are just outside the polar band, and they are the plain
// evaluation's: its cos(phi) = sqrt(1 - sin^2 phi) has lost half its digits
// there, where this one takes rho / r.
TEST(GeopotentialAgainstPlain, EveryDegreeAndOrderGivesThePlainAccelerationToRounding) {
  const std::vector<Vector3> points = positions();
  const std::vector<Field> fields = {{"EGM96", testing::egm96()}, {"dense", denseField()}};
  for (const Field& field : fields) {
    for (int degree = 0; degree <= gravityTableMaxDegree; ++degree) {
      for (int order = 0; order <= gravityTableMaxDegree + 2; ++order) {
        const RunSettings settings = testing::egm96Settings(degree, order);
        ForceModel model = makeForceModel(forceModelsOf(settings, -field.tables.c[2][0]), field.tables);
        for (std::size_t k = 0; k < points.size(); ++k) {
          const Vector3& r = points[k];
          const double t = 1000.0 * static_cast<double>(k);
          const Vector3 plain = reference::plainEarthGravity(settings, field.tables, t, r);
          const double bound = 1e-13 * norm(plain);
          // From the tables, and through a force model from its coefficient groups.
          const Vector3 tuned = earthGravity(gravityModelOf(settings, -field.tables.c[2][0]), field.tables, t, r);
          const StateVector state{r[0], r[1], r[2], 0.0, 0.0, 0.0};
          geopotentialAcceleration(model, t, state);
          // The copy for any x86-64 processor as well, where this one has AVX2 and FMA.
          const Vector3 portable = earthGravityPortable(gravityModelOf(settings, -field.tables.c[2][0]), field.tables, t, r);
          const Vector3 portableGroups =
              earthGravityPortable(gravityModelOf(settings, -field.tables.c[2][0]), field.tables, t, r, model.groupedGravity.get());
          for (int i = 0; i < 3; ++i) {
            ASSERT_NEAR(tuned[i], plain[i], bound)
                << field.name << " " << degree << "x" << order << " at point " << k;
            ASSERT_NEAR(model.geopotentialAccel[i], plain[i], bound)
                << field.name << " " << degree << "x" << order << " at point " << k << ", groups";
            ASSERT_NEAR(portable[i], plain[i], bound)
                << field.name << " " << degree << "x" << order << " at point " << k << ", portable";
            ASSERT_NEAR(portableGroups[i], plain[i], bound) << field.name << " " << degree << "x"
                                                            << order << " at point " << k
                                                            << ", portable groups";
          }
        }
      }
    }
  }
}

TEST(GeopotentialAgainstPlain, EvaluationsOfOneModelDoNotInfluenceEachOther) {
  // The work tables live in each call: a 40 x 40 evaluation between two of a
  // smaller field leaves the second equal to the first, bit for bit.
  const RunSettings small = testing::egm96Settings(5, 3);
  const RunSettings large = testing::egm96Settings(40, 40);
  const Vector3 r{-3000.0, 5200.0, 3100.0};
  const Vector3 before = nonCentralGravity(testing::egm96GravityModel(small), testing::egm96(), 10.0, r);
  nonCentralGravity(testing::egm96GravityModel(large), testing::egm96(), 10.0, {6000.0, 1000.0, -2500.0});
  const Vector3 after = nonCentralGravity(testing::egm96GravityModel(small), testing::egm96(), 10.0, r);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(before[i], after[i]);
}

}  // namespace
}  // namespace tavo
