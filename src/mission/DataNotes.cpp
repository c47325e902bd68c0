// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "mission/DataNotes.hpp"

#include <algorithm>

#include "dosfiles/DataPath.hpp"
#include "input/InputError.hpp"

namespace tavo {

// Decides which data-dependent forces a run applies, from its settings and from what could be
// read, and words a note for what is dropped. missingDataNotes asks dragApplied about the density
// table, so the note and the answer agree, while an unknown atmosphere model is left to
// unknownAtmosphereNote. The functions keep nothing between calls.
bool geopotentialApplied(const RunSettings& settings, bool gravityFileRead) {
  return gravityFileRead && settings.gravityMaxDegree >= 2;
}

bool dragApplied(const RunSettings& settings, const AtmosphereTable& atmosphere) {
  if (!settings.dragEnabled) return false;
  switch (settings.atmosphereModel) {
    case AtmosphereModel::us1976:
      // One nonzero entry is enough to count the table as there; an empty table or one of zeros
      // gives false.
      return std::any_of(atmosphere.entries.begin(), atmosphere.entries.end(), [](float d) { return d != 0.0f; });
    case AtmosphereModel::jacchia1970:
      return true;  // needs no table
  }
  return false;  // neither model: the force models apply no drag
}

std::optional<std::string> unknownAtmosphereNote(const RunSettings& settings) {
  if (!settings.dragEnabled || settings.atmosphereModel == AtmosphereModel::us1976 ||
      settings.atmosphereModel == AtmosphereModel::jacchia1970)
    return std::nullopt;
  return "atmosphere model " + std::to_string(atmosphereModelNumber(settings.atmosphereModel)) +
         " is neither 1 (U.S. 1976) nor 2 (Jacchia 1970): no drag";
}

std::vector<std::string> missingDataNotes(const RunSettings& settings, bool gravityFileRead, bool fieldKept,
                                          const AtmosphereTable& atmosphere) {
  std::vector<std::string> notes;
  // Mean elements use the field even when the force model does not: with degree 0 and mean output
  // a missing file is still noted, although geopotentialApplied is false either way.
  const bool fieldUsed = settings.gravityMaxDegree >= 2 || settings.initialElementsKind == ElementsKind::mean ||
                         settings.outputElementsKind == ElementsKind::mean;
  if (!gravityFileRead && fieldUsed) {
    notes.push_back("gravity file " + shownFileName(settings.gravityFileName, 40) + " not found: " +
                    (fieldKept ? "the last mission's field is used" : "no field beyond the central attraction"));
  }
  // The model is tested here as well because dragApplied is also false for an unknown model, which
  // no table would help.
  if (settings.dragEnabled && settings.atmosphereModel == AtmosphereModel::us1976 && !dragApplied(settings, atmosphere)) {
    notes.push_back(std::string("no ") + atmosphereTableFileName + " table: no drag (the U.S. 1976 atmosphere needs it)");
  }
  return notes;
}

}  // namespace tavo
