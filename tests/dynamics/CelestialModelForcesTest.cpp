// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The force terms under a model set with its own Earth orientation, Sun and
// Moon: the field turns with the Earth-fixed frame, the atmosphere with the
// Earth's angular velocity, and the bodies are the model's.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GravityFieldFixture.hpp"
#include "dynamics/AtmosphereTable.hpp"
#include "dynamics/Drag.hpp"
#include "dynamics/Geopotential.hpp"
#include "dynamics/ThirdBody.hpp"
#include "support/TiltedEarth.hpp"

namespace tavo {
namespace {

// The force model of settings with the tilted Earth as its celestial model.
ForceModel tiltedModel(const RunSettings& s, const std::shared_ptr<const testing::TiltedEarth>& earth,
                       const AtmosphereTable* table = nullptr) {
  ForceModels forces = testing::egm96ForceModels(s);
  forces.earth.celestial = earth;
  return makeForceModel(forces, testing::egm96(), table);
}

TEST(CelestialModelForces, TheFieldTurnsWithTheEarthFixedFrame) {
  // J2 alone about the tilted pole k: -1.5 J2 mu R^2 / r^4 [(1 - 5 (u.k)^2) u + 2 (u.k) k].
  const RunSettings s = testing::egm96Settings(2, 0);
  const auto earth = std::make_shared<testing::TiltedEarth>();
  ForceModel model = tiltedModel(s, earth);
  const Vector3 k = earth->pole();
  for (const Vector3& r : {Vector3{6778.0, 0.0, 0.0}, Vector3{1000.0, 4000.0, 5200.0}, Vector3{-3000.0, 200.0, -6000.0}}) {
    geopotentialAcceleration(model, 1234.5, makeState(r, {0.0, 0.0, 0.0}));
    const double n = vectorNorm(r);
    const Vector3 u = unitVector(r);
    const double uk = dotProduct(u, k);
    const double j2 = -1.5 * testing::egm96J2() * s.mu * s.earthRadius * s.earthRadius / (n * n * n * n);
    for (int i = 0; i < 3; ++i) {
      const double expected = j2 * ((1.0 - 5.0 * uk * uk) * u[i] + 2.0 * uk * k[i]) - s.mu * u[i] / (n * n);
      EXPECT_NEAR(model.geopotentialAccel[i], expected, 1e-15) << i;  // a few roundings of 9e-3 km/s^2
    }
  }
  // The tesseral terms turn with the spin: the full field at t equals the
  // one of the classic set's evaluation at the Earth-fixed position, turned back.
  const RunSettings full = testing::egm96Settings(8, 8);
  ForceModel fullModel = tiltedModel(full, earth);
  const Vector3 r{5000.0, -3000.0, 3500.0};
  const double t = 4000.0;
  geopotentialAcceleration(fullModel, t, makeState(r, {0.0, 0.0, 0.0}));
  GravityModel fixedField = testing::egm96GravityModel(full);
  fixedField.gst0 = 0.0;
  const Matrix3 m = earth->toEarthFixed(t);
  const Vector3 expected = rotatedBack(m, earthGravity(fixedField, testing::egm96(), 0.0, rotated(m, r)));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fullModel.geopotentialAccel[i], expected[i], 1e-15) << i;
}

TEST(CelestialModelForces, TheAtmosphereTurnsWithTheEarthsAngularVelocity) {
  RunSettings s = testing::egm96Settings(0, 0);
  s.inverseFlattening = 298.257;
  s.dragEnabled = true;
  s.atmosphereModel = AtmosphereModel::us1976;
  s.dragCoefficient = 2.2;
  s.dragArea = 10.0;
  s.spacecraftMass = 1000.0;
  AtmosphereTable table;
  // The density rises linearly with the table index: the altitude shows.
  for (int k = 1; k <= atmosphereTableSize; ++k) table.entries[k] = static_cast<float>(k);
  const auto earth = std::make_shared<testing::TiltedEarth>();
  ForceModel model = tiltedModel(s, earth, &table);
  const Vector3 r{3000.0, 4000.0, 4500.0};
  // At rest with the tilted Earth: no wind.
  const Vector3 omega = earth->earthOrientation(0.0).angularVelocity;
  dragAcceleration(model, 0.0, makeState(r, crossProduct(omega, r)));
  EXPECT_GT(model.atmosphericDensity, 0.0);
  EXPECT_NEAR(vectorNorm(model.dragAccel), 0.0, 1e-30);
  // At rest with an Earth spinning about the inertial z axis there is wind.
  const Vector3 aboutZ{-earth->spinRate * r[1], earth->spinRate * r[0], 0.0};
  dragAcceleration(model, 0.0, makeState(r, aboutZ));
  EXPECT_GT(vectorNorm(model.dragAccel), 0.0);
  // The altitude is the model's (here above its sphere): 400 km up gives the
  // table's value at 400 km, entry 606.
  const double up = earth->radius + 400.0;
  dragAcceleration(model, 0.0, makeState({0.0, 0.0, up}, {7.7, 0.0, 0.0}));
  EXPECT_NEAR(model.atmosphericDensity, 606.0, 1e-9);
}

TEST(CelestialModelForces, TheBodiesAreTheModels) {
  RunSettings s = testing::egm96Settings(0, 0);
  s.sunGravityEnabled = true;
  s.moonGravityEnabled = true;
  const auto earth = std::make_shared<testing::TiltedEarth>();
  ForceModel model = tiltedModel(s, earth);
  const Vector3 r{7000.0, 0.0, 0.0};
  thirdBodyAcceleration(model, 100.0, makeState(r, {0.0, 7.5, 0.0}));
  const Vector3 moon = thirdBodyTerm(r, earth->moonPosition, vectorNorm(earth->moonPosition), moonGravitationalParameter);
  const Vector3 sun = thirdBodyTerm(r, earth->sunPosition, vectorNorm(earth->sunPosition), sunGravitationalParameter);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.moonAccel[i], moon[i]) << i;
    EXPECT_EQ(model.sunAccel[i], sun[i]) << i;
  }
}

}  // namespace
}  // namespace tavo
