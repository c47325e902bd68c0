// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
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
#include <optional>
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

// The request of the arguments after "run" (parseBatchArguments), with the
// display adapter and the model set chosen from the options and the
// environment; false with a one-line message in error.
bool batchRequestOf(const std::vector<std::string>& arguments, BatchRequest& request, std::string& error);

// The ephemeris of --initial-state, when the request names one: false with
// the reader's message in error when it cannot be read.
bool readInitialState(const BatchRequest& request, std::optional<OemEphemeris>& state, std::string& error);

// The whole command: arguments after "run", a progress bar when stderr is a
// terminal, the signals of BatchSignals.hpp; returns the exit status.
int runBatchCommand(const std::vector<std::string>& arguments);

}  // namespace tavo
