// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// One mission of a batch: read with its own records (no menu, no graphics
// state, no printer configuration), run on its own headless console with
// the run driver of the interactive program, and reported in the lines of
// the batch.

#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exports/OemReader.hpp"
#include "reports/PlotLog.hpp"
#include "shell/BatchArguments.hpp"
#include "shell/BatchOutputPlan.hpp"
#include "shell/BatchReadings.hpp"
#include "shell/ProgramContext.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

struct BatchMission {
  explicit BatchMission(std::string fileName) : name(std::move(fileName)) {}

  std::string name;  // as given on the command line
  HeadlessConsole headless;
  MissionRecords records;
  std::atomic<double> done{0.0};  // fraction of the simulated span reached
  double durationDays = 0.0;
  std::string readError;  // set: the mission could not be read
  std::vector<std::string> warnings;  // what the run uses instead of a data file not found (missingDataNotes)
  std::optional<std::filesystem::path> missionFile, gravityFile;  // as read
  bool geopotential = false, drag = false;  // applied by its run
  MissionPlan plan;
  std::optional<std::string> exportRefusal;  // the exports asked for cannot be written (exportRefusal)
  RunResult result;
  std::vector<std::string> written;   // every file written, in the order of the report
  std::vector<std::string> failures;  // one line each, besides the run's end
};

// What every mission of a batch shares.
struct BatchShared {
  const BatchRequest& request;
  BatchReadings& readings;
  std::vector<FileRead> filesRead;  // by the whole batch: no output file is written into them
  std::vector<FileKey> readKeys;    // their keys
  const OemEphemeris* initialState = nullptr;  // read from --initial-state, for every mission
};

// Reads the mission into its records: false with readError set when it
// cannot be read (a fault of a file it needs names the mission first).
bool readBatchMission(BatchMission& mission, BatchShared& shared);

// Runs it: its exports and plot files held before anything of it is cut,
// the run, then every file written whole put in place (nothing after a
// failure or a refusal). A stop that came before it started leaves every
// file of it as it was.
void runBatchMission(BatchMission& mission, const BatchShared& shared);

// What a finished mission tells the user: "MISSION: wrote FILE" on out for
// every file written, a line on err for every failure (each once). False
// when out could not be written (a closed pipe): the lines meant for it are
// lost.
bool reportBatchMission(const BatchMission& mission, std::ostream& out, std::ostream& err);

}  // namespace tavo
