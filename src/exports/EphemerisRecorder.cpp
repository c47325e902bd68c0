// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/EphemerisRecorder.hpp"

#include <cmath>

#include "dynamics/Integrator.hpp"
#include "frames/FrameRotations.hpp"

namespace tavo {

namespace {

// s: a grid time this close to the end of the run is the end (no interval
// of a microsecond at the end of the states).
constexpr double sameTime = 1e-6;

}  // namespace

std::optional<std::string> ephemerisRefusal(bool eventMode, std::optional<double> step) {
  if (eventMode && !step) {
    return "an event-mode run writes an ephemeris only with a step of its own: its events alone are tens of "
           "minutes apart";
  }
  return std::nullopt;
}

EphemerisRecorder::EphemerisRecorder(const RunModels& models, std::optional<double> step) : models_(models) {
  ephemeris_.julianDate0 = models.output.julianDate0;
  ephemeris_.epochTime = models.output.epochTime;
  ephemeris_.eventMode = models.events.eventMode;
  ephemeris_.gcrf = std::string(models.inertialFrame()) == exchangeFrameName(ExchangeFrame::gcrf);
  ephemeris_.step = step;
}

void EphemerisRecorder::anchorAt(const RunPoint& point) {
  if (!forces_) forces_.emplace(point.forces);
  anchorTime_ = point.t;
  anchorState_ = point.state;
}

std::optional<std::string> EphemerisRecorder::integrateTo(double t, StateVector& x, double& s) {
  const IntegrationResult r = integrate(*forces_, models_.integrator, IntegratorHooks{}, s, t, x);
  if (r.outcome == IntegrationOutcome::reachedEnd) return std::nullopt;
  failure_ = "The ephemeris could not be integrated: " + r.message;
  return failure_;
}

std::optional<std::string> EphemerisRecorder::append(double t, const StateVector& x) {
  std::vector<TimedState>& states = ephemeris_.states;
  if (!states.empty() && t <= states.back().t) return std::nullopt;  // a time reported again
  if (!states.empty()) {
    StateVector mid = states.back().x;
    double s = states.back().t;
    if (auto error = integrateTo(0.5 * (s + t), mid, s)) return error;
    ephemeris_.midpoints.push_back({s, mid});
  }
  states.push_back({t, x});
  return std::nullopt;
}

std::optional<std::string> EphemerisRecorder::gridUpTo(double tEnd) {
  const double step = *ephemeris_.step;
  StateVector x = anchorState_;
  double s = anchorTime_;
  for (;; ++nextGrid_) {
    const double g = models_.output.epochTime + static_cast<double>(nextGrid_) * step;
    if (g > models_.output.finalTime - sameTime) return std::nullopt;  // the end comes last, on its own
    if (g >= tEnd - sameTime) return std::nullopt;  // from the next output point on
    if (auto error = integrateTo(g, x, s)) return error;
    if (auto error = append(g, x)) return error;
  }
}

std::optional<std::string> EphemerisRecorder::openingOutputs(const RunPoint& epoch) {
  anchorAt(epoch);
  nextGrid_ = 1;
  // In event mode the epoch is no output point: without a grid only events are states.
  if (ephemeris_.step || !ephemeris_.eventMode) return append(epoch.t, epoch.state);
  return std::nullopt;
}

std::optional<std::string> EphemerisRecorder::outputPoint(const RunPoint& point, bool) {
  if (!failure_.empty() || !forces_) return std::nullopt;
  if (!ephemeris_.step) {
    auto error = append(point.t, point.state);
    anchorAt(point);
    return error;
  }
  if (auto error = gridUpTo(point.t)) return error;
  anchorAt(point);
  return std::nullopt;
}

void EphemerisRecorder::runEnded(RunEnd end, const std::string&) {
  if (ended_) return;
  ended_ = true;
  if (failure_.empty() && forces_ && ephemeris_.step) {
    // At the final time the grid goes on to it; after a stop or a failure
    // the states end at the last output point, the last state the run gave.
    const double last = end == RunEnd::finalTime ? models_.output.finalTime : anchorTime_;
    if (!gridUpTo(last)) {
      StateVector x = anchorState_;
      double s = anchorTime_;
      if (!integrateTo(last, x, s)) append(last, x);
    }
  }
  ephemeris_.interpolation = chooseInterpolation(ephemeris_.states, ephemeris_.midpoints);
}

}  // namespace tavo
