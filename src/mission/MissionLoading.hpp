// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a mission as the program does: the file's values (the reader in
// input/), then what the set-up derives from them and the files they name:
// the gravity coefficients, the sidereal angle at the epoch and the initial
// osculating orbit.

#include <filesystem>
#include <optional>
#include <string>

#include "dosfiles/DataPath.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/InputError.hpp"
#include "input/MissionFile.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

struct GravityLoad {
  std::optional<InputError> error;            // the file was found but refused: use nothing
  std::optional<std::filesystem::path> file;  // the file read; none when there is no file of that name
  // previous with every entry the file names read over it; previous itself
  // when no file was found (a missing gravity file is silent).
  GravityField field;
};

// The gravity file that the mission names, looked for from currentFolder
// (empty: the current directory) and then, for a relative name, in each
// folder of the data path, read over previous. An entry of that name in
// currentFolder that is no regular file (a folder, a pipe) is refused, not
// passed over: reading a pipe would wait for a writer.
// The file found is read by reader when one is given (a batch hands every
// mission one reading of each file), else by readGravityFile.
GravityLoad loadGravityModel(const RunSettings& settings, const DataPath& dataPath,
                             const std::filesystem::path& currentFolder = {},
                             const GravityField& previous = {},
                             const decltype(MissionReadOptions::readGravity)& reader = {});

// Fields 1..6 of osculating (a km, e, angles rad) from the mission's initial
// elements; mean elements are converted with the mission's Earth constants and
// j2 (of the gravity field read for it). Mean elements whose osculating orbit
// is not closed are refused at line 74; osculating is then left as it was.
std::optional<InputError> setInitialOrbit(const RunSettings& settings, double j2, OrbitalElements& osculating);

// Reads the mission file fileName (readMissionFile) into settings, the
// gravity file it names over gravity (its tables and j2; both stay as they
// were when no file of that name is found), and its initial orbit into fields
// 1..6 of osculating. On any refusal nothing of settings, gravity and
// osculating is changed; result.gravityFile names the gravity file read.
MissionReadResult readMission(const std::string& fileName, RunSettings& settings, GravityField& gravity,
                              OrbitalElements& osculating, const MissionReadOptions& options = {});

}  // namespace tavo
