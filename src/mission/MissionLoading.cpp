// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "mission/MissionLoading.hpp"

#include <utility>

#include "astro/AngleHelpers.hpp"
#include "dosfiles/DosFiles.hpp"
#include "input/GravityFile.hpp"
#include "input/MissionTemplate.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/MeanElements.hpp"

namespace tavo {

// Takes a mission from its file to a starting orbit in three stages, each feeding the next: the
// settings name the gravity file, and the j2 of that field enters the conversion of mean elements.
// readMission runs them on copies and commits at the end, so a caller sees either the whole new
// mission or its old one.
GravityLoad loadGravityModel(const RunSettings& settings, const DataPath& dataPath,
                             const std::filesystem::path& currentFolder, const GravityField& previous,
                             const decltype(MissionReadOptions::readGravity)& reader) {
  GravityLoad load;
  load.field = previous;
  const std::string& name = settings.gravityFileName;
  // This comes before the search of the data path, so a folder of that name here stops the load
  // even when a data folder holds a regular file.
  if (!findDosFile(name, currentFolder)) {
    if (auto entry = findDosEntry(name, currentFolder)) {
      load.error = InputError{name, 0, "the file is " + entryKindWords(*entry) +
                                           ", not a regular file; a gravity file must be one"};
      return load;
    }
  }
  load.file = dataPath.find(name, currentFolder);
  // With no file, error and file are both empty and the field is previous, j2 included; only error
  // tells a refusal from an absence.
  if (!load.file) return load;
  if (auto error = reader ? reader(*load.file, name, load.field.tables)
                          : readGravityFile(*load.file, name, load.field.tables)) {
    // The reader writes straight into load.field.tables and may have changed part of them before
    // it failed, so the whole field is put back and file is cleared.
    load.error = std::move(error);
    load.file.reset();
    load.field = previous;
    return load;
  }
  // j2 is the degree 2, order 0 coefficient with its sign turned: -0.00108263 in the tables gives
  // 0.00108263. A file that does not name that entry keeps the value of previous.
  load.field.j2 = -load.field.tables.c[2][0];
  return load;
}

std::optional<InputError> setInitialOrbit(const RunSettings& s, double j2, OrbitalElements& osculating) {
  const auto& e0 = s.initialElements;
  // The mission's elements count from 0 and give the argument of perigee (3) before the node (4),
  // in degrees; the fields of osculating count from 1.
  const double inclination = e0[2] * degreesToRadians;
  const double argumentOfPerigee = e0[3] * degreesToRadians;
  const double raan = e0[4] * degreesToRadians;
  const double trueAnomaly = e0[5] * degreesToRadians;
  if (s.initialElementsKind == ElementsKind::osculating) {
    setClassicalElements(osculating, e0[0], e0[1], inclination, argumentOfPerigee, raan, trueAnomaly);
    return std::nullopt;
  }
  OrbitalElements converted;
  if (meanToOsculating(e0[0], e0[1], inclination, argumentOfPerigee, raan, trueAnomaly, earthModelOf(s, j2).orbitConstants(),
                       converted) != ElementsResult::closedOrbit)
    return InputError{s.inputFileName, missionLine::semimajorAxis,
                      "the mean elements of lines 74 to 89 give no closed osculating orbit"};
  // Reached only for a closed orbit, so a refused conversion never touches osculating; its fields
  // outside these six stay as they were.
  for (int k = semimajorAxisField; k <= trueAnomalyField; ++k) osculating[k] = converted[k];
  return std::nullopt;
}

MissionReadResult readMission(const std::string& fileName, RunSettings& settings, GravityField& gravity,
                              OrbitalElements& osculating, const MissionReadOptions& options) {
  // Everything goes into copies first: a refused mission changes nothing.
  RunSettings s = settings;
  MissionReadResult result = readMissionFile(fileName, s, options);
  if (!result.ok()) return result;

  // The gravity file is looked up by the name just read into s, with the caller's present field as
  // the base to read over.
  GravityLoad load = loadGravityModel(s, options.dataPath, options.currentFolder, gravity, options.readGravity);
  if (load.error) {
    result.error = std::move(load.error);
    return result;
  }
  // The mean conversion uses j2, mu and earthRadius: after the gravity file.
  OrbitalElements el = osculating;
  if (auto error = setInitialOrbit(s, load.field.j2, el)) {
    result.error = std::move(error);
    return result;
  }
  result.gravityFile = std::move(load.file);
  // Nothing after this point can refuse the mission, so the three outputs change together. Code
  // added here that can fail belongs above this line.
  settings = std::move(s);
  gravity = std::move(load.field);
  osculating = el;
  return result;
}

}  // namespace tavo
