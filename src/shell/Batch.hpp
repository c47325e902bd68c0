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
// screen), or output files that collide with each other or with a file the
// batch reads (BatchOutputPlan), stop the batch before anything is written.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "shell/BatchArguments.hpp"
#include "shell/BatchMission.hpp"

namespace tavo {

// Runs the batch: one line "MISSION: wrote FILE" on out for every output file
// written (in the order of the missions, files 1..6, then the plot files in
// the order they were drawn: MISSION_1.PNG, .PIC, .PAR, ... for the plots of
// a full plot log, MISSION.PNG, .PIC, .PAR for the end-of-run plot, then the
// exports), one line "MISSION: message" on err for every failure (naming the
// file and the line where it lies in an input file). Returns one of the exit
// statuses of BatchArguments.hpp.
int runBatch(const BatchRequest& request, std::ostream& out, std::ostream& err);

// The files that the missions read, each once (as files on disk), which no
// file that the batch writes may be.
std::vector<FileRead> filesReadByBatch(const std::vector<std::unique_ptr<BatchMission>>& missions);

// The whole command: arguments after "run", a progress bar when stderr is a
// terminal, the signals of BatchSignals.hpp; returns the exit status.
int runBatchCommand(const std::vector<std::string>& arguments);

}  // namespace tavo
