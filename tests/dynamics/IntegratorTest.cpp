// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/Integrator.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "GravityFieldFixture.hpp"
#include "KeplerFixture.hpp"

namespace tavo {
namespace {

using testing::KeplerOrbit;

constexpr double mu = testing::egm96Mu;
// An eccentric, inclined LEO-to-MEO ellipse: period about 2.9 h.
const KeplerOrbit ellipse{mu, 10000.0, 0.3, 0.9, 0.4, 1.1, 0.0};

auto twoBody = [](double, const StateVector& x) { return testing::twoBodyDerivative(mu, x); };
auto noStepStart = [](double, const StateVector&) {};

// Row-sum condition: a stage's time offset must equal the sum of its coupling row, or time and
// state would be advanced by different fractions of the step.
TEST(FehlbergTableau, RowsOfTheCouplingMatrixSumToTheirNodes) {
  const FehlbergTableau& tab = fehlberg78;
  for (int j = 0; j < fehlbergStages; ++j) {
    double sum = 0.0;
    for (int k = 0; k < j; ++k) sum += tab.beta[j][k];
    // Entries up to 16 in magnitude: their double sum carries a few 1e-15.
    EXPECT_NEAR(sum, tab.alpha[j], 1e-14) << "stage " << j + 1;
    // The method is explicit: stage j may draw only on earlier stages, so entries from the
    // diagonal on must be exactly zero. The last stage feeds no other, hence one column fewer than
    // stages.
    for (int k = j; k < fehlbergStages - 1; ++k) EXPECT_EQ(tab.beta[j][k], 0.0);
  }
  double weights = 0.0;
  for (double c : tab.c) weights += c;
  // With weights summing to one, a constant derivative is integrated exactly.
  EXPECT_NEAR(weights, 1.0, 1e-15);
  EXPECT_EQ(tab.errorWeight, tab.c[11]);
}

// x' = t^p has no dependence on x: a step is the quadrature rule of the
// nodes and weights, which an eighth-order method makes exact for p <= 7.
TEST(FehlbergStep, IntegratesPowersOfTimeExactlyUpToTheSeventh) {
  for (int p = 0; p <= 10; ++p) {
    auto power = [p](double t, const StateVector&) {
      // std::pow(0.0, 0) is 1, so p = 0 gives the constant derivative 1 even at t = 0.
      return StateVector{std::pow(t, p), 0.0, 0.0, 0.0, 0.0, 0.0};
    };
    FehlbergStages stages;
    StateVector x{};
    double t = 0.0;
    // Two steps of 0.5 cover 0 to 1, where the integral of t^p is 1 / (p + 1), for example 0.25
    // for p = 3. The second step also starts from a nonzero time and state.
    for (int step = 0; step < 2; ++step) {
      x = fehlbergStep(power, t, x, 0.5, stages);
      t += 0.5;
    }
    const double exact = 1.0 / (p + 1);
    const double relativeError = std::fabs(x[0] - exact) / exact;
    if (p <= 7) {
      EXPECT_LT(relativeError, 1e-15) << "p = " << p;
    } else {
      // The powers 8 to 10 must miss visibly, which shows that the comparison can tell the order
      // of the rule.
      EXPECT_GT(relativeError, 1e-9) << "p = " << p;
    }
  }
}

// On a nonlinear problem, halving a fixed step divides the global error of
// the eighth-order solution and the local error estimate by about 2^8.
TEST(FehlbergStep, ConvergesWithOrderEightOnTheKeplerProblem) {
  auto globalError = [](int steps) {
    // The period is about 9950 s, so 40 steps are about 249 s each and 80 steps about 124 s.
    const double h = ellipse.period() / steps;
    StateVector x = ellipse.stateAt(0.0);
    FehlbergStages stages;
    for (int k = 0; k < steps; ++k) x = fehlbergStep(twoBody, k * h, x, h, stages);
    return testing::positionError(x, ellipse.stateAt(ellipse.period()));
  };
  // The estimate is computed from the stages that the step leaves behind, so the step must run
  // first; its returned state is not needed.
  auto localEstimate = [](double h) {
    FehlbergStages stages;
    fehlbergStep(twoBody, 0.0, ellipse.stateAt(0.0), h, stages);
    return std::fabs(fehlbergErrorEstimate(stages, h, 0));
  };
  const double e1 = globalError(40), e2 = globalError(80);
  // An error ratio of 256 gives order 8; the bounds 7.5 and 8.5 admit ratios from about 181 to
  // 362.
  const double order = std::log2(e1 / e2);
  EXPECT_GT(order, 7.5) << e1 << " " << e2;
  EXPECT_LT(order, 8.5) << e1 << " " << e2;
  const double l1 = localEstimate(200.0), l2 = localEstimate(100.0);
  const double estimateOrder = std::log2(l1 / l2);
  EXPECT_GT(estimateOrder, 7.5) << l1 << " " << l2;
  EXPECT_LT(estimateOrder, 8.5) << l1 << " " << l2;
}

// Records what the driver does, to check its control flow.
struct Recorder {
  int derivativeCalls = 0;
  int polls = 0;
  int stepStarts = 0;
  std::vector<double> acceptedTimes;
  std::vector<double> acceptedSteps;
  // Start of each attempted step, rejected attempts included, unlike acceptedTimes.
  std::vector<double> stageOneTimes;
  std::vector<StateVector> stageOneStates;

