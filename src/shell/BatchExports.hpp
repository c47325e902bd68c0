// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The exports of a batch mission besides its tables: the ephemeris message
// (--oem), the event summaries (--events), each an observer of the run that
// writes into the temporary its output files hold for it, and the run record
// (--record), made when the run is over. A mission run without these
// options writes exactly what it wrote before.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exports/EventSummary.hpp"
#include "exports/OemExport.hpp"
#include "exports/RunRecord.hpp"
#include "input/RunSettings.hpp"
#include "propagation/RunPlan.hpp"
#include "shell/BatchArguments.hpp"
#include "shell/MissionOutputFiles.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

// The ephemeris options of a mission: the frame, and the identity (the
// mission file's name without its folder and extension, the --object-id or
// that name, TAVO, now).
OemOptions oemOptionsOf(const std::string& missionName, const ExportRequest& request);

// Why the exports asked for cannot be written for this mission, said before
// anything runs ("tavo run: MISSION: ...; nothing was run"); nothing when
// they can.
std::optional<std::string> exportRefusal(const std::string& missionName, const RunModels& models,
                                         const ExportRequest& request);

class MissionExports {
 public:
  // models: those the run is built with (runModelsOf the settings).
  MissionExports(const MissionPlan& plan, const RunSettings& settings, const RunModels& models,
                 const ExportRequest& request, MissionOutputFiles& files);
  // Adds the observers to the run's options and starts the wall clock.
  void wire(RunOptions& options);
  // After the run: an export written whole goes in place, unless the run
  // failed (then every file of the mission stays as it was); failures gets
  // the failure of each export that could not be written.
  void finish(const RunResult& result, std::vector<std::string>& failures);
  const RunTally& tally() const { return tally_; }
  double wallSeconds() const { return wallSeconds_; }

 private:
  const MissionPlan& plan_;
  const RunSettings& settings_;
  RunModels models_;
  const ExportRequest& request_;
  MissionOutputFiles& files_;
  std::unique_ptr<OemExport> oem_;
  std::unique_ptr<EventSummaryExport> events_;
  RunTally tally_;
  std::chrono::steady_clock::time_point start_;
  double wallSeconds_ = 0.0;
};

// What a batch mission read and applied, for its run record.
struct RecordedInputs {
  std::string missionName;  // as given
  std::filesystem::path missionFile;
  std::optional<std::string> initialState;  // the ephemeris of --initial-state, as given
  std::optional<std::filesystem::path> gravityFile;     // read for the run
  std::optional<std::filesystem::path> atmosphereFile;  // the table the run's drag used
  bool geopotential = false, drag = false;              // applied (see geopotentialApplied, dragApplied)
  std::vector<std::string> warnings;                    // what the run used instead of a missing file
  std::optional<std::filesystem::path> earthOrientationFile;  // read for the modern models
};

// The run record of a finished mission: written, the files the run wrote
// (its tables and the files put in place), each with its role.
RunRecord runRecordOf(const RecordedInputs& inputs, const RunSettings& settings, const RunModels& models,
                      const RunResult& result, const MissionExports& exports, std::vector<RecordedFile> written);

}  // namespace tavo
