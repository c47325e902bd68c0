// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchMission.hpp"

#include <algorithm>
#include <ostream>

#include "exports/RunRecord.hpp"
#include "input/InputError.hpp"
#include "input/MissionTimes.hpp"
#include "mission/InitialState.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/BatchExports.hpp"
#include "shell/BatchPlots.hpp"
#include "shell/BatchSignals.hpp"
#include "shell/MissionOutputFiles.hpp"
#include "shell/MissionReading.hpp"

namespace tavo {

namespace fs = std::filesystem;

bool readBatchMission(BatchMission& mission, BatchShared& shared) {
  if (!shared.readings.atmosphereFault().empty()) {
    mission.readError = shared.readings.atmosphereFault();
    return false;
  }
  MissionRecords& records = mission.records;
  MissionReadOptions options = programMissionReadOptions();
  BatchReadings& readings = shared.readings;
  options.readGravity = [&readings](const fs::path& path, const std::string& shownName, GravityTables& tables) {
    return readings.readGravity(path, shownName, tables);
  };
  const MissionReadResult read =
      readMission(mission.name, records.settings, records.gravity, records.osculatingElements, options);
  if (read.error) {
    // A fault of a file the mission needs (its gravity file) names the
    // mission too: the batch may hold many.
    mission.readError = read.error->message();
    if (read.error->fileName != mission.name) mission.readError = shownFileName(mission.name) + ": " + mission.readError;
    return false;
  }
  RunSettings& settings = records.settings;
  // A model set that cannot serve the mission (a modern epoch before UTC,
  // a run beyond the Earth orientation file) is refused with it.
  if (const RunModels models = runModelsOf(settings, records.gravity.j2, shared.request.models);
      !models.refusal.empty()) {
    mission.readError = shownFileName(mission.name) + ": " + models.refusal;
    return false;
  }
  records.filesRead = filesReadByMission(mission.name, settings, read, shared.request.models);
  if (shared.initialState) {
    if (auto error = setInitialOrbitFromEphemeris(settings, records.gravity.j2, *shared.initialState,
                                                  records.osculatingElements,
                                                  shared.request.models.set == ModelSet::modern)) {
      mission.readError = shownFileName(mission.name) + ": " + error->message();
      return false;
    }
    records.filesRead.push_back({"the initial state " + shownFileName(*shared.request.initialState),
                                 *shared.request.initialState});
  }
  mission.missionFile = read.missionFile;
  mission.gravityFile = read.gravityFile;
  mission.geopotential = geopotentialApplied(settings, read.gravityFile.has_value());
  mission.drag = dragApplied(settings, readings.atmosphere());
  // Each mission starts from no field: none is kept from another.
  mission.warnings = missingDataNotes(settings, read.gravityFile.has_value(), false, readings.atmosphere());
  if (auto note = unknownAtmosphereNote(settings)) mission.warnings.push_back(std::move(*note));
  // The interactive program names the mission in the table headers as its
  // file selection lists it: the file's own name, in the current folder.
  settings.inputFileName = fs::path(mission.name).filename().string();
  mission.durationDays = settings.durationDays;
  const RunModels models = runModelsOf(settings, records.gravity.j2, shared.request.models);
  mission.plan = planMission(mission.name, settings, models.intervalCount(), shared.request.writePlots,
                             shared.request.exports);
  mission.exportRefusal = exportRefusal(mission.name, models, shared.request.exports);
  return true;
}

namespace {

// The run record: the tables written and the files put in place, then
// itself put in place.
void writeRunRecord(BatchMission& mission, const RunModels& models, const MissionExports& exports,
                    const std::vector<PlannedFile>& placed, const BatchShared& shared, MissionOutputFiles& files) {
  std::vector<RecordedFile> written;
  for (const PlannedFile& f : mission.plan.files) {
    if (f.role != OutputRole::table) continue;
    const auto& tables = mission.result.filesWritten;
    if (std::find(tables.begin(), tables.end(), f.name) != tables.end()) written.push_back({recordRole(f), f.name, f.path});
  }
  for (const PlannedFile& f : placed) written.push_back({recordRole(f), f.name, f.path});
  RecordedInputs inputs{mission.name,          mission.missionFile.value_or(mission.name),
                        shared.request.initialState, mission.gravityFile,
                        shared.readings.atmosphereFile(), mission.geopotential,
                        mission.drag,          mission.warnings};
  if (shared.request.models.earthOrientation) inputs.earthOrientationFile = shared.request.models.earthOrientationPath;
  const RunRecord record =
      runRecordOf(inputs, mission.records.settings, models, mission.result, exports, std::move(written));
  if (auto failure = files.putRecordInPlace(runRecordJson(record))) {
    mission.failures.push_back(*failure);
  } else if (const PlannedFile* f = mission.plan.find(OutputRole::runRecord)) {
    mission.written.push_back(f->name);
  }
}

}  // namespace

void runBatchMission(BatchMission& mission, const BatchShared& shared) {
  MissionRecords& records = mission.records;
  const RunSettings& settings = records.settings;
  if (batchStopRequested()) {
    mission.result.end = RunEnd::notStarted;
    return;
  }
  MissionOutputFiles files(mission.plan, shared.readKeys);
  if (auto refusal = files.prepare()) {
    mission.result.end = RunEnd::failed;
    mission.result.message = *refusal;
    return;
  }
  const MissionTimes times = missionTimesOf(settings);
  const double start = times.epochTime, span = times.finalTime - times.epochTime;
  RunOptions options;
  options.showSummaries = false;
  options.showStatus = false;
  options.stepAccepted = [&mission, start, span](double t) {
    if (span <= 0.0) return;
    const double fraction = std::clamp((t - start) / span, 0.0, 1.0);
    if (fraction > mission.done.load(std::memory_order_relaxed)) mission.done.store(fraction, std::memory_order_relaxed);
  };
  options.stopRequested = [] { return batchStopRequested(); };
  // A signal stops the run through the closing of its tables: the rows may be held.
  options.holdTableRows = true;
  // A plot log only for a mission whose plots are written.
  const RunModels models = runModelsOf(settings, records.gravity.j2, shared.request.models);
  std::unique_ptr<PlotLog> plotLog;
  std::unique_ptr<BatchPlotWriter> plots;
  if (mission.plan.find(OutputRole::plotImage)) {
    plotLog = std::make_unique<PlotLog>();
    plots = std::make_unique<BatchPlotWriter>(mission.name, plotPlanOf(settings), models.forces, files);
    options.drawRunPlot = plots->hook(mission.headless.console);
  }
  MissionExports exports(mission.plan, settings, models, shared.request.exports, files);
  exports.wire(options);
  bool abortRequested = false;
  RunContext run{mission.headless.console, settings, records.gravity, records.osculatingElements,
                 records.meanElements, abortRequested, plotLog.get(), nullptr, &shared.readings.atmosphere(),
                 &shared.filesRead, &shared.request.models};
  mission.result = runPropagation(run, options);
  exports.finish(mission.result, mission.failures);
  mission.written = mission.result.filesWritten;
  mission.done.store(1.0, std::memory_order_relaxed);
  // A run that failed, or a file of it that could not be written, puts
  // nothing in place: its exports, plot files and run record stay as the
  // last run left them.
  files.takeFailures(mission.failures);
  const RunEnd end = mission.result.end;
  if (end == RunEnd::failed || end == RunEnd::notStarted || !mission.failures.empty()) {
    files.discardAll();
    return;
  }
  std::vector<PlannedFile> placed;
  files.putInPlace(placed, mission.failures);
  for (const PlannedFile& f : placed) mission.written.push_back(f.name);
  if (mission.plan.find(OutputRole::runRecord) && mission.failures.empty()) {
    writeRunRecord(mission, models, exports, placed, shared, files);
  }
}

bool reportBatchMission(const BatchMission& mission, std::ostream& out, std::ostream& err) {
  const std::string name = shownFileName(mission.name);
  for (const std::string& warning : mission.warnings) err << name << ": warning: " << warning << '\n';
  for (const std::string& file : mission.written) out << mission.name << ": wrote " << file << '\n';
  const RunResult& r = mission.result;
  for (const std::string& failure : mission.failures) {
    if (r.end != RunEnd::failed || failure != r.message) err << name << ": " << failure << '\n';
  }
  if (r.end == RunEnd::reachedGround) {
    out << mission.name << ": the orbit reached the ground; the run ended there\n";
  } else if (r.end == RunEnd::aborted) {
    err << name << ": stopped; the output files hold the rows written so far\n";
  } else if (r.end == RunEnd::notStarted) {
    err << name << ": stopped before its run started; its output files were left as they were\n";
  } else if (r.end == RunEnd::failed) {
    err << name << ": " << r.message << '\n';
  }
  out.flush();
  const bool written = static_cast<bool>(out);
  out.clear();  // the next mission tries again; its lines are as complete as the system takes them
  return written;
}

}  // namespace tavo