  // The closures hold this, so the Recorder must outlive the hooks and must not be moved while
  // they are in use.
  IntegratorHooks hooks() {
    IntegratorHooks h;
    h.abortPolled = [this] {
      ++polls;
      return false;
    };
    h.stepAccepted = [this](double t, double step) {
      acceptedTimes.push_back(t);
      acceptedSteps.push_back(step);
    };
    return h;
  }
  template <class F>
  auto counting(F f) {
    return [this, f](double t, const StateVector& x) {
      // An attempt takes 13 evaluations, so calls 0, 13, 26 and so on are first stages, whose
      // arguments are the start of the step. The test relies on the counter being raised only
      // afterwards.
      if (derivativeCalls % fehlbergStages == 0) {
        stageOneTimes.push_back(t);
        stageOneStates.push_back(x);
      }
      ++derivativeCalls;
      return f(t, x);
    };
  }
  auto stepStart() {
    return [this](double, const StateVector&) { ++stepStarts; };
  }
};

TEST(IntegrateSystem, EndEqualToStartEvaluatesNothing) {
  Recorder rec;
  double t = 1234.5;
  StateVector x = ellipse.stateAt(0.0);
  const StateVector x0 = x;
  const IntegrationResult result =
      integrateSystem(rec.counting(twoBody), rec.stepStart(), 1e-10, rec.hooks(), t, 1234.5, 180.0, x);
  EXPECT_EQ(result.outcome, IntegrationOutcome::reachedEnd);
  EXPECT_EQ(rec.derivativeCalls, 0);
  EXPECT_TRUE(rec.acceptedTimes.empty());
  // The abort poll comes before the end of the interval is noticed, so even an empty interval
  // polls once.
  EXPECT_EQ(rec.polls, 1);
  EXPECT_EQ(rec.stepStarts, 1);  // the once-per-step slot still runs
  EXPECT_EQ(t, 1234.5);
  EXPECT_EQ(x, x0);
}

TEST(IntegrateSystem, ShortIntervalIsOneStepOfExactlyItsLength) {
  Recorder rec;
  // A constant derivative leaves no error beyond rounding, so the first attempt passes and x[0]
  // equals the elapsed time.
  auto uniform = [](double, const StateVector&) { return StateVector{1.0, 0, 0, 0, 0, 0}; };
  double t = 0.0;
  StateVector x{};
  // The sign of h0 is replaced by the direction of the interval.
  const IntegrationResult result =
      integrateSystem(rec.counting(uniform), noStepStart, 1e-10, rec.hooks(), t, 100.0, -180.0, x);
  EXPECT_EQ(result.outcome, IntegrationOutcome::reachedEnd);
  EXPECT_EQ(rec.derivativeCalls, 13);
  ASSERT_EQ(rec.acceptedTimes.size(), 1u);
  // Exact equality: the 180 s step is cut to the 100 s that remain, and the end time is hit
  // without rounding error.
  EXPECT_EQ(rec.acceptedTimes[0], 100.0);
  EXPECT_EQ(t, 100.0);
  EXPECT_NEAR(x[0], 100.0, 1e-12);
}

TEST(IntegrateSystem, HandsOnTheStepItHadWhenTheEndCutsTheLastShort) {
  // Two-body LEO at 1e-10: the control's steps are about two minutes.
  const KeplerOrbit leo{mu, 6778.0, 0.0, 0.9, 0.0, 0.0, 0.0};
  Recorder rec;
  double t = 0.0;
  StateVector x = leo.stateAt(0.0);
  const IntegrationResult first =
      integrateSystem(rec.counting(twoBody), noStepStart, 1e-10, rec.hooks(), t, 1000.0, 60.0, x);
  ASSERT_EQ(first.outcome, IntegrationOutcome::reachedEnd);
  ASSERT_GE(rec.acceptedSteps.size(), 3u);
  // The step the control would take next, about the steps it has taken; the
  // step size left behind is what remained of the interval.
  const double taken = rec.acceptedSteps[rec.acceptedSteps.size() - 2];
  EXPECT_GT(first.carriedStep, 0.5 * taken);
  EXPECT_LT(first.carriedStep, 2.0 * taken);
  // A few seconds left: that step is cut to them and the one proposed before
  // the cut goes on.
  Recorder last;
  const IntegrationResult tiny = integrateSystem(last.counting(twoBody), noStepStart, 1e-10, last.hooks(), t,
                                                 1003.0, first.carriedStep, x);
  ASSERT_EQ(last.acceptedSteps.size(), 1u);
  EXPECT_EQ(tiny.carriedStep, first.carriedStep);
  // Started with that step, the next interval takes no rejected step.
  Recorder next;
  const IntegrationResult carried = integrateSystem(next.counting(twoBody), noStepStart, 1e-10, next.hooks(), t,
                                                    2000.0, tiny.carriedStep, x);
  EXPECT_EQ(carried.rejectedSteps, 0);
  EXPECT_EQ(t, 2000.0);
  EXPECT_LT(testing::positionError(x, leo.stateAt(2000.0)), 1e-6);
}

TEST(IntegrateSystem, RejectedStepIsRetriedFromTheSameStartWithAShorterStep) {
  Recorder rec;
  // A 180 s first step on a circular LEO at a tight tolerance fails the error test.
  const KeplerOrbit leo{mu, 6778.0, 0.0, 0.9, 0.0, 0.0, 0.0};
  double t = 0.0;
  StateVector x = leo.stateAt(0.0);
  const IntegrationResult result =
      integrateSystem(rec.counting(twoBody), rec.stepStart(), 1e-13, rec.hooks(), t, 3000.0, 180.0, x);
  EXPECT_EQ(result.outcome, IntegrationOutcome::reachedEnd);
  ASSERT_GE(result.rejectedSteps, 1);
  ASSERT_GE(rec.stageOneTimes.size(), 2u);
  // A rejected attempt must leave t and x untouched, so the second attempt begins with identical
  // arguments.
  EXPECT_EQ(rec.stageOneTimes[1], rec.stageOneTimes[0]);
  EXPECT_EQ(rec.stageOneStates[1], rec.stageOneStates[0]);
  // Accepted steps alone reach the status display, and the slot runs only
  // before an attempt that follows an accepted one.
  EXPECT_EQ(static_cast<std::int64_t>(rec.acceptedTimes.size()), result.acceptedSteps);
  EXPECT_EQ(rec.stepStarts, result.acceptedSteps + 1);
  // One poll per attempt, plus one on the last pass, which finds the end reached.
  EXPECT_EQ(rec.polls, result.acceptedSteps + result.rejectedSteps + 1);
  EXPECT_EQ(rec.derivativeCalls, 13 * (result.acceptedSteps + result.rejectedSteps));
  // Proves that the first 180 s attempt was the rejected one, which the comparison of the first
  // two attempts above depends on.
  EXPECT_LT(rec.acceptedTimes[0], 180.0);
  EXPECT_EQ(t, 3000.0);
  EXPECT_LT(testing::positionError(x, leo.stateAt(3000.0)), 1e-6);
}

TEST(IntegrateSystem, RunsBackwardsWithNegativeSteps) {
  Recorder rec;
  double t = 5000.0;
  StateVector x = ellipse.stateAt(5000.0);
  const IntegrationResult result =
      integrateSystem(rec.counting(twoBody), noStepStart, 1e-12, rec.hooks(), t, -7000.0, 180.0, x);
  EXPECT_EQ(result.outcome, IntegrationOutcome::reachedEnd);
  ASSERT_GT(rec.acceptedSteps.size(), 1u);
  for (std::size_t k = 1; k < rec.acceptedTimes.size(); ++k) {
    EXPECT_LT(rec.acceptedTimes[k], rec.acceptedTimes[k - 1]);
    EXPECT_LT(rec.acceptedSteps[k], 0.0);
  }
  EXPECT_EQ(t, -7000.0);
  EXPECT_LT(testing::positionError(x, ellipse.stateAt(-7000.0)), 1e-6);
}

TEST(IntegrateSystem, AbortKeepsTheLastAcceptedStep) {
  Recorder rec;
  IntegratorHooks hooks = rec.hooks();
  int polls = 0;
  // Polls 1 to 3 let an attempt go ahead and the fourth stops the run, hence three attempts in
  // total.
  hooks.abortPolled = [&polls] { return ++polls == 4; };
  double t = 0.0;
  StateVector x = ellipse.stateAt(0.0);
  StateVector lastAccepted{};
  auto f = [&](double time, const StateVector& state) { return twoBody(time, state); };
  hooks.stepAccepted = [&](double time, double) {
    rec.acceptedTimes.push_back(time);
    // x is the variable the driver updates, so this copy matches the final state only if x is
    // advanced before the hook is called.
    lastAccepted = x;
  };
  const IntegrationResult result = integrateSystem(f, noStepStart, 1e-10, hooks, t, 1e5, 180.0, x);
  EXPECT_EQ(result.outcome, IntegrationOutcome::aborted);
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(result.acceptedSteps + result.rejectedSteps, 3);
  ASSERT_FALSE(rec.acceptedTimes.empty());
  EXPECT_EQ(t, rec.acceptedTimes.back());
  EXPECT_EQ(x, lastAccepted);
}

TEST(IntegrateSystem, UnattainableToleranceIsReportedAsStepSizeUnderflow) {
  for (double tolerance : {0.0, 1e-30}) {
    double t = 100.0;
    StateVector x = ellipse.stateAt(100.0);
    const StateVector x0 = x;
    const IntegrationResult result =
        integrateSystem(twoBody, noStepStart, tolerance, IntegratorHooks{}, t, 5000.0, 180.0, x);
    EXPECT_EQ(result.outcome, IntegrationOutcome::stepSizeUnderflow) << tolerance;
    EXPECT_EQ(result.acceptedSteps, 0) << tolerance;
    EXPECT_EQ(result.message.rfind("step size underflow at t = 100.000 s", 0), 0u) << result.message;
    EXPECT_EQ(t, 100.0);
    EXPECT_EQ(x, x0);
  }
  // The range the message names is taken at both ends.
  double t = 100.0;
  StateVector x = ellipse.stateAt(100.0);
  const std::string message = integrateSystem(twoBody, noStepStart, 0.0, IntegratorHooks{}, t, 200.0, 180.0, x).message;
  std::smatch range;
  ASSERT_TRUE(std::regex_search(message, range, std::regex("between (\\S+) and ([^)]+)\\)"))) << message;
  for (const std::string& tolerance : {range[1].str(), range[2].str()}) {
    double value = 0.0;
    ASSERT_EQ(std::from_chars(tolerance.data(), tolerance.data() + tolerance.size(), value).ec, std::errc{});
    t = 100.0;
    x = ellipse.stateAt(100.0);
    const IntegrationResult result =
        integrateSystem(twoBody, noStepStart, value, IntegratorHooks{}, t, 200.0, 180.0, x);
    EXPECT_EQ(result.outcome, IntegrationOutcome::reachedEnd) << tolerance << ": " << result.message;
  }
}

// Far from t = 0 the doubles lie hundreds of seconds apart (512 s at
// 3.6e18 s): a step of 180 s would leave t where it is for ever.
TEST(IntegrateSystem, AStepThatDoesNotChangeTheTimeIsReported) {
  double t = 3.6e18;
  StateVector x = ellipse.stateAt(0.0);
  const StateVector x0 = x;
  // The end rounds to 169 spacings of 512 s, or 86528 s, after the start, so the interval is not
  // empty. A 180 s step is under half a spacing and rounds back to t.
  const IntegrationResult result =
      integrateSystem(twoBody, noStepStart, 1e-12, IntegratorHooks{}, t, 3.6e18 + 86400.0, 180.0, x);
  EXPECT_EQ(result.outcome, IntegrationOutcome::stepSizeUnderflow);
  EXPECT_NE(result.message.find("a step of 180 s does not change a time this large"), std::string::npos)
      << result.message;
  EXPECT_EQ(t, 3.6e18);
  EXPECT_EQ(x, x0);
}

}  // namespace
}  // namespace tavo
