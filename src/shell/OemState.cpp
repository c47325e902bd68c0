// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/OemState.hpp"

#include <iostream>

#include "exports/OemExport.hpp"
#include "exports/OemReader.hpp"

namespace tavo {

// Looks up one time in an orbit ephemeris file and prints the state there as a single line.
// runOemStateCommand answers a help request itself and otherwise passes its arguments to
// runOemState with the standard streams. That function reads the file, tries its segments in file
// order and returns at the first one that yields a line. The state goes to out, notes and refusals
// to err.
const char* const oemStateUsageText =
    "  tavo oem-state FILE.oem TIME\n"
    "      Prints the state the orbit ephemeris message FILE.oem gives at TIME,\n"
    "      interpolated with the file's own INTERPOLATION and degree, as a state\n"
    "      line of the message: TIME in the file's time system, then X Y Z\n"
    "      X_DOT Y_DOT Z_DOT (km, km/s) in its frame. TIME is written as the\n"
    "      file's epochs are, YYYY-MM-DDThh:mm:ss[.f] or YYYY-DDDThh:mm:ss[.f].\n"
    "      Exit status 0 printed, 1 the file refused or TIME outside its states,\n"
    "      2 bad arguments, 3 the state could not be written.\n";

int runOemState(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2) {
    err << "tavo oem-state: expected FILE.oem and TIME (try tavo oem-state --help)\n";
    return oemStateUsageError;
  }
  const std::string& name = arguments[0];
  const std::string& time = arguments[1];
  const OemReadResult read = readOemFile(name);
  if (!read.ephemeris) {
    err << "tavo oem-state: " << read.error->message() << '\n';
    return oemStateRefused;
  }
  // Tells the two failures after the loop apart: false means TIME could not be read in any
  // segment's time system (a usage error), true that it was read but no segment gave a line (a
  // refusal).
  bool parsed = false;
  for (const OemSegment& segment : read.ephemeris->segments) {
    const auto instant = oemInstant(time, segment.timeSystem);
    if (!instant) continue;
    parsed = true;
    // The lookup picks one segment from the whole ephemeris, and only that one may print.
    // Comparing addresses works because the loop variable refers to the element itself; with a
    // copy no segment would ever match.
    if (oemSegmentAt(*read.ephemeris, *instant) != &segment) continue;
    const auto epoch = oemEpochText(*instant, segment.timeSystem, 6);
    if (!epoch) continue;
    if (!oemUseableAt(segment, *instant)) {
      err << "tavo oem-state: " << time << " lies outside the useable span of the segment at line "
          << segment.metadataLine << " of " << name << ": the interpolation is less accurate there\n";
    }
    out << oemStateLine(*epoch, oemStateAt(segment, *instant)) << '\n';
    // Flushing first brings a buffered write error, such as a full disk, into the stream's state
    // before the status is chosen.
    out.flush();
    if (!out) {
      err << "tavo oem-state: the state could not be written to the standard output\n";
      return oemStateLost;
    }
    return oemStatePrinted;
  }
  if (!parsed) {
    err << "tavo oem-state: expected TIME as YYYY-MM-DDThh:mm:ss[.f] or YYYY-DDDThh:mm:ss[.f], a time that "
           "exists in the file's time system, found \"" << time << "\"\n";
    return oemStateUsageError;
  }
  err << "tavo oem-state: " << name << ": its states (" << oemSpansText(*read.ephemeris) << ") do not hold " << time
      << '\n';
  return oemStateRefused;
}

int runOemStateCommand(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << oemStateUsageText << std::flush;
    if (std::cout) return oemStatePrinted;
    std::cerr << "tavo oem-state: the help could not be written to the standard output\n";
    return oemStateLost;
  }
  return runOemState(arguments, std::cout, std::cerr);
}

}  // namespace tavo
