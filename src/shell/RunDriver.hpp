// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// One run of a mission as the program runs it: the propagation (its own
// library, free of screens and keys) with the observers of the program wired
// to it: the output tables, the summary pages, the plot log and the
// end-of-run plot, the status display, and Esc as its stop source.
//
// The same driver serves the interactive program and batch mode: the
// console it is given may be a terminal or headless, and RunOptions says
// whether the summary pages are shown. The output files are the same either
// way. Times are SimTime seconds (since 0 h UT of the epoch date).

#include <functional>
#include <string>
#include <vector>

#include "astro/Vector3.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"
#include "platform/Console.hpp"
#include "propagation/Propagation.hpp"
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
  const RunSettings& settings;  // as read from the mission file; the run changes nothing in it
  const GravityField& gravity;  // the tables and j2 of the run
  // In: the initial orbit in fields 1..6 (osculating). Out: the elements of
  // the last output point, osculating and (for a mean run) mean.
  OrbitalElements& osculating;
  OrbitalElements& mean;
  bool& abortRequested;  // set by Esc during the run; cleared by the menu loop
  // Refilled from point 1 by every run with plots; none: no plot points are
  // kept (a batch run that writes no plots).
  PlotLog* plotLog = nullptr;
  // The periods of the last closed orbit summarised; none: no summary pages.
  SummaryMemory* summaryMemory = nullptr;
  const AtmosphereTable* atmosphere = nullptr;
  // The files the run (or its batch) reads: no table is written into them.
  const std::vector<FileRead>* filesRead = nullptr;
  // The model set of the run; null: the classic one.
  const ModelChoice* models = nullptr;
};

// The run's view of the program context: its records, the start-up atmosphere table.
inline RunContext runContextOf(ProgramContext& context) {
  return RunContext{context.console,    context.settings,       context.gravity,
                    context.osculatingElements, context.meanElements, context.abortRequested,
                    &context.plotLog,   &context.summaryMemory, &context.atmosphere,
                    &context.filesRead, &context.models};
}

struct RunOptions {
  // The summary pages (initial, at output points, at the last print time).
  // Batch runs leave them out: they show and pause, and change no file.
  bool showSummaries = true;
  // The four status lines of the run screen, rewritten after every accepted
  // step. Batch runs leave them out: nothing shows their screen.
  bool showStatus = true;
  // Told after every accepted integration step, with the time reached (s).
  std::function<void(double t)> stepAccepted;
  // Asked once per attempted step besides the Esc key: true stops the run as
  // Esc does (a signal in batch mode). Asked also just before the tables are
  // opened: a stop that comes before then leaves them as they were.
  std::function<bool()> stopRequested;
  // Told at every output point (after its rows are written), with the time
  // (s) and the state there.
  std::function<void(double t, const StateVector& x)> outputPoint;
  // Draws the plot of the log: at the end of a run with plots (not after Esc,
  // nor after a refusal before the first step; also after a failure) and at
  // once when the log fills up. Empty: no plot is drawn.
  std::function<void(const PlotLog&)> drawRunPlot;
  // Further observers of the run (exports), told after the program's own.
  std::vector<RunObserver*> observers;
  // The table rows held and written a buffer at a time (OutputTables); for a
  // run that every stop ends through its tables' closing, as a batch's
  // signals do. The interactive program, which Ctrl+C ends at once, writes
  // every row as it comes.
  bool holdTableRows = false;
};

struct RunResult {
  RunEnd end = RunEnd::finalTime;
  std::string message;                    // failed: one sentence naming the cause
  // The output files written, in the order 1..6; a file whose write failed
  // is not among them (the others hold whole rows up to the failure).
  std::vector<std::string> filesWritten;
  long reportedEvents = 0;                // event mode: rows written
  long long derivativeEvaluations = 0;    // of every integration of the run, refinements included
  long long acceptedSteps = 0, rejectedSteps = 0;  // the same
};

// Carries out one run with the current settings and initial orbit and closes
// the output files at the end, also after Esc or a failure (the rows written
// stay complete).
RunResult runPropagation(RunContext& context, const RunOptions& options = {});

// Menu action 4's run on the program's records, with the terminal's console.
// A run that fails (an output file, the integrator, the orbit) says why on a
// framed screen and waits for a key before the menu comes back.
void runPropagation(ProgramContext& context);

// The frame of a failed run: "The run has ended:" and the message wrapped
// at blanks and centred from row 10; waits for a key.
void showRunFailure(Console& console, const std::string& message);

}  // namespace tavo
