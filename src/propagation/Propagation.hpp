// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// One propagation of a mission: the checks of its plan, the initial state,
// the fixed-step loop or the event search, and the end of the run. Free of
// screens, keys, files and the mission record: it reads the run's model
// records, tells observers what happens and asks a stop source whether to
// end. The shell wires the observers (tables, summary screen, plot log,
// status display, end-of-run plot) and the stop source (Esc, a signal); a
// test or a benchmark wires its own.
//
// Times are SimTime seconds (since 0 h UT of the epoch date).

#include <optional>
#include <string>

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"
#include "dynamics/GravityTables.hpp"
#include "events/AuxiliaryGeometry.hpp"
#include "orbit/OrbitalElements.hpp"
#include "propagation/RunPlan.hpp"

namespace tavo {

struct AtmosphereTable;

enum class RunEnd {
  finalTime,      // the run reached finalTime
  aborted,        // Esc (or a stop request); no end-of-run plot
  notStarted,     // a stop request came before the outputs were opened: no file was touched
  // Fixed-step mode: an output point's geodetic altitude is 0 or below. Either
  // mode: the orbit went below the ground in an interval whose end it could
  // not be followed to (no closed orbit there, the integration failed); a
  // fixed-step run then has its last output point at the first integration
  // step below the ground.
  reachedGround,
  failed,         // an output, the integrator or the orbit failed; see message
};

// What an observer sees of the run at one instant. The references are valid
// for the call only.
struct RunPoint {
  double t = 0.0;                    // s
  const StateVector& state;          // km, km/s, Earth-centred inertial
  const OrbitalElements& elements;   // the reported elements: mean in a mean run
  const OrbitalElements& osculating; // osculating elements of the instant
  const OrbitalElements& mean;       // mean elements of the instant (mean runs only)
  const AuxiliaryGeometry& geometry; // the last evaluated geometry and event texts
  const ForceModel& forces;          // its accumulators as the last derivative left them
};

// Told what the run does, in this order: runStarting; with a closed initial
// orbit, initialPoint, then (unless stopped) openingOutputs; then
// stepAccepted, outputPoint and eventFound as the run goes; and runEnded once
// whenever runStarting was told. A failure returned by a call ends the run
// with that message (and later calls stop asking).
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // The plan passed its checks; the initial state comes next.
  virtual void runStarting() {}
  // The epoch, with the initial geometry and (mean runs) mean elements.
  virtual void initialPoint(const RunPoint& epoch) {}
  // The last moment before anything is written: the outputs are opened and
  // given the epoch point. A message refuses the run.
  virtual std::optional<std::string> openingOutputs(const RunPoint& epoch) { return std::nullopt; }
  // After every accepted integration step: the time reached and the step
  // size the next attempt will use (s, signed).
  virtual void stepAccepted(double t, double h) {}
  // An output point: a print time in fixed-step mode (lastPrintTime at the
  // final time), a reported event in event mode.
  virtual std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) {
    return std::nullopt;
  }
  // Event mode: an accepted crossing was reported at tEvent with its
  // event-type text (empty for codes without texts), after its outputPoint;
  // falling: the event function fell across the search interval (g <
  // gPrevious), which tells an entrance from an exit, a rise from a set.
  virtual void eventFound(double tEvent, const std::string& text, bool falling) {}
  // The end and its reason (failed: message names the cause).
  virtual void runEnded(RunEnd end, const std::string& message) {}
};

// Asked whether the run is to end as Esc ends it.
class StopSource {
 public:
  virtual ~StopSource() = default;
  // Once per attempted integration step.
  virtual bool stopNow() = 0;
  // Once just before the outputs are opened: true leaves them untouched.
  virtual bool stopBeforeOutputs() { return false; }
};

// A stop source that never stops.
class NoStop : public StopSource {
 public:
  bool stopNow() override { return false; }
};

struct PropagationResult {
  RunEnd end = RunEnd::finalTime;
  std::string message;                  // failed: one sentence naming the cause
  long reportedEvents = 0;              // event mode: output points of events
  long long derivativeEvaluations = 0;  // of every integration of the run, refinements included
  long long acceptedSteps = 0;          // integration steps of the run, refinements included
  long long rejectedSteps = 0;          // steps tried again with a smaller size
  bool stopped = false;                 // the stop source ended the run
  // The run got past its start (its outputs were opened): osculating and
  // mean hold the elements the run computed last (the last output point in
  // fixed-step mode, the end of the last search interval in event mode),
  // mean only in a mean run.
  bool started = false;
  OrbitalElements osculating;
  OrbitalElements mean;
};

// Propagates the initial orbit (fields 1..6 of initialElements, osculating)
// under the models from the epoch to the final time of the plan.
PropagationResult propagate(const RunModels& models, const GravityTables& gravity,
                            const AtmosphereTable* atmosphere, const OrbitalElements& initialElements,
                            RunObserver& observer, StopSource& stop);

}  // namespace tavo
