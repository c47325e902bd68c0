#include "shell/RunDriver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/Calendar.hpp"
#include "console/KeyInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "dynamics/EquationsOfMotion.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "events/SunMoonGeometry.hpp"
#include "orbit/ElementConversions.hpp"
#include "orbit/MeanElements.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/EventSearch.hpp"
#include "shell/StepTimes.hpp"

namespace tavo {

namespace {

// s: the summary pause that makes a page wait for the user.
constexpr double initialSummaryPause = 1000000.0;
constexpr double finalSummaryPause = 1e10;

// Everything one run works with, so that the steps below read like the
// description of the run.
struct Run {
  RunContext& context;
  RunState& state;
  const RunOptions& options;
  RunSettings& settings;
  IntegratorHooks hooks;
  const MonthNameTable& monthNames;
  // The run's models, built from the mission record at the run start.
  const ForceModels models;
  const GroundSite site;
  const IntegratorSettings integrator;
  OrbitConstants constants;

  Run(RunContext& c, RunState& s, const RunOptions& o)
      : context(c),
        state(s),
        options(o),
        settings(c.settings),
        monthNames(standardMonthNames()),
        models(forceModelsOf(c.settings)),
        site(groundSiteOf(c.settings)),
        integrator(integratorSettingsOf(c.settings)),
        constants(models.earth.orbitConstants()) {
    hooks.abortPolled = [this] {
      if (state.pastCalendar) return true;
      // One key per attempted step leaves the keyboard buffer; only Esc
      // counts (code -27 is Alt+], not Esc).
      if (auto key = pollKey(context.console); key && key->code == keyEsc) {
        context.abortRequested = true;
        return true;
      }
      if (options.stopRequested && options.stopRequested()) {
        context.abortRequested = true;
        return true;
      }
      return false;
    };
    hooks.stepAccepted = [this](double t, double h) {
      // A date the calendar cannot give (its year would wrap) ends the run
      // before anything shows it.
      if (!withinCalendarYears(julianDateAt(settings.julianDate0, t))) {
        state.pastCalendar = true;
        endRunAt(t, "The run reached the end of the calendar (the years " +
                        std::to_string(firstCalendarYear) + " to " + std::to_string(lastCalendarYear) + ")");
        return;
      }
      state.stepSize = h;
      statusDisplay(context.console.screen, t, h, settings, monthNames);
      if (options.stepAccepted) options.stepAccepted(t);
    };
  }

  bool failed() const { return !state.failure.empty(); }

  // Integrates x from t toward tEnd; false when the user stopped it or the
  // integrator failed (t and x are then those of the last accepted step).
  bool advance(double& t, double tEnd, StateVector& x) {
    const IntegrationResult result = integrate(state.forces, integrator, hooks, t, tEnd, x);
    state.stepSize = result.stepSize;
    state.derivativeEvaluations += result.derivativeEvaluations;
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
    std::snprintf(days, sizeof days, " at %.7f days after the epoch", daysSinceEpoch(t, settings.epochTime));
    state.failure = what + days + why + "; the run ends there.";
  }

  // Elements of (t, x); a state that is no longer a closed orbit ends the run.
  bool toElements(double t, const StateVector& x, OrbitalElements& elements) {
    if (stateToElements(t, x, constants, elements) == ElementsResult::closedOrbit) return true;
    endRunAt(t, "The orbit is no longer closed");
    return false;
  }

  const OrbitalElements& outputElements() const {
    return settings.outputElementsKind == ElementsKind::mean ? state.mean : state.osculating;
  }

  // The mean elements of a mean run at t; false (the run ends) where the
  // orbit has none, rather than a row that repeats the last mean state.
  bool updateMean(double t) {
    if (settings.outputElementsKind != ElementsKind::mean) return true;
    if (osculatingToMean(t, state.osculating, constants, state.mean) == ElementsResult::closedOrbit)
      return true;
    endRunAt(t, "The orbit has no mean elements", " (the conversion finds no closed mean orbit for it)");
    return false;
  }

  // The geometry that the outputs need at (t, x).
  void auxiliaryUpdate(double t, const StateVector& x) {
    AuxiliaryGeometry& g = state.geometry;
    if (settings.siteNeeded) siteGeometry(t, x, models.earth, site, g.site);
    if (settings.shadowNeeded) {
      state.shadowEventValue =
          shadowGeometry(t, x, state.osculating, settings.eventCode, models.earth, g.shadow);
    }
    if (settings.sensorNeeded) {
      state.sensorEventValue = sunMoonGeometry(t, x, settings.eventCode, models.earth, g.sunMoon);
    }
  }

