// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a run applies of what its mission asks for when a data file is
// missing, and the lines that say so: the gravity file (a field beyond the
// central attraction), ATMOS76.DAT (the U.S. 1976 drag), an atmosphere model
// that is neither. The batch's warnings and run record, the reading screen
// and a script's warnings take them from here.

#include <optional>
#include <string>
#include <vector>

#include "dynamics/AtmosphereTable.hpp"
#include "input/RunSettings.hpp"

namespace tavo {

// What a run uses instead of a data file that its mission needs and that
// is found neither in the current folder nor in the data folders, one line
// each: the gravity file (when the field is used: degree 2 or more, or mean
// elements), "gravity file NAME not found: no field beyond the central
// attraction", or "...: the last mission's field is used" when
// fieldKept (the interactive program keeps the last field read); ATMOS76.DAT
// for the U.S. 1976 drag model. As the DOS program does, the run goes on.
std::vector<std::string> missingDataNotes(const RunSettings& settings, bool gravityFileRead, bool fieldKept,
                                          const AtmosphereTable& atmosphere);

// Whether the run applies a field beyond the central attraction and drag,
// which a missing file takes away (and, for drag, an atmosphere model that
// is neither 1 nor 2).
bool geopotentialApplied(const RunSettings& settings, bool gravityFileRead);
bool dragApplied(const RunSettings& settings, const AtmosphereTable& atmosphere);

// With drag on and an atmosphere model that is neither 1 nor 2, the line that
// says the run has no drag: "atmosphere model 3 is neither 1 (U.S. 1976) nor
// 2 (Jacchia 1970): no drag". A batch says it; the interactive program, as
// the DOS one did, runs without a word.
std::optional<std::string> unknownAtmosphereNote(const RunSettings& settings);

}  // namespace tavo
