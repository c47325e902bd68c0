// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "PeerRun.hpp"

// Odeint's steppers leave work vectors for their first step to fill, which
// the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <boost/numeric/odeint.hpp>

#include <algorithm>

namespace tavo::validate {

// Odeint shortens the controlled steps so that one ends on each requested time, where the observer
// stores the state; the first stored state is x0 itself.
PeerRun integratePeer(const ReferenceModel& model, const State6& x0, const std::vector<double>& times,
                      double tolerance) {
  namespace odeint = boost::numeric::odeint;
  PeerRun run;
  if (times.empty()) return run;
  run.states.reserve(times.size());
  // Capturing run by reference keeps the count right even though Odeint may copy the system; the
  // stages of rejected steps count too.
  auto system = [&model, &run](const State6& x, State6& dxdt, double t) {
    ++run.evaluations;
    const Vec3 a = acceleration(model, t, x);
    dxdt = {x[3], x[4], x[5], a[0], a[1], a[2]};
  };
  auto stepper = odeint::make_controlled(tolerance, tolerance, odeint::runge_kutta_fehlberg78<State6>());
  State6 x = x0;
  constexpr double firstStep = 180.0;  // s
  odeint::integrate_times(stepper, system, x, times.begin(), times.end(), firstStep,
                          [&run](const State6& state, double) { run.states.push_back(state); });
  return run;
}

std::vector<State6> integrateLocatedReference(const ReferenceModel& model, const State6& x0,
                                              const std::vector<double>& times, double tolerance) {
  namespace odeint = boost::numeric::odeint;
  using Stepper = odeint::runge_kutta_fehlberg78<State6>;
  std::vector<State6> out;
  if (times.empty()) return out;
  // A private copy, so that flipping the held shadow state leaves the caller's model alone; the
  // shadow tests below keep using the original.
  ReferenceModel held = model;
  const bool switching = model.settings.srpEnabled;
  const auto inShadow = [&model](double t, const State6& x) {
    return radiationShadow(model.settings, {x[0], x[1], x[2]}, model.sun(t)).inShadow;
  };
  if (switching) held.heldShadow = inShadow(times.front(), x0);
  auto system = [&held](const State6& x, State6& dxdt, double t) {
    const Vec3 a = acceleration(held, t, x);
    dxdt = {x[3], x[4], x[5], a[0], a[1], a[2]};
  };
  auto controlled = odeint::make_controlled(tolerance, tolerance, Stepper());
  Stepper single;
  constexpr double arrived = 1e-9;     // s
  constexpr double edgeAccuracy = 1e-9;  // s
  State6 x = x0;
  double t = times.front(), dt = 180.0;
  out.push_back(x);
  for (std::size_t k = 1; k < times.size(); ++k) {
    // A remainder of at most 1e-9 s counts as arrived, which avoids a vanishing step; a repeated
    // time just stores the same state again.
    while (times[k] - t > arrived) {
      const State6 start = x;
      const double tStart = t;
      double step = std::min(dt, times[k] - t);
      // A failed try leaves x and t as they were and only reduces step, so the loop repeats from
      // the same point.
      if (controlled.try_step(system, x, t, step) == odeint::fail) {
        dt = step;
        continue;
      }
      dt = step;
      if (!switching || inShadow(t, x) == *held.heldShadow) continue;
      // The edge: the boundary function changes its sign between the start
      // and the end of the step, along the one step from its start.
      const double startSign = shadowBoundary(model, tStart, start) < 0.0 ? -1.0 : 1.0;
      // Throughout, low lies on the starting side of the edge and high beyond it; a step of 180 s
      // takes 38 halvings to get below 1e-9 s.
      double low = 0.0, high = t - tStart;
      while (high - low > edgeAccuracy) {
        const double middle = 0.5 * (low + high);
        State6 y = start;
        single.do_step(system, y, tStart, middle);
        (shadowBoundary(model, tStart + middle, y) < 0.0 ? -1.0 : 1.0) == startSign ? low = middle : high = middle;
      }
      // Going on from high, not low, puts the state just past the edge, where the flipped shadow
      // state applies. The stepper carries no derivative between steps, so x and t can be set back
      // freely.
      x = start;
      single.do_step(system, x, tStart, high);
      t = tStart + high;
      held.heldShadow = !*held.heldShadow;
    }
    out.push_back(x);
  }
  return out;
}

}  // namespace tavo::validate
