// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The model set of a run: the classic one (the program's own time, frame,
// series and step restart) or the modern one (TT, GCRF and the IAU
// 2006/2000A Earth orientation, ERFA's Sun and Moon, the step carried from
// one print time to the next), chosen per run (`--models=`, `TAVO_MODELS`),
// with the Earth orientation file the modern set may read (`--eop=`).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "frames/EarthOrientationData.hpp"

namespace tavo {

enum class ModelSet { classic, modern };

// "classic" or "modern".
const char* modelSetName(ModelSet set);
// The set of a name as the options and the environment give it (lower case);
// nothing for another name.
std::optional<ModelSet> modelSetNamed(std::string_view name);

struct ModelChoice {
  ModelSet set = ModelSet::classic;
  // Modern set: UT1 - UTC and the pole; null: UT1 = UTC, no polar motion.
  std::shared_ptr<const EarthOrientationData> earthOrientation;
  std::filesystem::path earthOrientationPath;  // where it was read from (for the run record)
};

// The choice of a set name and an Earth orientation file (read here), or a
// one-line message: an unknown name ("SETTING is no model set (classic,
// modern)", SETTING as given: "--models=x" or "TAVO_MODELS=x"), a file with
// the classic set, or the reader's fault of the file (its name and line).
std::variant<ModelChoice, std::string> modelChoiceOf(const std::optional<std::string>& setName,
                                                     const std::string& setSetting,
                                                     const std::optional<std::string>& earthOrientationFile,
                                                     const std::string& fileSetting);

}  // namespace tavo
