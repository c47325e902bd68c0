#pragma once
// Batch mode: `tavo run [-j N] FILE.IN [FILE.IN ...]` runs missions without
// screens or keys, with the run driver of the interactive program on a
// headless console, so that the output files are the same byte for byte.
// Summary pages are left out (they only show and pause).
//
// Relative names in a mission (gravity file, output tables) mean the current
// folder, as in the interactive program; a gravity or atmosphere file not
// found there is looked up in the installed data folder. Every mission is
// read before any runs: a mission that cannot be read (or a faulty
// ATMOS76.DAT, which the interactive program only notes on its title
// screen), two missions that would write the same output file, or a table
// that would overwrite a file of the batch, stop the batch before anything
// is written.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "mission/ModelSet.hpp"
#include "platform/Console.hpp"
#include "shell/BatchExports.hpp"

namespace tavo {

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
  ModelChoice models;     // the model set of every mission (classic unless asked)
  std::optional<std::string> modelsName;               // --models=NAME as given
  std::optional<std::string> earthOrientationFile;     // --eop=FILE as given
};

// Parses the arguments after "run": "-j N", "-jN" or "--jobs N",
// "--no-plots", "--adapter=NAME" (kept as given in adapterName),
// "--models=NAME" and "--eop=FILE" (kept as given), the export
// options (--oem[=FILE], --events[=FILE], --record) and mission
// names ("--" ends the options). False with a one-line message in error for
// an unknown option, a bad job count or no mission.
bool parseBatchArguments(const std::vector<std::string>& arguments, BatchRequest& request,
                         std::string& error);

// Exit statuses of a batch.
constexpr int batchSucceeded = 0;
constexpr int batchRunFailed = 1;     // a mission could not be read or its run failed
constexpr int batchUsageError = 2;    // bad arguments, missions that collide, or a table
                                      // that would overwrite a file the batch reads
constexpr int batchReportLost = 3;    // every mission ran, but stdout could not be written
constexpr int batchInterrupted = 130; // SIGINT, SIGTERM or SIGHUP: runs stopped, files closed

// Runs the batch: one line "MISSION: wrote FILE" on out for every output file
// written (in the order of the missions, files 1..6, then the plot files in
// the order they were drawn: MISSION_1.PNG, .PIC, .PAR, ... for the plots of
// a full plot log, MISSION.PNG, .PIC, .PAR for the end-of-run plot), one line
// "MISSION: message" on err for every failure (naming the file and the line where it
// lies in an input file). Returns one of the exit statuses above.
int runBatch(const BatchRequest& request, std::ostream& out, std::ostream& err);

// The whole command: arguments after "run", a progress bar when stderr is a
// terminal; returns the exit status. SIGINT, SIGTERM and SIGHUP stop the
// runs as Esc does (files closed with complete rows; a mission not yet
// started keeps its old tables); a second one ends the program at once.
// SIGPIPE is ignored: a closed stdout does not end the runs.
int runBatchCommand(const std::vector<std::string>& arguments);

// The lines of the help text for the batch command.
extern const char* const batchUsageText;

}  // namespace tavo
