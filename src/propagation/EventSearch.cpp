// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "propagation/EventSearch.hpp"

#include <algorithm>
#include <cmath>

#include "propagation/StepTimes.hpp"

namespace tavo {

// Steps through time in search intervals, looks for a sign change of the event function and
// narrows it to a moment. searchEvents drives the model and passes its eventFunctionAt to
// findEventTime as g. The model keeps state between calls, so the order of advance, evaluation,
// refinement, acceptance and report matters.
double findEventTime(double tA, double tB, double rootTolerance,
                     const std::function<double(double)>& g) {
  constexpr int maxIterations = 50;
  double a = tA, b = tB;
  double fa = g(a);
  double fb = g(b);
  double c = b, fc = fb;
  double d = 0.0, e = 0.0;
  for (int iteration = 1; iteration <= maxIterations; ++iteration) {
    // The root is kept between b and c. When both have the same sign, the previous estimate a
    // becomes the other end; c starts equal to b, so the first pass does this too.
    if (fb * fc > 0.0) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    // Keeps the smaller function value at b, the estimate that is returned.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 2e-10 * std::fabs(b) + 0.5 * rootTolerance;
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol1 || fb == 0.0) break;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      // Two distinct points give a secant step, three an inverse quadratic one. From values -4 at
      // 0 and 1 at 10, p/q is -2 and b moves to 8.
      if (a == c) {
        p = 2.0 * m * s;
        q = 1.0 - s;
      } else {
        q = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * m * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      // Interpolation is taken only if it stays within about three quarters of the way to c and
      // under half the step before last; otherwise the bracket is halved.
      if (2.0 * p < std::min(3.0 * m * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = d;
      }
    } else {
      d = m;
      e = d;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1) {
      b = b + d;
    } else {
      b = b + (m > 0.0 ? tol1 : -tol1);
    }
    fb = g(b);
  }
  return b;
}

// g0 must belong to epochTime, since it is the start value of the first interval; later intervals
// reuse the value at the previous end.
void searchEvents(EventSearchModel& model, const EventSearchSettings& settings, double g0) {
  double searchTime = settings.epochTime;
  double g = g0;
  double eventCounter = 0.0;
  for (std::int64_t k = 1;; ++k) {
    const double gPrevious = g;
    const double tStart = searchTime;
    searchTime = intervalEndTime(settings.epochTime, settings.searchStep, k, settings.finalTime);
    if (!model.advance(tStart, searchTime)) return;
    g = model.valueAtIntervalEnd(searchTime, gPrevious);
    const bool crossing = g * gPrevious < 0.0 && model.extraTestAtIntervalEnd();
    // The interval that reaches the final time ends the run: a crossing in it
    // is not refined.
    if (searchTime >= settings.finalTime) return;
    if (!crossing) continue;
    model.beginRefinement(searchTime, g, gPrevious);
    const double tEvent =
        findEventTime(tStart, searchTime, settings.rootTolerance,
                      [&model](double t) { return model.eventFunctionAt(t); });
    // The last trial time of the root finder need not be the one returned, so this puts the
    // model's state at tEvent before acceptance and report use it.
    model.eventFunctionAt(tEvent);
    if (model.acceptedAt(tEvent)) {
      eventCounter += 1.0;
      if (eventCounter == settings.reportInterval) {
        model.report(tEvent);
        eventCounter = 0.0;
      }
    }
    // Tested after the report, so an accepted event that is due is still passed to report when a
    // stop arrives during its refinement.
    if (model.abortRequested()) return;
  }
}

}  // namespace tavo
