// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `tavo check` says about a mission that the run takes: every value
// with its meaning and unit and what the program makes of it, the quantities
// derived from them (the orbit's period, perigee and apogee, the rows and
// plot points of the run), and warnings for what the reader takes but a user
// most likely did not mean (a print step read as a report interval, a
// gravity file that is not found, a plot that will split, an orbit below
// 100 km, ...).

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "input/MissionFields.hpp"
#include "input/RunSettings.hpp"
#include "mission/ModelSet.hpp"
#include "orbit/OrbitalElements.hpp"
#include "shell/BatchOutputPlan.hpp"

namespace tavo {

struct MissionCheck {
  std::string name;     // as given
  MissionText text;     // the file's text, for the values as written
  RunSettings settings; // as the reader made them
  OrbitalElements osculating;  // fields 1..6: the initial orbit as the set-up made it
  double j2 = 0.0;             // of the field the set-up read
  std::optional<std::filesystem::path> gravityFile;     // read; none when no file was found
  std::optional<std::filesystem::path> atmosphereFile;  // ATMOS76.DAT as found; none when missing
  std::vector<std::string> dataNotes;  // what the run uses instead of a missing data file (as tavo run says it)
  ModelChoice models;
  std::string modelsSource;  // where the model set comes from: "the default", "--models=modern", "TAVO_MODELS=modern"
  long numberedPlots = 0;    // the plots of a full plot log the run may draw in its middle
  std::optional<std::string> initialState;  // --initial-state=FILE as given: the run starts from its state
};

// The warnings of the mission, one line each, without the mission's name.
std::vector<std::string> missionCheckWarnings(const MissionCheck& check);

// The files of the plan that the run could not create or write, as far as
// can be told without creating them: a kind that is no regular file, a folder
// that does not exist or cannot be written into, a name longer than its
// folder's file names may be. One line each ("Output file 1 "X.OUT" cannot be
// created: ..."); the last numbered plot's files stand for all of them.
std::vector<std::string> plannedFileFaults(const MissionPlan& plan);

// The report: a title line with the model set, a line per value, the
// derived quantities, then the warnings ("NAME: warning: ...").
void writeMissionCheck(const MissionCheck& check, std::ostream& out);

}  // namespace tavo
