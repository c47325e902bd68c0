// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// `tavo check [OPTIONS] FILE.IN ...`: every mission read as `tavo run`
// would read it (the reader, the set-up with its gravity file and
// ATMOS76.DAT, the model set, the plan of the files it writes), and nothing
// run. For a mission the run takes, stdout gets its report (MissionCheck.hpp);
// for one it refuses, stderr gets the refusal as tavo run says it, naming the
// file and the line. The options are those of tavo run, so that "check" can
// stand in for "run" on any command line.

#include <iosfwd>
#include <string>
#include <vector>

#include "shell/BatchArguments.hpp"

namespace tavo {

// Checks the missions of request: the exit statuses of tavo run (0 every
// mission would run, 1 a mission cannot be read, 2 output files that
// collide, 3 stdout could not be written). modelsEnvironment is the value
// of TAVO_MODELS, for the report's words on where the model set comes from.
int runCheck(const BatchRequest& request, const char* modelsEnvironment, std::ostream& out, std::ostream& err);

// The whole command, with the arguments after "check".
int runCheckCommand(const std::vector<std::string>& arguments);

extern const char* const checkUsageText;

}  // namespace tavo
