// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "propagation/Propagation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "events/EventCatalogue.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "events/SunMoonGeometry.hpp"
#include "orbit/ElementConversions.hpp"
#include "orbit/MeanElements.hpp"
#include "propagation/EventSearch.hpp"
#include "propagation/StepTimes.hpp"

namespace tavo {

namespace {

// The run state: rebuilt by every run.
struct RunState {
  StateVector initialState{};        // at the epoch
  StateVector workingState{};        // carried forward by the integrator
  StateVector stateAtIntervalEnd{};  // end of the search interval holding a crossing
  StateVector stateAtEvent{};        // at the last eventFunctionAt time
  OrbitalElements osculating;        // of the current output point
  OrbitalElements mean;              // of the current output point, mean runs
  double printTime = 0.0;            // s, end of the current print interval
  double searchTime = 0.0;           // s, end of the current search interval
  double intervalEndTime = 0.0;      // s, start of every eventFunctionAt integration
  double g = 0.0, gPrevious = 0.0;   // event function at the interval end and start
  AuxiliaryGeometry geometry;        // last evaluated geometry and the event texts
  double sensorEventValue = 0.0;     // rad, limb event value of the last sensor evaluation
  double shadowEventValue = 0.0;     // rad, shadow event value of the last shadow evaluation
  double stepSize = 0.0;             // s, the integrator's current step
  double proposedStep = 0.0;         // s, the size the step control chose after the last accepted step
  // s: the step the working orbit's next integration starts with when the
  // models carry it (0: the first step of the settings).
  double carriedStep = 0.0;
  long long derivativeEvaluations = 0;  // summed over every integrate call of the run
  long long acceptedSteps = 0, rejectedSteps = 0;  // the same
  ForceModel forces;                 // accumulators cleared at the run start
  // The first failure of the run (an output, the integrator, the orbit); empty: none.
  std::string failure;
  // An accepted step reached a date outside the calendar's years: the
  // integration stops and the run ends (failure says where).
  bool pastCalendar = false;
  bool stopped = false;  // the stop source said so
  // The working orbit's integration is watched for the surface: the first
  // accepted step of the interval in progress at or below it.
  const StateVector* integrated = nullptr;  // the state being integrated, while watched
  bool belowGround = false;
  double groundTime = 0.0;    // s
  StateVector groundState{};  // km, km/s
};

// Everything one run works with, so that the steps below read like the
// description of the run.
struct Run {
  const RunModels& models;
  const OutputPlan& plan;
  const EventPlan& events;
  const EarthModel& earth;
  RunObserver& observer;
  StopSource& stop;
  RunState state;
  IntegratorHooks hooks;
  OrbitConstants constants;

  Run(const RunModels& m, RunObserver& o, StopSource& s)
      : models(m),
        plan(m.output),
        events(m.events),
        earth(m.forces.earth),
        observer(o),
        stop(s),
        constants(m.forces.earth.orbitConstants()) {
    hooks.abortPolled = [this] {
      if (state.pastCalendar) return true;
      if (stop.stopNow()) {
        state.stopped = true;
        return true;
      }
      return false;
    };
    hooks.stepAccepted = [this](double t, double h) {
      // A date the calendar cannot give (its year would wrap) ends the run
      // before anything shows it.
      if (!withinCalendarYears(julianDateAt(plan.julianDate0, t))) {
        state.pastCalendar = true;
        endRunAt(t, "The run reached the end of the calendar (the years " +
                        std::to_string(firstCalendarYear) + " to " + std::to_string(lastCalendarYear) + ")");
        return;
      }
      state.stepSize = h;
      state.proposedStep = std::fabs(h);
      if (state.integrated && !state.belowGround && atOrBelowGround(*state.integrated)) {
        state.belowGround = true;
        state.groundTime = t;
        state.groundState = *state.integrated;
      }
      observer.stepAccepted(t, h);
    };
  }

  // The geodetic altitude of x is 0 or below, as the elements would give it.
  bool atOrBelowGround(const StateVector& x) const {
    const double rmag = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    // Outside the equatorial radius (with a margin for the series) nothing is below the ground.
    if (!(rmag < 1.01 * constants.earthRadius)) return false;
    if (rmag == 0.0) return true;
    return geodeticFromGeocentric(rmag, arcsin(x[2] / rmag), constants.earthRadius, constants.flattening)
               .geodeticAltitude <= 0.0;
  }

