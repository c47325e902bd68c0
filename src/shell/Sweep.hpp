// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// `tavo sweep TEMPLATE.IN PARAMS.csv`: one mission file per row of a CSV
// table, the template with the fields named in the table's header replaced,
// ready for `tavo run -j N`, GNU parallel or a Slurm job array.
//
// The header names mission fields (the catalogue of input/MissionFields.hpp,
// matched regardless of case) and optionally "mission", the name of the file
// each row writes (".IN" is added to a name that does not end in it); without
// it row r of n writes TEMPLATE_r.IN, r with as many digits as n. A mission
// name holds letters, digits and . _ - + @ % only and does not start with -,
// so that the printed list is safe on a command line. An empty cell keeps the
// template's value. Every output table of a row is renamed after its mission
// (MISSION_TABLE.OUT from the template's TABLE.OUT; the null device stays)
// unless the table gives the row's names in outputFile<k>Name columns; then
// names that two rows share, or that name a file the sweep or the runs read,
// are refused. Files are compared as files on disk (device and inode, letter
// case as DOS does).
//
// Every mission is made and read back with the mission reader, then written
// into a temporary of its own beside it; only when every row is good are the
// temporaries renamed onto the missions' names, so that a refusal, a failure
// or a stopping signal leaves the folder as it was. The rows are streamed:
// the sweep holds one mission at a time and the names of the others. An
// existing file is replaced only with --force and only when it is a mission
// (the reader reads it); the template and the table are never overwritten.
// stdout gets the name of every mission written, one a line, in the order of
// the rows.

#include <iosfwd>
#include <string>
#include <vector>

namespace tavo {

struct SweepRequest {
  std::string templateName;
  std::string tableName;  // the CSV file
  bool force = false;     // replace existing mission files
  bool listFields = false;
};

// Parses the arguments after "sweep": TEMPLATE.IN PARAMS.csv, --force,
// --fields ("--" ends the options). False with a one-line message in error.
bool parseSweepArguments(const std::vector<std::string>& arguments, SweepRequest& request,
                         std::string& error);

// Exit statuses of a sweep.
constexpr int sweepSucceeded = 0;
constexpr int sweepInputRefused = 1;  // the template, the table or a row's mission cannot be read, or a mission written
constexpr int sweepUsageError = 2;    // bad arguments, names that collide, or files that exist
constexpr int sweepListLost = 3;       // every mission written, but stdout could not take their names
constexpr int sweepInterrupted = 130;  // SIGINT, SIGTERM or SIGHUP: nothing was written

// Writes the missions (names on out, one a line) or says on err, in one line
// naming the file and the line, why none was written.
int runSweep(const SweepRequest& request, std::ostream& out, std::ostream& err);

// The names a CSV header may give, one a line with the template line and the
// meaning: "mission", then the catalogue of the mission's fields.
void listSweepFields(std::ostream& out);

// The whole command: the arguments after "sweep"; returns the exit status.
int runSweepCommand(const std::vector<std::string>& arguments);

// The lines of the help text for the sweep command.
extern const char* const sweepUsageText;

}  // namespace tavo
