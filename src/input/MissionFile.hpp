// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a mission file: the fixed 218-line template, the values it holds
// and the run times derived from them.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dosfiles/DataPath.hpp"
#include "dosfiles/DosText.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/InputError.hpp"
#include "input/RunSettings.hpp"

namespace tavo {

// Characters of one line at most: far above any line of the template (file
// names included), so that reading never holds more than this of a line
// however the file was made.
constexpr std::size_t maxMissionLineLength = std::size_t{1} << 16;

// A mission is DOS text: lines end at a LF (a CR before it dropped), a 0x1A
// ends the file, a line is kept to maxMissionLineLength characters.
constexpr DosTextOptions missionTextOptions{.endOfFileMark = true, .maxLineLength = maxMissionLineLength};

struct MissionReadOptions {
  // The folder that relative names (the mission file's own and the gravity
  // file's) are taken from; empty: the current directory, as DOS did.
  std::filesystem::path currentFolder;
  // Its folders are searched, in order, for a gravity file with a relative
  // name that the current folder does not hold (the installed data folder).
  DataPath dataPath;
  // Reads the gravity file that was found, as readGravityFile does (which is
  // used when this is empty); a batch hands every mission one reading of it.
  std::function<std::optional<InputError>(const std::filesystem::path& path, const std::string& shownName,
                                          GravityTables& tables)>
      readGravity = {};
};

struct MissionReadResult {
  std::optional<InputError> error;  // set: nothing was changed
  // The epoch lies in 1582 October 5..14, days the Gregorian reform dropped;
  // the reading went on with the Julian-calendar date. The menu says "This
  // date does not exist!!" before the run. Also set with an error found after
  // the date was converted (in the gravity file or the initial orbit).
  bool dateDoesNotExist = false;
  // The summary pause of the file (line 154), s, once its values are read,
  // also when it is refused later: the date warning waits this long.
  double summaryPauseSeconds = 0.0;
  // The gravity coefficient file that the set-up read; empty when none was
  // found (then the tables and j2 kept their values, without a message).
  std::optional<std::filesystem::path> gravityFile;
  // The mission file that was read, as found on disk.
  std::optional<std::filesystem::path> missionFile;

  bool ok() const { return !error.has_value(); }
};

// Reads the mission file fileName (names are matched as DOS names, see
// dosfiles/DosFiles.hpp) into settings: the file's values, after checking
// them and the times derived from them (MissionTimes). settings is filled
// anew. The gravity file it names and the initial orbit are the
// set-up's (mission/MissionLoading.hpp, readMission); gravityFile stays empty.
//
// A file that cannot be read, ends before line 218 or holds a value line that
// is not what its line must hold is refused with an InputError naming the
// file, the line and what was expected; so is an initial orbit that is not
// closed (a <= 0, e outside [0, 1)). Values that would
// make a run loop for ever, divide by zero or index outside a table are
// refused the same way, at their line: a print step <= 0 in fixed-step mode,
// a search step <= 0 in event mode, mu <= 0, an inverse flattening of 0, a
// mass <= 0 with drag on, a plot quantity outside 1..28 with plots on, a
// negative largest degree or order, an output file that is on without a name,
// an integration tolerance the step control cannot meet (below the precision
// of a double, 2.220446e-16, or above 1; the message names the range from
// 2.3e-16 to 1, which is taken at both ends).
// A mission file that is not a regular file (a folder, a pipe, a
// device) is refused as such, and so are a line longer than 65536 characters
// (reading stops there), a carriage return inside a line (a file whose lines
// end in CR alone) and control characters in a file name.
// On any refusal settings is left untouched.
MissionReadResult readMissionFile(const std::string& fileName, RunSettings& settings,
                                  const MissionReadOptions& options = {});

// The same reading of a mission's text that is no file on disk (a mission
// being made, a sweep's row): fileName names it in the messages and in
// settings.inputFileName; missionFile stays empty.
MissionReadResult readMissionText(const std::string& fileName, std::string_view text, RunSettings& settings);

}  // namespace tavo
