// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// `tavo oem-state FILE.oem TIME`: the state an orbit ephemeris message gives
// at a time, interpolated with the file's own method and degree
// (OemReader.hpp), printed as one state line of the message: the epoch in
// the file's time system, then X Y Z X_DOT Y_DOT Z_DOT in km and km/s, 17
// significant digits, in the file's frame. TIME is an epoch of the file's
// time system in one of its forms (YYYY-MM-DDThh:mm:ss[.f], a Z allowed in
// UTC, or YYYY-DDDThh:mm:ss[.f]); a time outside the segment's useable span
// is still interpolated, and stderr says that the ends are less accurate.

#include <iosfwd>
#include <string>
#include <vector>

namespace tavo {

constexpr int oemStatePrinted = 0;
constexpr int oemStateRefused = 1;     // the file cannot be read, or no segment holds the time
constexpr int oemStateUsageError = 2;  // not FILE and TIME, or TIME is no epoch
constexpr int oemStateLost = 3;        // the state could not be written to stdout

// The arguments after "oem-state"; returns one of the statuses above.
int runOemState(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// The same on stdout and stderr.
int runOemStateCommand(const std::vector<std::string>& arguments);

extern const char* const oemStateUsageText;

}  // namespace tavo
