#pragma once
// One run of a mission: the initial state and summary, the output files,
// fixed-step or event-search stepping with the status display, Esc, and the
// end of the run.
//
// The same driver serves the interactive program and batch mode: the
// console it is given may be a terminal or headless, and RunOptions says
// whether the summary pages are shown. The output files are the same either
// way. Times are SimTime seconds (since 0 h UT of the epoch date).

#include <functional>
#include <string>
#include <vector>

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"
#include "dynamics/Integrator.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"
#include "platform/Console.hpp"
#include "reports/AuxiliaryGeometry.hpp"
#include "reports/OutputTables.hpp"
#include "reports/PlotLog.hpp"
#include "reports/SummaryScreen.hpp"
#include "shell/ProgramContext.hpp"
#include "shell/StatusDisplay.hpp"

namespace tavo {

// What a run reads and writes that outlives it (parts of the program
// context), by reference.
struct RunContext {
  Console& console;
  RunSettings& settings;  // summaryPauseSeconds may become 1e10 at the last print time
  const GravityTables& gravity;
  // In: the initial orbit in fields 1..6 (osculating). Out: the elements of
  // the last output point, osculating and (for a mean run) mean.
  OrbitalElements& osculating;
  OrbitalElements& mean;
  bool& abortRequested;  // set by Esc during the run; cleared by the menu loop
  PlotLog& plotLog;      // refilled from point 1 by every run with plots
  SummaryMemory& summaryMemory;  // the periods of the last closed orbit summarised
  const AtmosphereTable* atmosphere = nullptr;
  // The files the run (or its batch) reads: no table is written into them.
  const std::vector<FileRead>* filesRead = nullptr;
};

// The run's view of the program context: its records, the start-up atmosphere table.
inline RunContext runContextOf(ProgramContext& context) {
  return RunContext{context.console,    context.settings,       context.gravity,
                    context.osculatingElements, context.meanElements, context.abortRequested,
                    context.plotLog,    context.summaryMemory,  &context.atmosphere,
                    &context.filesRead};
}

struct RunOptions {
  // The summary pages (initial, at output points, at the last print time).
  // Batch runs leave them out: they show and pause, and change no file.
  bool showSummaries = true;
  // Told after every accepted integration step, with the time reached (s).
  std::function<void(double t)> stepAccepted;
  // Asked once per attempted step besides the Esc key: true stops the run as
  // Esc does (a signal in batch mode). Asked also just before the tables are
  // opened: a stop that comes before then leaves them as they were.
  std::function<bool()> stopRequested;
  // Told at every output point (after its rows are written), with the time
  // (s) and the state there.
  std::function<void(double t, const StateVector& x)> outputPoint;
  // Draws the plot of the log: at the end of a run with plots (not after Esc)
  // and at once when the log fills up. Empty: no plot is drawn.
  std::function<void(const PlotLog&)> drawRunPlot;
};

enum class RunEnd {
  finalTime,      // the run reached finalTime
  aborted,        // Esc (or a stop request); no end-of-run plot
  notStarted,     // a stop request came before the tables were opened: no file was touched
  reachedGround,  // fixed-step mode: the geodetic altitude fell to 0 or below
  failed,         // an output file, the integrator or the orbit failed; see message
};

struct RunResult {
  RunEnd end = RunEnd::finalTime;
  std::string message;                    // failed: one sentence naming the cause
  // The output files written, in the order 1..6; a file whose write failed
  // is not among them (the others hold whole rows up to the failure).
  std::vector<std::string> filesWritten;
  long reportedEvents = 0;                // event mode: rows written
  long long derivativeEvaluations = 0;    // of every integration of the run, refinements included
};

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
  double stepSize = 0.0;             // s, the integrator's current step (status display)
  long long derivativeEvaluations = 0;  // summed over every integrate call of the run
  ForceModel forces;                 // accumulators cleared at the run start
  OutputTables tables;
  // The first failure of the run (output file, integrator, orbit); empty: none.
  std::string failure;
  int failedFile = 0;  // 1..6: the table whose write failed; 0: none
  // An accepted step reached a date outside the calendar's years: the
  // integration stops and the run ends (failure says where).
  bool pastCalendar = false;
};

// Carries out one run with the current settings and initial orbit and closes
// the output files at the end, also after Esc or a failure (the rows written
// stay complete).
RunResult runPropagation(RunContext& context, const RunOptions& options = {});

// The event function of settings.eventCode at time t: integrates a copy of
// state.stateAtIntervalEnd from state.intervalEndTime to t, converts it to
// scratch elements and evaluates the geometry of the code there (updating
// state.geometry); leaves the state at t in state.stateAtEvent. A code outside
// 1..15 returns state.g. When Esc stops the integration short of t, the value
// is that of the time reached (the refinement goes on with it and the run
// ends after the event).
double eventFunctionAt(RunContext& context, RunState& state, const RunOptions& options, double t);

// Menu action 4's run on the program's records, with the terminal's console.
// A run that fails (an output file, the integrator, the orbit) says why on a
// framed screen and waits for a key before the menu comes back.
void runPropagation(ProgramContext& context);

// The frame of a failed run: "The run has ended:" and the message wrapped
// at blanks and centred from row 10; waits for a key.
void showRunFailure(Console& console, const std::string& message);

}  // namespace tavo