  // Integrates the working orbit over one print or search interval from
  // (t, x) and converts the state reached into elements; false when the run
  // is to end there (the integration failed, or the state is no closed
  // orbit: the failure says which). Notes where the orbit first reaches the
  // ground (see groundEnd).
  //
  // Every interval starts with the first step of the settings (180 s). Low
  // in the atmosphere, where the step control has come down to seconds,
  // such a step can run away without the Fehlberg error estimate seeing it
  // and leave a state far outside any orbit. An interval that ends without
  // a closed orbit (or whose integration fails) is therefore integrated
  // again from its start, beginning with the step size the control had
  // reached; only if that fails too does the failure stand.
  bool advanceInterval(double& t, double tEnd, StateVector& x, OrbitalElements& elements) {
    const double t0 = t;
    const StateVector x0 = x;
    const double resumeStep = state.proposedStep;
    state.belowGround = false;
    state.integrated = &x;
    advance(t, tEnd, x, true);
    bool closed = !failed() && stateToElements(t, x, constants, elements) == ElementsResult::closedOrbit;
    if (!closed && !state.pastCalendar && resumeStep > 0.0 && resumeStep < models.integrator.initialStep) {
      state.failure.clear();
      state.belowGround = false;
      t = t0;
      x = x0;
      IntegratorSettings resumed = models.integrator;
      resumed.initialStep = resumeStep;
      advance(t, tEnd, x, resumed, true);
      closed = !failed() && stateToElements(t, x, constants, elements) == ElementsResult::closedOrbit;
    }
    state.integrated = nullptr;
    if (!closed) endRunAt(t, "The orbit is no longer closed");
    return closed;
  }

  // The orbit went below the surface in the interval just integrated and
  // could not be followed to its end (the integration failed, or the state
  // there is no closed orbit or has no mean elements): the run ends as one
  // that reached the ground, at the first step below it, rather than as a
  // failure. Takes the failure back; false when there was no such step.
  bool groundEnd() {
    if (!state.belowGround || state.pastCalendar || !failed()) return false;
    state.failure.clear();
    return true;
  }

  bool failed() const { return !state.failure.empty(); }

  // Integrates x from t toward tEnd; false when the stop source stopped it or
  // the integrator failed (t and x are then those of the last accepted step).
  // When the models carry the step, an integration starts with the working
  // orbit's step, and one of the working orbit (a print or search interval,
  // not a refinement of an event, which integrates from the interval's end)
  // leaves its step for the next.
  bool advance(double& t, double tEnd, StateVector& x, bool workingOrbit = false) {
    IntegratorSettings settings = models.integrator;
    if (settings.carryStep && state.carriedStep != 0.0) settings.initialStep = std::fabs(state.carriedStep);
    return advance(t, tEnd, x, settings, workingOrbit);
  }
  bool advance(double& t, double tEnd, StateVector& x, const IntegratorSettings& settings, bool workingOrbit) {
    const IntegrationResult result = integrate(state.forces, settings, hooks, t, tEnd, x);
    if (settings.carryStep && workingOrbit && result.outcome == IntegrationOutcome::reachedEnd) {
      state.carriedStep = result.carriedStep;
    }
    state.stepSize = result.stepSize;
    state.derivativeEvaluations += result.derivativeEvaluations;
    state.acceptedSteps += result.acceptedSteps;
    state.rejectedSteps += result.rejectedSteps;
    if (result.outcome == IntegrationOutcome::stepSizeUnderflow) {
      if (!failed()) state.failure = "The integration failed: " + result.message + ".";
      return false;
    }
    return result.outcome == IntegrationOutcome::reachedEnd && !state.pastCalendar;
  }

  // Ends the run at t, unless it has failed already: "<what> at D days after
  // the epoch<why>; the run ends there."
  void endRunAt(double t, const std::string& what, const std::string& why = {}) {
    if (failed()) return;
    char days[64];
    std::snprintf(days, sizeof days, " at %.7f days after the epoch", daysSinceEpoch(t, plan.epochTime));
    state.failure = what + days + why + "; the run ends there.";
  }

  // Elements of (t, x); a state that is no longer a closed orbit ends the run.
  bool toElements(double t, const StateVector& x, OrbitalElements& elements) {
    if (stateToElements(t, x, constants, elements) == ElementsResult::closedOrbit) return true;
    endRunAt(t, "The orbit is no longer closed");
    return false;
  }

  const OrbitalElements& outputElements() const { return plan.meanElements ? state.mean : state.osculating; }

  RunPoint pointAt(double t, const StateVector& x) const {
    return RunPoint{t, x, outputElements(), state.osculating, state.mean, state.geometry, state.forces};
  }

