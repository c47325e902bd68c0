// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/SweepCheck.hpp"

#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "shell/Sweep.hpp"

namespace tavo {

namespace {

const std::string noneWritten = "; no mission was written";

}  // namespace

const SweepCheck::GravityCheck& SweepCheck::gravityOf(const RunSettings& settings) {
  auto [at, fresh] = gravityChecks_.try_emplace(settings.gravityFileName);
  if (fresh) {
    GravityLoad load = loadGravityModel(settings, programDataPath());
    at->second = {std::move(load.error), std::move(load.file), load.field.j2};
  }
  return at->second;
}

SweepCheck::Outcome SweepCheck::check(int csvLine, const std::string& name, const std::string& bytes) {
  RunSettings settings;
  MissionReadResult read = readMissionText(name, bytes, settings);
  const GravityCheck* gravity = read.ok() ? &gravityOf(settings) : nullptr;
  OrbitalElements elements;
  if (gravity && !(read.error = gravity->error)) read.error = setInitialOrbit(settings, gravity->j2, elements);
  const std::string mission = "mission " + shownFileName(name);
  if (read.error) {
    // A fault of the mission itself is said at its line; one of a file it
    // names (its gravity file) names that file.
    const InputError& e = *read.error;
    const std::string what = e.fileName != name ? ": " + e.message()
                             : e.lineNumber > 0 ? " line " + std::to_string(e.lineNumber) + ": " + e.problem
                                                : ": " + e.problem;
    return {sweepInputRefused, mission + what};
  }
  Outcome outcome = claimFiles(csvLine, name, settings, *gravity);
  if (outcome.status == 0 && read.dateDoesNotExist)
    outcome.message = mission + ": the epoch falls in 1582 October 5..14, days the Gregorian calendar dropped; the "
                                "run takes it as a Julian-calendar date";
  return outcome;
}

SweepCheck::Outcome SweepCheck::claimFiles(int csvLine, const std::string& name, const RunSettings& settings,
                                           const GravityCheck& gravity) {
  const std::string mission = "mission " + shownFileName(name);
  // The gravity file where it was found, and where a run would look first.
  const std::string gravityRole = "the gravity file " + shownFileName(settings.gravityFileName);
  std::optional<std::string> owner;
  if (gravity.file) owner = claims_.claimReadPath(*gravity.file, gravityRole);
  if (!owner && !settings.gravityFileName.empty()) owner = claims_.claimReadName(settings.gravityFileName, gravityRole);
  if (owner) return {sweepUsageError, gravityRole + " of " + mission + " is also " + *owner + noneWritten};
  if ((owner = claims_.claimWritten(name, 0, csvLine)))
    return {sweepUsageError, "the mission " + shownFileName(name) + " would overwrite " + *owner + noneWritten};
  for (std::size_t k = 0; k < settings.outputFiles.size(); ++k) {
    const OutputFile& table = settings.outputFiles[k];
    if (!table.enabled) continue;
    // The null device is every program's; runs may share it. What is no file
    // a run refuses: said now, not a thousand jobs later.
    const FileKind kind = claims_.kindOfName(table.fileName);
    if (kind == FileKind::nullDevice) continue;
    if (!writableKind(kind))
      return {sweepInputRefused, "output table " + shownFileName(table.fileName) + " of " + mission + " is " +
                                     fileKindWords(kind) + ", not a regular file; a run refuses it" + noneWritten};
    if ((owner = claims_.claimWritten(table.fileName, static_cast<int>(k) + 1, csvLine)))
      return {sweepUsageError, "output table " + shownFileName(table.fileName) + " of " + mission + " is also " +
                                   *owner + "; give each row its own table names" + noneWritten};
  }
  return {};
}

}  // namespace tavo
