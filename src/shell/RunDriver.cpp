// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/RunDriver.hpp"

#include "console/KeyInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "mission/MissionSetup.hpp"
#include "propagation/ObserverFanOut.hpp"
#include "reports/RunTables.hpp"
#include "shell/RunPlotWiring.hpp"

namespace tavo {

namespace {

// s: the summary pause that makes a page wait for the user.
constexpr double initialSummaryPause = 1000000.0;
constexpr double finalSummaryPause = 1e10;

// Esc, and the caller's stop request (a signal in batch mode), end the run.
class EscStop : public StopSource {
 public:
  EscStop(Console& console, const RunOptions& options, bool& abortRequested)
      : console_(console), options_(options), abortRequested_(abortRequested) {}

  bool stopNow() override {
    // One key per attempted step leaves the keyboard buffer; only Esc
    // counts (code -27 is Alt+], not Esc).
    if (auto key = pollKey(console_); key && key->code == keyEsc) return stopped();
    return stopBeforeOutputs();
  }
  bool stopBeforeOutputs() override { return options_.stopRequested && options_.stopRequested() && stopped(); }

 private:
  bool stopped() {
    abortRequested_ = true;
    return true;
  }
  Console& console_;
  const RunOptions& options_;
  bool& abortRequested_;
};

// The program's observers of a run, in the order that each point needs them:
// the tables, the summary page, the plot log, the caller's hooks; at the end
// the end-of-run plot before the tables are closed.
class ProgramRunObservers : public RunObserver {
 public:
  ProgramRunObservers(RunContext& context, const RunModels& models, const RunOptions& options)
      : context_(context),
        settings_(context.settings),
        models_(models),
        tablePlan_(tablePlanOf(context.settings)),
        tables_(tablePlan_, models),
        plotPlan_(plotPlanOf(context.settings)),
        options_(options),
        monthNames_(standardMonthNames()),
        summaryPause_(context.settings.summaryPauseSeconds) {}

  void runStarting() override {
    showCursor(context_.console.screen, false);
    if (context_.plotLog) context_.plotLog->plotPointCount = 0;
  }

  void initialPoint(const RunPoint& epoch) override {
    showSummaryPage(epoch, initialSummaryPause);
    if (plotting()) recordPlotPoint(epoch);
    runBanner(context_.console);
  }

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override {
    static const std::vector<FileRead> nothingRead;
    // Rows held and written a buffer at a time; before the run waits for the
    // user they are written, so that what the user looks at is there.
    return tables_.open(epoch, context_.filesRead ? *context_.filesRead : nothingRead, options_.holdTableRows);
  }

  void stepAccepted(double t, double h) override {
    stepped_ = true;
    if (options_.showStatus) statusDisplay(context_.console.screen, t, h, models_.output, monthNames_);
    if (options_.stepAccepted) options_.stepAccepted(t);
  }

  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override {
    if (auto error = tables_.write(point)) return error;
    // The last print time's page waits for the user (a pause of 1e10 s), for
    // this run only.
    if (lastPrintTime && settings_.summaryEnabled) summaryPause_ = finalSummaryPause;
    if (settings_.summaryEnabled && summaryPause_ > 0.0 && options_.showSummaries) {
      if (auto error = tables_.writeHeld()) return error;
      showSummaryPage(point, summaryPause_);
      runBanner(context_.console);
    }
    if (plotting()) {
      if (context_.plotLog->plotPointCount + 1 >= plotLogCapacity) {
        if (auto error = tables_.writeHeld()) return error;  // the full log is plotted at this point
      }
      recordPlotPoint(point);
    }
    if (options_.outputPoint) options_.outputPoint(point.t, point.state);
    return std::nullopt;
  }

  void runEnded(RunEnd end, const std::string& message) override {
    // The held rows before the end-of-run plot waits for the user.
    tables_.endHeld();
    // The end-of-run plot at every end but Esc, also of a run that failed on
    // its way (its points up to there are the plot), not of one refused
    // before its first step.
    if (plotting() && stepped_ && end != RunEnd::aborted && end != RunEnd::notStarted) {
      if (options_.drawRunPlot) options_.drawRunPlot(*context_.plotLog);
    }
    tables_.close(end);
  }

  // The tables written in the order 1..6, without one whose write failed.
  std::vector<std::string> filesWritten() const { return tables_.written(); }
  const std::string& closeFailure() const { return tables_.closeFailure(); }

 private:
  bool plotting() const { return settings_.plotsEnabled && context_.plotLog; }

  void showSummaryPage(const RunPoint& point, double pause) {
    if (!options_.showSummaries || !context_.summaryMemory) return;
    showSummary(context_.console, models_.output, models_.forces.earth, point.t, point.elements, *context_.summaryMemory,
                pause);
  }

  void recordPlotPoint(const RunPoint& point) {
    tavo::recordPlotPoint(*context_.plotLog, plotPlan_.quantity, models_.output, point.t, point.state, point.elements,
                          point.geometry, point.forces, [this](const PlotLog& log) {
                            // The full log is plotted at once; then the run screen comes back.
                            if (options_.drawRunPlot) options_.drawRunPlot(log);
                            showCursor(context_.console.screen, false);
                            runBanner(context_.console);
                          });
  }

  RunContext& context_;
  const RunSettings& settings_;
  const RunModels& models_;  // built from settings_ for this run
  const TablePlan tablePlan_;
  RunTables tables_;
  const PlotPlan plotPlan_;
  const RunOptions& options_;
  const MonthNameTable& monthNames_;
  double summaryPause_;  // s, the mission's pause until the last print time
  bool stepped_ = false;  // the run took an integration step
};

}  // namespace

RunResult runPropagation(RunContext& context, const RunOptions& options) {
  const RunModels models = runModelsOf(context.settings, context.gravity.j2, context.models ? *context.models : ModelChoice{});
  ProgramRunObservers program(context, models, options);
  ObserverFanOut observers(program, options.observers);
  EscStop stop(context.console, options, context.abortRequested);
  const PropagationResult propagation =
      propagate(models, context.gravity.tables, context.atmosphere, context.osculating, observers, stop);

  RunResult result;
  result.end = propagation.end;
  result.message = propagation.message;
  if (!program.closeFailure().empty()) {
    result.end = RunEnd::failed;
    result.message = program.closeFailure();
  }
  result.filesWritten = program.filesWritten();
  result.reportedEvents = propagation.reportedEvents;
  result.derivativeEvaluations = propagation.derivativeEvaluations;
  result.acceptedSteps = propagation.acceptedSteps;
  result.rejectedSteps = propagation.rejectedSteps;
  if (propagation.started) {
    context.osculating = propagation.osculating;
    context.mean = propagation.mean;
  }
  return result;
}

void runPropagation(ProgramContext& context) {
  RunContext run = runContextOf(context);
  RunOptions options;
  options.drawRunPlot = interactiveRunPlot(context);
  const RunResult result = runPropagation(run, options);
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