  // The mean elements of a mean run at t; false (the run ends) where the
  // orbit has none, rather than a row that repeats the last mean state.
  bool updateMean(double t) {
    if (!plan.meanElements) return true;
    if (osculatingToMean(t, state.osculating, constants, state.mean) == ElementsResult::closedOrbit)
      return true;
    endRunAt(t, "The orbit has no mean elements", " (the conversion finds no closed mean orbit for it)");
    return false;
  }

  // The geometry that the outputs need at (t, x).
  void auxiliaryUpdate(double t, const StateVector& x) {
    AuxiliaryGeometry& g = state.geometry;
    if (plan.siteNeeded) siteGeometry(t, x, earth, models.site, g.site);
    if (plan.shadowNeeded) {
      state.shadowEventValue =
          shadowGeometry(t, x, state.osculating, events.code, earth, g.shadow, &state.forces.ephemerides);
    }
    if (plan.sensorNeeded) {
      state.sensorEventValue =
          sunMoonGeometry(t, x, events.code, earth, g.sunMoon, &state.forces.ephemerides);
    }
  }

  // The event function at (t, x) with elements e, evaluating the geometry of
  // the code there (the shadow or limb event value, or the site elevation).
  double eventValue(double t, const StateVector& x, const OrbitalElements& e, double gPrevious) {
    const EventCode code = events.code;
    double geometryValue = 0.0;
    switch (eventKind(code).geometry) {
      case EventGeometry::shadow:
        geometryValue = state.shadowEventValue =
            shadowGeometry(t, x, e, code, earth, state.geometry.shadow, &state.forces.ephemerides);
        break;
      case EventGeometry::site:
        siteGeometry(t, x, earth, models.site, state.geometry.site);
        geometryValue = state.geometry.site.elevation;
        break;
      case EventGeometry::sensor:
        geometryValue = state.sensorEventValue =
            sunMoonGeometry(t, x, code, earth, state.geometry.sunMoon, &state.forces.ephemerides);
        break;
      case EventGeometry::none: break;
    }
    return eventFunction(code, events.threshold, e, geometryValue, gPrevious);
  }

  // The event-type text of the run's code, kept with its geometry for the tables.
  void setEventText(const std::string& text) {
    AuxiliaryGeometry& g = state.geometry;
    switch (eventKind(events.code).geometry) {
      case EventGeometry::shadow: g.shadowEventText = text; break;
      case EventGeometry::site: g.siteEventText = text; break;
      case EventGeometry::sensor: g.sensorEventText = text; break;
      case EventGeometry::none: break;
    }
  }

  // The event function at time t: integrates a copy of the state at the end
  // of the crossing's interval to t, converts it to elements and evaluates
  // the geometry of the code there; leaves the state at t in stateAtEvent.
  // When a stop cuts the integration short of t, the value is that of the
  // time reached (the refinement goes on with it and the run ends after the
  // event).
  double eventFunctionAt(double t) {
    StateVector x = state.stateAtIntervalEnd;
    double s = state.intervalEndTime;
    const double reached = advance(s, t, x) ? t : s;
    OrbitalElements e;
    double g = state.g;
    // A state that is not a closed orbit has no elements; the failure ends the
    // run after this refinement, and g keeps its value meanwhile.
    if (toElements(reached, x, e)) g = eventValue(reached, x, e, state.g);
    state.stateAtEvent = x;
    return g;
  }

  // An output point; false when the run is to end (an observer's failure or
  // an orbit without mean elements).
  bool output(double t, const StateVector& x, bool lastPrintTime) {
    return updateMean(t) && outputWithMean(t, x, lastPrintTime);
  }
  // The same once updateMean has succeeded for t.
  bool outputWithMean(double t, const StateVector& x, bool lastPrintTime) {
    if (auto failure = observer.outputPoint(pointAt(t, x), lastPrintTime)) {
      if (!failed()) state.failure = *failure;
      return false;
    }
    return true;
  }
};

// Event mode on the integrated orbit.
class OrbitEventSearch : public EventSearchModel {
 public:
  explicit OrbitEventSearch(Run& run) : run_(run) {}

