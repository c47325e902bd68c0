// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// `tavo new NAME.IN [OPTIONS]`: a complete, commented mission made from a
// few options (the orbit by altitude and inclination or by its elements, a
// sun-synchronous inclination, the epoch, the run's length and print step,
// the forces, the tables, an event search, the ground site, a plot), read
// back by the mission reader and the set-up before it is written, and
// written whole (a temporary beside it, renamed when complete). An existing
// file is replaced only with --force and only when it is a mission the
// reader takes; a name that is a symbolic link is refused, so that the write
// never lands in another file.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

struct NewMissionRequest {
  std::string name;  // as given; ".IN" is added unless it ends in it
  bool force = false;
  std::vector<std::string> arguments;  // as given, for the mission's header
  std::optional<double> altitude;      // km above the equatorial radius: a circular orbit
  std::optional<double> inclination;   // degrees
  bool sunSynchronous = false;
  std::optional<std::vector<double>> elements;  // a km, e, i, w, raan, nu degrees
  bool osculating = false;             // the elements are osculating (else mean)
  std::optional<std::string> epoch;    // YYYY-MM-DD[THH:MM[:SS]]
  std::optional<std::string> days, step, threshold, searchStep;  // numbers as given
  std::optional<int> event, every, degree, plot;
  std::optional<std::vector<std::string>> forces;  // drag, srp, sun, moon; empty: none
  std::optional<std::vector<double>> site;         // latitude, longitude degrees [, altitude m]
  std::optional<std::vector<int>> tables;          // 1..6; empty: none
};

// Parses the arguments after "new". False with a one-line message in error.
bool parseNewArguments(const std::vector<std::string>& arguments, NewMissionRequest& request, std::string& error);

struct NewMission {
  std::string name;   // the file's name, ".IN" added
  std::string bytes;  // its text
  std::vector<std::string> warnings;  // what tavo check would warn of
  std::string error;  // a one-line message when status is not 0
  int status = 0;     // 0 made; 1 the reader, the set-up or the orbit asked for refuses it; 2 bad options
};

// The mission of request, read back as a run reads it (the reader from
// memory, the gravity file, the initial orbit).
NewMission makeNewMission(const NewMissionRequest& request);

// Writes the mission: "wrote NAME.IN" on out, warnings and refusals on err.
// Exit status 0 written, 1 the mission refused or not written, 2 bad
// arguments or a file that is there (without --force) or is no mission.
int runNew(const NewMissionRequest& request, std::ostream& out, std::ostream& err);

int runNewCommand(const std::vector<std::string>& arguments);

extern const char* const newUsageText;

}  // namespace tavo
