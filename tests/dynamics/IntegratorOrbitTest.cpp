// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The integrator bound to the equations of motion, on real orbits.

#include <gtest/gtest.h>

#include <cmath>

#include "GravityFieldFixture.hpp"
#include "KeplerFixture.hpp"
#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {
namespace {

using testing::KeplerOrbit;

struct ToleranceCase {
  double tolerance;
  double maxPositionError;  // km after 10 revolutions
  double maxVelocityError;  // km/s
};

TEST(Integrate, TwoBodyOrbitFollowsKeplerOverTenRevolutions) {
  const KeplerOrbit orbit{testing::egm96Mu, 8000.0, 0.1, 0.87, 2.0, 0.5, 0.3};
  const double tEnd = 10.0 * orbit.period();
  // Measured errors after 71 200 s: 2.6 m, 2.3 cm, 0.16 mm and 2.6e-6,
  // 2.3e-8, 1.6e-10 km/s; the bounds leave a factor of about 4.
  const ToleranceCase cases[] = {
      {1e-8, 1e-2, 1e-5},
      {1e-10, 1e-4, 1e-7},
      {1e-12, 1e-6, 1e-9},
  };
  for (const ToleranceCase& c : cases) {
    RunSettings settings = testing::egm96Settings(0, 0);
    settings.integrationTolerance = c.tolerance;
    ForceModel model = makeForceModel(testing::egm96ForceModels(settings), testing::egm96());
    double t = 0.0;
    StateVector x = orbit.stateAt(0.0);
    const IntegrationResult result = integrate(model, integratorSettingsOf(settings), IntegratorHooks{}, t, tEnd, x);
    ASSERT_EQ(result.outcome, IntegrationOutcome::reachedEnd);
    EXPECT_EQ(t, tEnd);
    const StateVector exact = orbit.stateAt(tEnd);
    EXPECT_LT(testing::positionError(x, exact), c.maxPositionError) << c.tolerance;
    EXPECT_LT(testing::velocityError(x, exact), c.maxVelocityError) << c.tolerance;
  }
}

TEST(Integrate, FullFieldLeoReturnsToItsStartAfterADayForwardAndBack) {
  const KeplerOrbit orbit{testing::egm96Mu, 6778.0, 0.001, 0.9, 1.0, 0.2, 0.0};
  RunSettings settings = testing::egm96Settings(40, 40);
  settings.integrationTolerance = 1e-12;
  ForceModel model = makeForceModel(testing::egm96ForceModels(settings), testing::egm96());
  const StateVector start = orbit.stateAt(0.0);
  double t = 0.0;
  StateVector x = start;
  ASSERT_EQ(integrate(model, integratorSettingsOf(settings), IntegratorHooks{}, t, 86400.0, x).outcome,
            IntegrationOutcome::reachedEnd);
  ASSERT_EQ(integrate(model, integratorSettingsOf(settings), IntegratorHooks{}, t, 0.0, x).outcome,
            IntegrationOutcome::reachedEnd);
  EXPECT_EQ(t, 0.0);
  // Measured: 4.7 mm and 5.3e-9 km/s from the start after 2 x 86 400 s.
  EXPECT_LT(testing::positionError(x, start), 2e-5);
  EXPECT_LT(testing::velocityError(x, start), 2e-8);
}

}  // namespace
}  // namespace tavo
