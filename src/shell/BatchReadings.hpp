// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The data files that the missions of one batch share, each read once and
// then only read from by every job: ATMOS76.DAT, and each distinct gravity
// file (the same file on disk, whatever name a mission gives it).

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "input/AtmosphereFile.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/InputError.hpp"
#include "outputs/TableFileOpening.hpp"

namespace tavo {

class BatchReadings {
 public:
  // Reads ATMOS76.DAT as the program's start-up does (see
  // loadStartupAtmosphere): the current folder, then the data folders.
  BatchReadings();

  // The table (zero when the file is missing or faulty) and the fault to say
  // for every mission; empty: none.
  const AtmosphereTable& atmosphere() const { return atmosphere_.table; }
  const std::string& atmosphereFault() const { return atmosphere_.error; }
  // Where the table was read from; none when no ATMOS76.DAT was found.
  const std::optional<std::filesystem::path>& atmosphereFile() const { return atmosphereFile_; }

  // As readGravityFile: the file at path into tables, shownName naming it in
  // an error. The first call for a file reads it, the others (from any
  // thread) take its tables or its error from that reading. Tables that are
  // not all zero get the file read into them anew: a record it does not name
  // keeps their value.
  std::optional<InputError> readGravity(const std::filesystem::path& path, const std::string& shownName,
                                        GravityTables& tables);

 private:
  struct GravityReading {
    std::once_flag read;
    GravityTables tables;  // read into zero tables
    std::optional<InputError> error;
  };

  AtmosphereTableLoad atmosphere_;
  std::optional<std::filesystem::path> atmosphereFile_;
  std::mutex mutex_;  // guards gravity_, not the readings it holds
  std::map<FileKey, std::shared_ptr<GravityReading>> gravity_;
};

}  // namespace tavo
