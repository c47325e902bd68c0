// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "mission/ModelSet.hpp"

namespace tavo {

// Turns the model options of a run into one ModelChoice or a message. The set name is resolved
// first, because whether an Earth orientation file is accepted depends on the resulting set.
const char* modelSetName(ModelSet set) { return set == ModelSet::modern ? "modern" : "classic"; }

std::optional<ModelSet> modelSetNamed(std::string_view name) {
  if (name == "classic") return ModelSet::classic;
  if (name == "modern") return ModelSet::modern;
  return std::nullopt;
}

std::variant<ModelChoice, std::string> modelChoiceOf(const std::optional<std::string>& setName,
                                                     const std::string& setSetting,
                                                     const std::optional<std::string>& earthOrientationFile,
                                                     const std::string& fileSetting) {
  ModelChoice choice;
  if (setName) {
    const auto set = modelSetNamed(*setName);
    if (!set) return setSetting + " is no model set (classic, modern)";
    choice.set = *set;
  }
  if (!earthOrientationFile) return choice;
  // With no set name the choice is still the default classic, so a file given alone is refused
  // here, before it is opened.
  if (choice.set != ModelSet::modern) {
    return fileSetting + " gives Earth orientation data, which only the modern models read (--models=modern)";
  }
  auto read = readEarthOrientationFile(*earthOrientationFile, *earthOrientationFile);
  // The error has to be ruled out first: std::get below throws std::bad_variant_access when read
  // holds the error instead of the data.
  if (auto* error = std::get_if<EarthOrientationError>(&read)) return error->message();
  choice.earthOrientation = std::make_shared<const EarthOrientationData>(std::move(std::get<EarthOrientationData>(read)));
  choice.earthOrientationPath = *earthOrientationFile;
  return choice;
}

}  // namespace tavo