  // The event function at (t, x) with elements e, evaluating the geometry of
  // the code there (the shadow or limb event value, or the site elevation).
  double eventValue(double t, const StateVector& x, const OrbitalElements& e, double gPrevious) {
    const EventCode code = settings.eventCode;
    double geometryValue = 0.0;
    switch (eventKind(code).geometry) {
      case EventGeometry::shadow:
        geometryValue = state.shadowEventValue = shadowGeometry(t, x, e, code, models.earth, state.geometry.shadow);
        break;
      case EventGeometry::site:
        siteGeometry(t, x, models.earth, site, state.geometry.site);
        geometryValue = state.geometry.site.elevation;
        break;
      case EventGeometry::sensor:
        geometryValue = state.sensorEventValue = sunMoonGeometry(t, x, code, models.earth, state.geometry.sunMoon);
        break;
      case EventGeometry::none: break;
    }
    return eventFunction(code, settings.eventThreshold, e, geometryValue, gPrevious);
  }

  // The event-type text of the run's code, kept with its geometry for the tables.
  void setEventText(const std::string& text) {
    AuxiliaryGeometry& g = state.geometry;
    switch (eventKind(settings.eventCode).geometry) {
      case EventGeometry::shadow: g.shadowEventText = text; break;
      case EventGeometry::site: g.siteEventText = text; break;
      case EventGeometry::sensor: g.sensorEventText = text; break;
      case EventGeometry::none: break;
    }
  }

  void showSummaryPage(double t) {
    if (!options.showSummaries) return;
    showSummary(context.console, settings, t, outputElements(), context.summaryMemory,
                settings.summaryPauseSeconds);
  }

  // Output at an output point: tables, summary, plot point. False when a
  // table could not be written.
  bool output(double t, const StateVector& x) {
    if (!updateMean(t)) return false;
    if (settings.anyOutputFile) {
      if (auto error = writeDataRows(state.tables, settings, t, outputElements(), state.geometry)) {
        state.failure = error->message;
        if (error->writeFailed) state.failedFile = error->fileNumber;
        return false;
      }
    }
    if (settings.summaryEnabled && settings.summaryPauseSeconds > 0.0 && options.showSummaries) {
      showSummaryPage(t);
      runBanner(context.console);
    }
    if (settings.plotsEnabled) recordPoint(t, x);
    if (options.outputPoint) options.outputPoint(t, x);
    return true;
  }

  void recordPoint(double t, const StateVector& x) {
    recordPlotPoint(context.plotLog, settings, t, x, outputElements(), state.geometry, state.forces,
                    [this](const PlotLog& log) {
                      // The full log is plotted at once; then the run screen comes back.
                      if (options.drawRunPlot) options.drawRunPlot(log);
                      showCursor(context.console.screen, false);
                      runBanner(context.console);
                    });
  }
};

}  // namespace

double eventFunctionAt(RunContext& context, RunState& state, const RunOptions& options, double t) {
  Run run(context, state, options);
  StateVector x = state.stateAtIntervalEnd;
  double s = state.intervalEndTime;
  // Stopped early (Esc): the value is that of the time reached, and the
  // refinement goes on with it; the run ends after this event.
  const double reached = run.advance(s, t, x) ? t : s;
  OrbitalElements e;
  double g = state.g;
  // A state that is not a closed orbit has no elements; the failure ends the
  // run after this refinement, and g keeps its value meanwhile.
  if (run.toElements(reached, x, e)) g = run.eventValue(reached, x, e, state.g);
  state.stateAtEvent = x;
  return g;
}

namespace {

// Event mode on the integrated orbit.
class OrbitEventSearch : public EventSearchModel {
 public:
  explicit OrbitEventSearch(Run& run) : run_(run) {}

  bool advance(double tStart, double tEnd) override {
    // An orbit that was found open at the end of the last interval ends the
    // run there: it is not carried on to the final time.
    if (stop_ || run_.failed()) return false;
    double t = tStart;
    return run_.advance(t, tEnd, run_.state.workingState);
  }
  double valueAtIntervalEnd(double t, double gPrevious) override {
    RunState& s = run_.state;
    s.searchTime = t;
    s.gPrevious = gPrevious;
    if (!run_.toElements(t, s.workingState, s.osculating)) {
      stop_ = true;
      return gPrevious;
    }
    s.g = run_.eventValue(t, s.workingState, s.osculating, gPrevious);
    return s.g;
  }
  bool extraTestAtIntervalEnd() override {
    const RunSettings& set = run_.settings;
    return extraTestHolds(set.eventCode, set.eventThreshold, run_.state.osculating);
  }
  void beginRefinement(double t, double g, double gPrevious) override {
    RunState& s = run_.state;
    run_.setEventText(eventTextFor(run_.settings.eventCode, g, gPrevious));
    s.intervalEndTime = t;
    s.stateAtIntervalEnd = s.workingState;
  }
  double eventFunctionAt(double t) override {
    return tavo::eventFunctionAt(run_.context, run_.state, run_.options, t);
  }
  bool acceptedAt(double tEvent) override {
    RunState& s = run_.state;
    if (!run_.toElements(tEvent, s.stateAtEvent, s.osculating)) return false;
    return eventAccepted(run_.settings.eventCode, s.stateAtEvent);
  }
  void report(double tEvent) override {
    run_.auxiliaryUpdate(tEvent, run_.state.stateAtEvent);
    if (run_.output(tEvent, run_.state.stateAtEvent)) ++reported_;
  }
  bool abortRequested() override {
    return run_.context.abortRequested || run_.failed() || stop_;
  }

