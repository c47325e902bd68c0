// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/EquationsOfMotion.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "GravityFieldFixture.hpp"
#include "dynamics/Geopotential.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

// Position (km) then velocity (km/s), about 6756 km from the Earth's centre. No component is zero,
// so a swapped index or a lost sign shows in either half of the derivative.
const StateVector state{-3000.0, 5200.0, 3100.0, -5.5, -2.1, 3.3};

TEST(Derivatives, CentralFieldAloneIsTheTwoBodyAcceleration) {
  const RunSettings settings = testing::egm96Settings(0, 0);
  ForceModel model = makeForceModel(testing::egm96ForceModels(settings), testing::egm96());
  const StateVector xDot = derivatives(model, 0.0, state);
  const double r2 = state[0] * state[0] + state[1] * state[1] + state[2] * state[2];
  const double r3 = r2 * std::sqrt(r2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(xDot[i], state[3 + i]);
    // Exact equality holds only for the same rounding: r^3 as r2 * sqrt(r2), and the product with
    // mu taken before the division.
    EXPECT_EQ(xDot[3 + i], -(state[i] * settings.mu / r3));
  }
}

TEST(Derivatives, SumsTheFiveAccumulatorsInOrder) {
  const RunSettings settings = testing::egm96Settings(8, 8);
  ForceModel model = makeForceModel(testing::egm96ForceModels(settings), testing::egm96());
  // Values left by terms that are switched off in this run.
  model.dragAccel = {1e-9, 2e-9, 3e-9};
  model.srpAccel = {4e-12, 0.0, -4e-12};
  model.moonAccel = {-1e-10, 1e-10, 0.0};
  model.sunAccel = {5e-11, 5e-11, 5e-11};
  const StateVector xDot = derivatives(model, 50.0, state);
  // Worked out from the tables at the same time and position, since the tesseral terms turn with
  // the Earth.
  const Vector3 gravity = earthGravity(testing::egm96GravityModel(settings), testing::egm96(), 50.0, positionOf(state));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.geopotentialAccel[i], gravity[i]);
    // Floating-point addition is not associative, so the terms must be added left to right in this
    // order to match to the last bit.
    EXPECT_EQ(xDot[3 + i], gravity[i] + model.dragAccel[i] + model.srpAccel[i] +
                               model.moonAccel[i] + model.sunAccel[i]);
  }

  // A new run clears them: only the geopotential is left.
  clearAccelerations(model);
  const StateVector cleared = derivatives(model, 50.0, state);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cleared[3 + i], gravity[i]);
  // The inner parentheses keep the macro from splitting its arguments at the commas in the braces.
  EXPECT_EQ(model.dragAccel, (Vector3{0.0, 0.0, 0.0}));
}

}  // namespace
}  // namespace tavo
