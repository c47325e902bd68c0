// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runge-Kutta-Fehlberg 7(8) integration with step-size control and local
// extrapolation: the eighth-order solution is carried forward, the difference
// to the embedded seventh-order one controls the step.
//
// The tableau is data (fehlberg78); fehlbergStep is one attempted step of any
// six-component system; integrateSystem is the step-size-controlled driver with
// the caller's hooks; integrate binds the driver to the equations of motion of
// a force model. Nothing here touches a screen or a keyboard: the caller's
// hooks do.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"

namespace tavo {

constexpr int fehlbergStages = 13;

// Fehlberg's coefficients (NASA TR R-287, 1968), stage j = 1..13 at index j - 1.
struct FehlbergTableau {
  std::array<double, fehlbergStages> alpha;  // nodes
  std::array<double, fehlbergStages> c;      // eighth-order weights
  // beta[j][k]: coupling of stage j to the derivative of stage k < j.
  std::array<std::array<double, fehlbergStages - 1>, fehlbergStages> beta;
  // The error estimate is errorWeight (f1 + f11 - f12 - f13) h, the
  // difference of the eighth- and seventh-order solutions; errorWeight = c12.
  double errorWeight;
};

inline constexpr FehlbergTableau fehlberg78 = {
    {0.0, 2.0 / 27.0, 1.0 / 9.0, 1.0 / 6.0, 5.0 / 12.0, 1.0 / 2.0, 5.0 / 6.0, 1.0 / 6.0, 2.0 / 3.0,
     1.0 / 3.0, 1.0, 0.0, 1.0},
    {0.0, 0.0, 0.0, 0.0, 0.0, 34.0 / 105.0, 9.0 / 35.0, 9.0 / 35.0, 9.0 / 280.0, 9.0 / 280.0, 0.0,
     41.0 / 840.0, 41.0 / 840.0},
    {{
        {},
        {2.0 / 27.0},
        {1.0 / 36.0, 1.0 / 12.0},
        {1.0 / 24.0, 0.0, 1.0 / 8.0},
        {5.0 / 12.0, 0.0, -25.0 / 16.0, 25.0 / 16.0},
        {1.0 / 20.0, 0.0, 0.0, 1.0 / 4.0, 1.0 / 5.0},
        {-25.0 / 108.0, 0.0, 0.0, 125.0 / 108.0, -65.0 / 27.0, 125.0 / 54.0},
        {31.0 / 300.0, 0.0, 0.0, 0.0, 61.0 / 225.0, -2.0 / 9.0, 13.0 / 900.0},
        {2.0, 0.0, 0.0, -53.0 / 6.0, 704.0 / 45.0, -107.0 / 9.0, 67.0 / 90.0, 3.0},
        {-91.0 / 108.0, 0.0, 0.0, 23.0 / 108.0, -976.0 / 135.0, 311.0 / 54.0, -19.0 / 60.0,
         17.0 / 6.0, -1.0 / 12.0},
        {2383.0 / 4100.0, 0.0, 0.0, -341.0 / 164.0, 4496.0 / 1025.0, -301.0 / 82.0,
         2133.0 / 4100.0, 45.0 / 82.0, 45.0 / 164.0, 18.0 / 41.0},
        {3.0 / 205.0, 0.0, 0.0, 0.0, 0.0, -6.0 / 41.0, -3.0 / 205.0, -3.0 / 41.0, 3.0 / 41.0,
         6.0 / 41.0, 0.0},
        {-1777.0 / 4100.0, 0.0, 0.0, -341.0 / 164.0, 4496.0 / 1025.0, -289.0 / 82.0,
         2193.0 / 4100.0, 51.0 / 82.0, 33.0 / 164.0, 12.0 / 41.0, 0.0, 1.0},
    }},
    41.0 / 840.0,
};

// Derivatives of the thirteen stages of one step.
using FehlbergStages = std::array<StateVector, fehlbergStages>;

// One attempted step of size h (s, signed) from (t0, x0) of the system
// x' = f(t, x): fills stages, returns the eighth-order solution at t0 + h.
// f is called 13 times, at t0 + alpha_j h.
template <class Derivative>
StateVector fehlbergStep(Derivative&& f, double t0, const StateVector& x0, double h,
                         FehlbergStages& stages) {
  const FehlbergTableau& tab = fehlberg78;
  stages[0] = f(t0, x0);
  StateVector x;
  for (int j = 1; j < fehlbergStages; ++j) {
    for (int i = 0; i < 6; ++i) {
      double sum = 0.0;
      for (int k = 0; k < j; ++k) sum += tab.beta[j][k] * stages[k][i];
      x[i] = x0[i] + h * sum;
    }
    stages[j] = f(t0 + tab.alpha[j] * h, x);
  }
  for (int i = 0; i < 6; ++i) {
    double sum = 0.0;
    for (int k = 0; k < fehlbergStages; ++k) sum += tab.c[k] * stages[k][i];
    x[i] = x0[i] + h * sum;
  }
  return x;
}

// Component i of the local error estimate of a step of size h (signed, as
// computed; the caller takes the magnitude).
inline double fehlbergErrorEstimate(const FehlbergStages& stages, double h, int i) {
  return fehlberg78.errorWeight * (stages[0][i] + stages[10][i] - stages[11][i] - stages[12][i]) *
         h;
}

// What the caller of integrate supplies. Empty functions are skipped.
struct IntegratorHooks {
  // Asked once per attempted step, before the step; true ends the call at
  // once with the state of the last accepted step (the Esc poll).
  std::function<bool()> abortPolled;
  // Told after every accepted step: the time reached (s) and the step size
  // the next attempt will use (s, signed) (the status display).
  std::function<void(double t, double h)> stepAccepted;
};

enum class IntegrationOutcome {
  reachedEnd,         // t = tEnd to within endTimeTolerance
  aborted,            // abortPolled said so
  stepSizeUnderflow,  // the tolerance cannot be met; message says where
};

struct IntegrationResult {
  IntegrationOutcome outcome = IntegrationOutcome::reachedEnd;
  // s, signed: the step size as the call leaves it; after a normal end it has
  // been cut to what remained of the interval (about zero).
  double stepSize = 0.0;
  std::int64_t acceptedSteps = 0;
  std::int64_t rejectedSteps = 0;
  std::int64_t derivativeEvaluations = 0;
  std::string message;  // empty unless outcome is stepSizeUnderflow
  // s, signed: the step the control would take next had tEnd not cut the
  // last one short: the step it had proposed before the cut when the step
  // taken was less than half of it (so short a step says little about the
  // next), else the step the control chose after it. A call that takes no
  // step leaves the first step here.
  double carriedStep = 0.0;
};

// s: a call ends when |t - tEnd| is below this.
constexpr double endTimeTolerance = 1e-8;
// s: the smallest step size the control may choose. A step shorter than the
// end-time tolerance cannot be told from arriving, so a tolerance that drives
// the step below it is reported instead of creeping on (or looping) for ever.
// The last step of a call, cut to end on tEnd, may be shorter.
constexpr double minimumStepSize = 1e-8;
// The range of tolerances the step control can meet. Below the relative
// precision of a double (2.220446e-16) the error test chases rounding noise: the
// steps shrink until a run creeps on for hours, so such a tolerance (and 0 or
// a negative one) is refused before the first step. Above 1 the error
// measure, which starts at the tolerance, rejects every step.
constexpr double minimumTolerance = std::numeric_limits<double>::epsilon();
constexpr double maximumTolerance = 1.0;
// The smallest tolerance as the messages name it: minimumTolerance
// (2.220446e-16) rounded up to two digits, so that the range a message gives
// is taken at both ends.
constexpr double minimumToleranceNamed = 2.3e-16;
static_assert(minimumToleranceNamed >= minimumTolerance && minimumToleranceNamed < 1.05 * minimumTolerance);

// Integrates x' = f(t, x) from t to tEnd with the step control of the
// Fehlberg 7(8) method at relative/absolute tolerance `tolerance`, starting
// with |h0| (s) in the direction of tEnd - t. On reaching the end t = tEnd
// to within endTimeTolerance; on abort or failure t and x are those of the
// last accepted step. onStepStart(t, x) runs at the start of every attempt
// that follows an accepted step (and of the first), before the step, also
// when t already equals tEnd.
template <class Derivative, class StepStart>
IntegrationResult integrateSystem(Derivative&& f, StepStart&& onStepStart, double tolerance,
                                  const IntegratorHooks& hooks, double& t, double tEnd,
                                  double h0, StateVector& x) {
  IntegrationResult result;
  if (!(tolerance >= minimumTolerance && tolerance <= maximumTolerance) && t != tEnd) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "step size underflow at t = %.3f s: a tolerance of %.3g cannot be met (it must lie "
                  "between %.2g and %.0f)",
                  t, tolerance, minimumToleranceNamed, maximumTolerance);
    result.outcome = IntegrationOutcome::stepSizeUnderflow;
    result.message = text;
    return result;
  }
  const double direction = tEnd > t ? 1.0 : (tEnd < t ? -1.0 : 0.0);
  double h = std::fabs(h0) * direction;
  bool lastStepAccepted = true;
  FehlbergStages stages;
  result.carriedStep = h;

  for (;;) {
    result.stepSize = h;
    if (hooks.abortPolled && hooks.abortPolled()) {
      result.outcome = IntegrationOutcome::aborted;
      return result;
    }
    if (lastStepAccepted) onStepStart(t, x);
    const double t0 = t;
    const StateVector x0 = x;
    const double proposed = h;
    if (std::fabs(h) > std::fabs(tEnd - t)) h = tEnd - t;
    const bool shortCut = std::fabs(h) < 0.5 * std::fabs(proposed);
    result.stepSize = h;
    if (std::fabs(t - tEnd) < endTimeTolerance) return result;
    // Far from t = 0 a step can be too short to change t at all (at 4e18 s
    // the doubles are 512 s apart): the call would repeat it for ever.
    const bool stepChangesNothing = t0 + h == t0;
    if (!std::isfinite(h) || stepChangesNothing ||
        (std::fabs(h) < minimumStepSize && std::fabs(h) < std::fabs(tEnd - t))) {
      char text[160];
      if (stepChangesNothing && std::isfinite(h) && h != 0.0) {
        std::snprintf(text, sizeof text,
                      "step size underflow at t = %.6g s: a step of %.3g s does not change a time this large",
                      t0, h);
      } else {
        std::snprintf(text, sizeof text, "step size underflow at t = %.3f s", t0);
      }
      result.outcome = IntegrationOutcome::stepSizeUnderflow;
      result.message = text;
      return result;
    }

    x = fehlbergStep(f, t0, x0, h, stages);
    result.derivativeEvaluations += fehlbergStages;
    t = t0 + fehlberg78.alpha[fehlbergStages - 1] * h;

    double errorMeasure = tolerance;
    for (int i = 0; i < 6; ++i) {
      const double e = std::fabs(fehlbergErrorEstimate(stages, h, i));
      const double s = tolerance + tolerance * std::fabs(x[i]);
      const double ratio = e / s;
      if (ratio > errorMeasure) errorMeasure = ratio;
    }
    h = 0.7 * h * std::pow(1.0 / errorMeasure, 0.125);
    result.stepSize = h;
    result.carriedStep = errorMeasure <= 1.0 && shortCut ? proposed : h;

    if (errorMeasure > 1.0) {
      t = t0;
      x = x0;
      lastStepAccepted = false;
      ++result.rejectedSteps;
    } else {
      lastStepAccepted = true;
      ++result.acceptedSteps;
      if (hooks.stepAccepted) hooks.stepAccepted(t, h);
    }
  }
}

// The integrator settings of a run.
struct IntegratorSettings {
  double tolerance = 0.0;      // dimensionless, relative and absolute, per step
  double initialStep = 180.0;  // s, the first step of every integrate call
  // The run carries the step from one integrate call to the next (each call
  // lands on its end time and the next starts with the step the control
  // had, IntegrationResult::carriedStep); initialStep then starts the first
  // call only. False: every call starts again from initialStep.
  bool carryStep = false;
};

// Advances the spacecraft state x (km, km/s) from t to tEnd (s) under the
// force model, starting each call with the step |settings.initialStep|, at
// settings.tolerance. With drag on and the Jacchia atmosphere the drag
// acceleration is evaluated once per step, at its start, and held for its
// stages and retries.
IntegrationResult integrate(ForceModel& model, const IntegratorSettings& settings,
                            const IntegratorHooks& hooks, double& t, double tEnd, StateVector& x);

}  // namespace tavo