  long reported() const { return reported_; }

 private:
  Run& run_;
  bool stop_ = false;
  long reported_ = 0;
};

void fixedStepMode(Run& run, RunResult& result) {
  RunState& s = run.state;
  const RunSettings& set = run.settings;
  for (std::int64_t k = 1; s.osculating.geodeticAltitude() > 0.0; ++k) {
    double t = s.printTime;
    s.printTime = intervalEndTime(set.epochTime, set.printStep, k, set.finalTime);
    if (s.printTime > set.finalTime) s.printTime = set.finalTime;
    run.advance(t, s.printTime, s.workingState);
    if (run.failed()) return;
    if (!run.toElements(t, s.workingState, s.osculating)) return;
    run.auxiliaryUpdate(t, s.workingState);
    if (set.summaryEnabled && s.printTime == set.finalTime) {
      run.settings.summaryPauseSeconds = finalSummaryPause;
    }
    if (!run.output(t, s.workingState)) return;
    if (s.printTime == set.finalTime || run.context.abortRequested) return;
  }
  result.end = RunEnd::reachedGround;
}

void eventMode(Run& run, RunResult& result) {
  RunState& s = run.state;
  const RunSettings& set = run.settings;
  s.searchTime = set.epochTime;
  if (!run.toElements(set.epochTime, s.initialState, s.osculating)) return;
  // At the epoch the sensor codes see the value of the run start: the same
  // evaluation at the same time and state.
  const double g = run.eventValue(set.epochTime, s.initialState, s.osculating, 0.0);
  s.g = g;
  s.workingState = s.initialState;

  EventSearchSettings search;
  search.epochTime = set.epochTime;
  search.finalTime = set.finalTime;
  search.searchStep = set.searchStep;
  search.rootTolerance = set.rootTolerance;
  search.reportInterval = std::trunc(set.printStepMinutes);
  OrbitEventSearch model(run);
  searchEvents(model, search, g);
  result.reportedEvents = model.reported();
}

}  // namespace

RunResult runPropagation(RunContext& context, const RunOptions& options) {
  RunResult result;
  RunState state;
  Run run(context, state, options);
  RunSettings& set = context.settings;

  if (set.eventMode ? !(set.searchStep > 0.0) : !(set.printStep > 0.0)) {
    result.end = RunEnd::failed;
    result.message = set.eventMode ? "The event search step must be greater than 0."
                                   : "The print step must be greater than 0.";
    return result;
  }
  if (set.intervalCount() > maximumRunIntervals) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The %s step of %.6g s cuts this run into %.3g intervals, more than the %.0f that "
                  "a run may have.",
                  set.eventMode ? "event search" : "print", set.stepOfTheRun(), set.intervalCount(),
                  maximumRunIntervals);
    result.end = RunEnd::failed;
    result.message = text;
    return result;
  }
  {
    // Times are doubles: far from 0 (an epoch time of day of 1e15 hours) a
    // step no longer changes the time, and the loop would write the same row
    // for ever or never leave its interval. Steps grow no smaller toward the
    // end, so the test at the largest time of the run holds for all of it.
    const double step = set.eventMode ? set.searchStep : set.printStep;
    const double largest = std::max(std::fabs(set.epochTime), std::fabs(set.finalTime));
    if (!std::isfinite(largest) || largest + step == largest) {
      char text[200];
      if (!std::isfinite(largest)) {
        std::snprintf(text, sizeof text, "The epoch and the run length give no finite final time.");
      } else {
        std::snprintf(text, sizeof text,
                      "The %s step of %.6g s is too short for the times of this run: at %.6g s it "
                      "does not change the time.",
                      set.eventMode ? "event search" : "print", step, largest);
      }
      result.end = RunEnd::failed;
      result.message = text;
      return result;
    }
  }

  if (!withinCalendarYears(julianDateAt(set.julianDate0, set.epochTime)) ||
      !withinCalendarYears(julianDateAt(set.julianDate0, set.finalTime))) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The dates of this run leave the years %d to %d, which are all the calendar has.",
                  firstCalendarYear, lastCalendarYear);
    result.end = RunEnd::failed;
    result.message = text;
    return result;
  }

  // Run start.
  state.forces = makeForceModel(run.models, context.gravity, context.atmosphere);
  clearAccelerations(state.forces);
  state.geometry = AuxiliaryGeometry{};
  showCursor(context.console.screen, false);
  context.plotLog.plotPointCount = 0;

  const double t = set.epochTime;
  state.osculating = context.osculating;
  if (elementsToState(state.osculating, run.constants, state.initialState) !=
          ElementsResult::closedOrbit ||
      !run.toElements(t, state.initialState, state.osculating)) {
    result.end = RunEnd::failed;
    result.message = state.failure.empty() ? "The initial orbit is not a closed orbit." : state.failure;
    return result;
  }

  if (set.siteNeeded) siteGeometry(t, state.initialState, run.models.earth, run.site, state.geometry.site);
  if (set.sensorNeeded) {
    state.sensorEventValue =
        sunMoonGeometry(t, state.initialState, set.eventCode, run.models.earth, state.geometry.sunMoon);
  }
  if (set.shadowNeeded) {
    state.shadowEventValue =
        shadowGeometry(t, state.initialState, state.osculating, set.eventCode, run.models.earth, state.geometry.shadow);
  }

  if (!run.updateMean(t)) {
    result.end = RunEnd::failed;
    result.message = state.failure;
    return result;
  }
  {
    const double pause = set.summaryPauseSeconds;
    set.summaryPauseSeconds = initialSummaryPause;
    run.showSummaryPage(t);
    set.summaryPauseSeconds = pause;
  }
  if (set.plotsEnabled) run.recordPoint(t, state.initialState);
  state.workingState = state.initialState;
  state.printTime = t;
  runBanner(context.console);

  // The last moment at which a stop leaves every table as it was.
  if (options.stopRequested && options.stopRequested()) {
    context.abortRequested = true;
    result.end = RunEnd::notStarted;
    return result;
  }
  std::vector<int> opened;  // the numbers of the tables of this run
  if (set.anyOutputFile) {
    static const std::vector<FileRead> nothingRead;
    const std::vector<FileRead>& filesRead = context.filesRead ? *context.filesRead : nothingRead;
    if (auto error = openOutputFiles(state.tables, set, t, state.osculating, state.mean, state.geometry, filesRead)) {
      result.end = RunEnd::failed;
      result.message = error->message;
      return result;
    }
    for (int k = 1; k <= outputFileCount; ++k) {
      if (state.tables.files[static_cast<std::size_t>(k - 1)]) opened.push_back(k);
    }
  }
  run.auxiliaryUpdate(t, state.initialState);

  if (set.eventMode) {
    eventMode(run, result);
  } else {
    fixedStepMode(run, result);
  }

  // End of the run.
  if (context.abortRequested) result.end = RunEnd::aborted;
  if (set.plotsEnabled && !context.abortRequested && !run.failed()) {
    if (options.drawRunPlot) options.drawRunPlot(context.plotLog);
  }
  if (auto error = closeOutputFiles(state.tables); error && !run.failed()) {
    state.failure = error->message;
    state.failedFile = error->fileNumber;
  }
  for (int k : opened) {
    if (k != state.failedFile) result.filesWritten.push_back(set.outputFiles[static_cast<std::size_t>(k - 1)].fileName);
  }
  if (run.failed()) {
    result.end = RunEnd::failed;
    result.message = state.failure;
  }
  result.derivativeEvaluations = state.derivativeEvaluations;
  context.osculating = state.osculating;
  context.mean = state.mean;
  return result;
}

void runPropagation(ProgramContext& context) {
  RunContext run = runContextOf(context);
  const RunResult result = runPropagation(run);
  if (result.end == RunEnd::failed) showRunFailure(context.console, result.message);
}

void showRunFailure(Console& console, const std::string& message) {
  constexpr std::size_t width = 70;  // inside the frame, with a margin
  constexpr int firstRow = 10, lastRow = 22;
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string::npos) end = message.size();
    const std::string word = message.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);

  resetTextScreen(console);
  showCursor(console.screen, false);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
  centreLine(console, "The run has ended:", 8);
  int row = firstRow;
  for (const std::string& text : lines) {
    if (row > lastRow) break;
    centreLine(console, text, row++);
  }
  centreLine(console, " < press any key to continue > ", 25);
  waitAnyKey(console);
}

}  // namespace tavo
