// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <csignal>
#include <iostream>

#include "input/MissionFields.hpp"
#include "shell/BatchSignals.hpp"
#include "shell/Sweep.hpp"

namespace tavo {

// Takes the sweep command from its arguments to an exit status. A leading request for help is
// answered at once; otherwise the arguments are parsed into a request, signal handling is put in
// place and the request goes to runSweep with the standard streams. Arguments that do not parse
// end with the usage status before any signal handling changes.
const char* const sweepUsageText =
    "  tavo sweep [--force] TEMPLATE.IN PARAMS.csv\n"
    "      Writes one mission file per row of PARAMS.csv into the current folder:\n"
    "      the template with the fields named in the CSV header replaced (an\n"
    "      empty cell keeps the template's value). A column \"mission\" names each\n"
    "      row's file (letters, digits and . _ - + @ %, not starting with -; .IN\n"
    "      added), else row r is TEMPLATE_r.IN. Output tables are renamed after\n"
    "      their mission (MISSION_LEO1.OUT for the template's LEO1.OUT) unless\n"
    "      outputFile1Name .. outputFile6Name columns name them. Every mission is\n"
    "      checked with the mission reader before any is written; existing\n"
    "      mission files are replaced only with --force. Prints the names\n"
    "      written, one a line. tavo sweep --fields lists the field names.\n"
    "      Exit status 0 written, 1 the template, the table or a row refused,\n"
    "      2 bad arguments, names that collide or files that exist, 3 the list\n"
    "      could not be written, 130 stopped.\n";

void listSweepFields(std::ostream& out) {
  out << "mission                 file name of the row's mission (.IN added)\n";
  for (const MissionField& f : missionFields) {
    std::string name(f.name);
    // A name of 24 or more characters still gets one blank, so that it does not run into the line
    // number.
    name.resize(std::max<std::size_t>(name.size() + 1, 24), ' ');
    // The second blank makes up for a missing digit: after 99 and after 100 the meaning starts in
    // the same column.
    out << name << "line " << f.line << (f.line < 100 ? "  " : " ") << f.meaning << '\n';
  }
}

// Options and names may be mixed until "--"; after it even "--force" counts as a name, and a lone
// "-" is a name anywhere.
bool parseSweepArguments(const std::vector<std::string>& arguments, SweepRequest& request, std::string& error) {
  std::vector<std::string> names;
  bool options = true;
  for (const std::string& a : arguments) {
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--force") {
      request.force = true;
    } else if (options && a == "--fields") {
      request.listFields = true;
    } else if (options && a.size() > 1 && a[0] == '-') {
      error = "tavo sweep: unknown option '" + a + "' (try tavo --help)";
      return false;
    } else {
      names.push_back(a);
    }
  }
  // --fields needs no files, but given with names it still needs exactly two: a single name is
  // refused below.
  if (request.listFields && names.empty()) return true;
  if (names.size() != 2) {
    error = "tavo sweep: expected a template mission and a CSV table: tavo sweep [--force] TEMPLATE.IN PARAMS.csv";
    return false;
  }
  request.templateName = names[0];
  request.tableName = names[1];
  return true;
}

int runSweepCommand(const std::vector<std::string>& arguments) {
  // Help is recognised only as the first argument; after another option or name the parser refuses
  // it as unknown.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << sweepUsageText;
    return 0;
  }
  SweepRequest request;
  std::string error;
  if (!parseSweepArguments(arguments, request, error)) {
    std::cerr << error << '\n';
    return sweepUsageError;
  }
  // SIGINT, SIGTERM and SIGHUP stop the sweep as they stop a batch: at the
  // next row, with the temporaries removed.
  const BatchSignals signals;
  // A file size limit (ulimit -f) makes a write fail, said as a failure,
  // instead of ending the sweep with its temporaries left behind.
  const auto previousFileSizeAction = std::signal(SIGXFSZ, SIG_IGN);
  const int status = runSweep(request, std::cout, std::cerr);
  // The earlier action is put back, so that SIGXFSZ is ignored no longer than runSweep takes.
  std::signal(SIGXFSZ, previousFileSizeAction);
  return status;
}

}  // namespace tavo