  bool advance(double tStart, double tEnd) override {
    // An orbit that is found open at the end of an interval ends the run
    // there (advanceInterval says why): it is not carried on to the final time.
    if (run_.failed()) return false;
    double t = tStart;
    RunState& s = run_.state;
    if (run_.advanceInterval(t, tEnd, s.workingState, s.osculating)) return !s.stopped;
    reachedGround_ = run_.groundEnd();
    return false;
  }
  // After an advance to t, which converted the state there into osculating.
  double valueAtIntervalEnd(double t, double gPrevious) override {
    RunState& s = run_.state;
    s.searchTime = t;
    s.gPrevious = gPrevious;
    s.g = run_.eventValue(t, s.workingState, s.osculating, gPrevious);
    return s.g;
  }
  bool extraTestAtIntervalEnd() override {
    return extraTestHolds(run_.events.code, run_.events.threshold, run_.state.osculating);
  }
  void beginRefinement(double t, double g, double gPrevious) override {
    RunState& s = run_.state;
    text_ = eventTextFor(run_.events.code, g, gPrevious);
    falling_ = g < gPrevious;
    run_.setEventText(text_);
    s.intervalEndTime = t;
    s.stateAtIntervalEnd = s.workingState;
  }
  double eventFunctionAt(double t) override { return run_.eventFunctionAt(t); }
  bool acceptedAt(double tEvent) override {
    RunState& s = run_.state;
    if (!run_.toElements(tEvent, s.stateAtEvent, s.osculating)) return false;
    return eventAccepted(run_.events.code, s.stateAtEvent);
  }
  void report(double tEvent) override {
    run_.auxiliaryUpdate(tEvent, run_.state.stateAtEvent);
    if (run_.output(tEvent, run_.state.stateAtEvent, false)) {
      ++reported_;
      run_.observer.eventFound(tEvent, text_, falling_);
    }
  }
  bool abortRequested() override { return run_.state.stopped || run_.failed(); }

  long reported() const { return reported_; }
  bool reachedGround() const { return reachedGround_; }

