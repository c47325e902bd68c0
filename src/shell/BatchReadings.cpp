// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchReadings.hpp"

#include "input/GravityFile.hpp"
#include "dosfiles/DataPath.hpp"
#include "dosfiles/DosFiles.hpp"

namespace tavo {

namespace {

// Decides whether a caller may share a reading: the shared tables start from zero, so they match
// only what a caller with zero tables would get. One nonzero or NaN coefficient is enough for
// false.
bool allZero(const GravityTables& tables) {
  for (int n = 0; n <= gravityTableMaxDegree; ++n) {
    for (int m = 0; m <= gravityTableMaxDegree; ++m) {
      const auto i = static_cast<std::size_t>(n), j = static_cast<std::size_t>(m);
      if (tables.c[i][j] != 0.0 || tables.s[i][j] != 0.0) return false;
    }
  }
  return true;
}

}  // namespace

BatchReadings::BatchReadings() {
  atmosphereFile_ = programDataPath().find(atmosphereTableFileName);
  if (atmosphereFile_) atmosphere_ = loadAtmosphereTable(atmosphereFile_->string());
}

std::optional<InputError> BatchReadings::readGravity(const std::filesystem::path& path,
                                                     const std::string& shownName, GravityTables& tables) {
  const std::optional<FileKey> key = existingFileKey(path);
  if (!key || !allZero(tables)) return readGravityFile(path, shownName, tables);
  std::shared_ptr<GravityReading> reading;
  {
    // The lock covers only finding or adding the entry. The file is read after it is released, so
    // jobs with different gravity files do not wait for each other.
    std::lock_guard lock(mutex_);
    auto& entry = gravity_[*key];
    if (!entry) entry = std::make_shared<GravityReading>();
    reading = entry;
  }
  // Threads wanting the same file wait here until the first has read it. An exception leaves the
  // flag unset, and the next caller tries again.
  std::call_once(reading->read, [&] { reading->error = readGravityFile(path, shownName, reading->tables); });
  if (reading->error) {
    // The error is copied before it is renamed, because other threads may be using the shared one.
    InputError error = *reading->error;
    error.fileName = shownName;
    return error;
  }
  tables = reading->tables;
  return std::nullopt;
}

}  // namespace tavo
