// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The arguments of `tavo run`: the options, read from one table
// (batchOptions in BatchArguments.cpp: a name, its form and what it sets),
// and the mission files.

#include <optional>
#include <string>
#include <vector>

#include "frames/FrameRotations.hpp"
#include "mission/ModelSet.hpp"
#include "platform/Console.hpp"

namespace tavo {

// The exports besides the tables, each named after the mission unless the
// option names the file (one mission only).
struct ExportRequest {
  bool oem = false;
  std::optional<std::string> oemFile;         // --oem=FILE
  std::optional<ExchangeFrame> oemFrame;      // --oem-frame=GCRF|EME2000|TOD; none: GCRF
  std::optional<double> oemStep;              // --oem-step=SECONDS; none: the output points
  std::optional<std::string> objectId;        // --object-id=ID; none: the object name
  bool events = false;
  std::optional<std::string> eventsFile;  // --events=FILE
  bool record = false;
};

struct BatchRequest {
  std::vector<std::string> missions;  // mission file names, in the order given
  int jobs = 0;                       // missions run at the same time; 0: number of cores
  bool progress = false;              // a progress bar on the error stream
  double progressIntervalSeconds = 0.25;  // between two redraws of the bar
  // The end-of-run plots (and the plots of a full plot log) of missions with
  // plots, as PNG files and picture pairs beside the tables; --no-plots
  // turns them off.
  bool writePlots = true;
  DisplayAdapter adapter = DisplayAdapter::vgaColour;  // the graphics mode of the plots
  std::optional<std::string> adapterName;              // --adapter=NAME as given
  ExportRequest exports;  // --oem, --events, --record
  // --initial-state=FILE.oem: every mission starts from the state this
  // ephemeris gives at its epoch instead of its initial elements.
  std::optional<std::string> initialState;
  std::optional<std::string> modelsName;            // --models=NAME as given
  std::optional<std::string> earthOrientationFile;  // --eop=FILE as given
  ModelChoice models;  // the model set of every mission, from the two (classic unless asked)
};

// Parses the arguments after "run": "-j N", "-jN", "--jobs N" or
// "--jobs=N", "--no-plots", "--adapter=NAME" (kept as given in
// adapterName), "--models=NAME" and "--eop=FILE" (kept as given), the
// export options (--oem[=FILE], --oem-frame=FRAME, --oem-step=SECONDS,
// --object-id=ID, --events[=FILE], --record), --initial-state=FILE.oem and
// mission names ("--" ends the options). False with a one-line message in
// error for an unknown option, a bad value, no mission, a mission name with
// a control character (it would go into the lines of the report and the
// ephemeris header), a named export file for several missions, or an option
// of the ephemeris without --oem.
bool parseBatchArguments(const std::vector<std::string>& arguments, BatchRequest& request,
                         std::string& error);

// Exit statuses of a batch.
constexpr int batchSucceeded = 0;
constexpr int batchRunFailed = 1;     // a mission could not be read or its run failed
constexpr int batchUsageError = 2;    // bad arguments, or output files that collide with each other
                                      // or with a file the batch reads
constexpr int batchReportLost = 3;    // every mission ran, but stdout could not be written
constexpr int batchInterrupted = 130; // SIGINT, SIGTERM or SIGHUP: runs stopped, files closed

// The lines of the help text for the batch command.
extern const char* const batchUsageText;

}  // namespace tavo