 private:
  Run& run_;
  bool reachedGround_ = false;  // the search ended where the orbit had gone below the ground
  long reported_ = 0;
  std::string text_;
  bool falling_ = false;
};

void fixedStepMode(Run& run, PropagationResult& result) {
  RunState& s = run.state;
  const OutputPlan& plan = run.plan;
  for (std::int64_t k = 1; s.osculating.geodeticAltitude() > 0.0; ++k) {
    double t = s.printTime;
    s.printTime = intervalEndTime(plan.epochTime, plan.printStep, k, plan.finalTime);
    if (s.printTime > plan.finalTime) s.printTime = plan.finalTime;
    if (!run.advanceInterval(t, s.printTime, s.workingState, s.osculating) || !run.updateMean(t)) {
      // An orbit that fell through the ground between two print times is
      // reported where it first was below it, and the run ends there.
      if (!run.groundEnd()) return;
      t = s.groundTime;
      s.workingState = s.groundState;
      if (!run.toElements(t, s.workingState, s.osculating) || !run.updateMean(t)) return;
      run.auxiliaryUpdate(t, s.workingState);
      if (run.outputWithMean(t, s.workingState, false)) result.end = RunEnd::reachedGround;
      return;
    }
    run.auxiliaryUpdate(t, s.workingState);
    if (!run.outputWithMean(t, s.workingState, s.printTime == plan.finalTime)) return;
    if (s.printTime == plan.finalTime || s.stopped) return;
  }
  result.end = RunEnd::reachedGround;
}

void eventMode(Run& run, PropagationResult& result) {
  RunState& s = run.state;
  const OutputPlan& plan = run.plan;
  s.searchTime = plan.epochTime;
  if (!run.toElements(plan.epochTime, s.initialState, s.osculating)) return;
  // At the epoch the sensor codes see the value of the run start: the same
  // evaluation at the same time and state.
  const double g = run.eventValue(plan.epochTime, s.initialState, s.osculating, 0.0);
  s.g = g;
  s.workingState = s.initialState;

  EventSearchSettings search;
  search.epochTime = plan.epochTime;
  search.finalTime = plan.finalTime;
  search.searchStep = run.events.searchStep;
  search.rootTolerance = run.events.rootTolerance;
  search.reportInterval = run.events.reportInterval;
  OrbitEventSearch model(run);
  searchEvents(model, search, g);
  result.reportedEvents = model.reported();
  if (model.reachedGround()) result.end = RunEnd::reachedGround;
}

// The reason the plan cannot be run, if there is one.
std::optional<std::string> planRefusal(const RunModels& models) {
  if (!models.refusal.empty()) return models.refusal;
  const OutputPlan& plan = models.output;
  const bool eventMode = models.events.eventMode;
  const char* stepName = eventMode ? "event search" : "print";
  const double step = models.stepOfTheRun();
  if (!(step > 0.0)) {
    return eventMode ? "The event search step must be greater than 0." : "The print step must be greater than 0.";
  }
  char text[200];
  if (models.intervalCount() > maximumRunIntervals) {
    std::snprintf(text, sizeof text,
                  "The %s step of %.6g s cuts this run into %.3g intervals, more than the %.0f that "
                  "a run may have.",
                  stepName, step, models.intervalCount(), maximumRunIntervals);
    return std::string(text);
  }
  // Times are doubles: far from 0 (an epoch time of day of 1e15 hours) a
  // step no longer changes the time, and the loop would write the same row
  // for ever or never leave its interval. Steps grow no smaller toward the
  // end, so the test at the largest time of the run holds for all of it.
  const double largest = std::max(std::fabs(plan.epochTime), std::fabs(plan.finalTime));
  if (!std::isfinite(largest)) return std::string("The epoch and the run length give no finite final time.");
  if (largest + step == largest) {
    std::snprintf(text, sizeof text,
                  "The %s step of %.6g s is too short for the times of this run: at %.6g s it "
                  "does not change the time.",
                  stepName, step, largest);
    return std::string(text);
  }
  if (!withinCalendarYears(julianDateAt(plan.julianDate0, plan.epochTime)) ||
      !withinCalendarYears(julianDateAt(plan.julianDate0, plan.finalTime))) {
    std::snprintf(text, sizeof text,
                  "The dates of this run leave the years %d to %d, which are all the calendar has.",
                  firstCalendarYear, lastCalendarYear);
    return std::string(text);
  }
  return std::nullopt;
}

}  // namespace

PropagationResult propagate(const RunModels& models, const GravityTables& gravity,
                            const AtmosphereTable* atmosphere, const OrbitalElements& initialElements,
                            RunObserver& observer, StopSource& stop) {
  PropagationResult result;
  if (auto refusal = planRefusal(models)) {
    result.end = RunEnd::failed;
    result.message = *refusal;
    return result;
  }

  Run run(models, observer, stop);
  RunState& state = run.state;
  const OutputPlan& plan = models.output;
  const auto end = [&](RunEnd how, const std::string& message) {
    result.end = how;
    result.message = message;
    result.stopped = state.stopped;
    result.derivativeEvaluations = state.derivativeEvaluations;
    result.acceptedSteps = state.acceptedSteps;
    result.rejectedSteps = state.rejectedSteps;
    observer.runEnded(how, message);
    return result;
  };

  // Run start.
  state.forces = makeForceModel(models.forces, gravity, atmosphere);
  clearAccelerations(state.forces);
  state.geometry = AuxiliaryGeometry{};
  observer.runStarting();

  const double t = plan.epochTime;
  state.osculating = initialElements;
  if (elementsToState(state.osculating, run.constants, state.initialState) != ElementsResult::closedOrbit ||
      !run.toElements(t, state.initialState, state.osculating)) {
    return end(RunEnd::failed, state.failure.empty() ? "The initial orbit is not a closed orbit." : state.failure);
  }

  if (plan.siteNeeded) siteGeometry(t, state.initialState, run.earth, models.site, state.geometry.site);
  if (plan.sensorNeeded) {
    state.sensorEventValue = sunMoonGeometry(t, state.initialState, models.events.code, run.earth,
                                             state.geometry.sunMoon, &state.forces.ephemerides);
  }
  if (plan.shadowNeeded) {
    state.shadowEventValue = shadowGeometry(t, state.initialState, state.osculating, models.events.code, run.earth,
                                            state.geometry.shadow, &state.forces.ephemerides);
  }

  if (!run.updateMean(t)) return end(RunEnd::failed, state.failure);
  observer.initialPoint(run.pointAt(t, state.initialState));
  state.workingState = state.initialState;
  state.printTime = t;

  // The last moment at which a stop leaves every output as it was.
  if (stop.stopBeforeOutputs()) {
    state.stopped = true;
    return end(RunEnd::notStarted, {});
  }
  if (auto refusal = observer.openingOutputs(run.pointAt(t, state.initialState))) {
    return end(RunEnd::failed, *refusal);
  }
  result.started = true;
  run.auxiliaryUpdate(t, state.initialState);

  if (models.events.eventMode) {
    eventMode(run, result);
  } else {
    fixedStepMode(run, result);
  }

  // End of the run.
  result.osculating = state.osculating;
  result.mean = state.mean;
  if (run.failed()) return end(RunEnd::failed, state.failure);
  return end(state.stopped ? RunEnd::aborted : result.end, {});
}

}  // namespace tavo
