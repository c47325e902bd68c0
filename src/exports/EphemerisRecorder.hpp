// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ephemeris of a run: its states in the run's own frame and on its own
// clock, gathered while the run goes, for the orbit ephemeris message.
//
// Without a step of its own the states are the run's output points: in
// fixed-step mode the epoch and every print time (the rows of the tables), in
// event mode the reported events. With a step the states lie on a grid from
// the epoch (epoch + k step, and the end of the run), each integrated from
// the run's latest output point before it (the epoch, a print time, an
// event) with the run's forces and tolerance; the run itself, and so its
// tables, are not touched. Between every two states the state at the
// midpoint is integrated too, from the earlier one, so that the accuracy of
// interpolating the states can be measured (chooseInterpolation).

#include <optional>
#include <string>
#include <vector>

#include "dynamics/ForceModel.hpp"
#include "exports/OemInterpolation.hpp"
#include "propagation/Propagation.hpp"

namespace tavo {

struct RunEphemeris {
  double julianDate0 = 0.0;  // days: simulation time 0, the clock's and the frame's instant
  double epochTime = 0.0;    // s
  bool eventMode = false;
  // The run's frame is the GCRF (the modern models: RunModels::inertialFrame),
  // not the true equator and equinox of simulation time 0 held fixed.
  bool gcrf = false;
  std::optional<double> step;         // s; none: the output points
  std::vector<TimedState> states;     // t: simulation time (s); the run's frame
  std::vector<TimedState> midpoints;  // midpoints[k] between states[k] and states[k + 1]
  std::optional<InterpolationChoice> interpolation;  // once the run has ended
};

// Why a run of this kind writes no ephemeris: an event-mode run has only its
// events, tens of minutes apart, and needs a step of its own. Nothing when it
// writes one.
std::optional<std::string> ephemerisRefusal(bool eventMode, std::optional<double> step);

// The smallest step of an ephemeris, s: a state every millisecond is more
// than any use needs, and the epochs are written to the microsecond.
constexpr double minimumEphemerisStep = 1e-3;
// The most states an ephemeris holds: with its midpoints some 1.1 GB in
// memory, and a file of 1.6 GB (a year every 3 s).
constexpr double maximumEphemerisStates = 1e7;

class EphemerisRecorder : public RunObserver {
 public:
  EphemerisRecorder(const RunModels& models, std::optional<double> step);

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override;
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override;
  void runEnded(RunEnd end, const std::string& message) override;

  // The states so far; whole (with the interpolation chosen) once the run has ended.
  const RunEphemeris& ephemeris() const { return ephemeris_; }
  bool ended() const { return ended_; }
  // A state that could not be integrated (said also to the run), if any.
  const std::string& failure() const { return failure_; }

 private:
  // The grid states before tEnd, integrated on from the latest output point.
  std::optional<std::string> gridUpTo(double tEnd);
  std::optional<std::string> integrateTo(double t, StateVector& x, double& s);
  std::optional<std::string> append(double t, const StateVector& x);
  void anchorAt(const RunPoint& point);

  RunModels models_;
  RunEphemeris ephemeris_;
  std::optional<ForceModel> forces_;
  double anchorTime_ = 0.0;  // the latest output point: the grid goes on from it
  StateVector anchorState_{};
  long long nextGrid_ = 0;  // index of the next grid time (epoch + k step)
  bool ended_ = false;
  std::string failure_;
};

}  // namespace tavo
