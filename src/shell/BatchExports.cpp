// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchExports.hpp"

#include "input/InputError.hpp"

namespace tavo {

// Turns a batch mission's export options into observers of its run, and the finished run into its
// record. The refusal check runs while the mission is being read, before any output file is held.
// wire must come before the run, because it registers the observers and starts the clock; finish
// must come after it, and marks each export whole or reports its failure. The record is built
// last, since it reads the tally filled during the run and the wall time set by finish.
OemOptions oemOptionsOf(const std::string& missionName, const ExportRequest& request) {
  OemOptions options;
  options.frame = request.oemFrame.value_or(ExchangeFrame::gcrf);
  options.identity = oemIdentityOf(missionName, request.objectId);
  return options;
}

std::optional<std::string> exportRefusal(const std::string& missionName, const RunModels& models,
                                         const ExportRequest& request) {
  // Only the ephemeris has conditions to meet here; event summaries and the run record pass
  // unchecked.
  if (!request.oem) return std::nullopt;
  const std::string mission = "tavo run: " + shownFileName(missionName) + ": ";
  if (models.events.eventMode && !request.oemStep) {
    return mission + "an event-mode run writes an ephemeris (--oem) only with --oem-step=SECONDS: its events "
                     "alone are tens of minutes apart; nothing was run";
  }
  // Uses the same options builder as wire, so the check and the exporter agree on frame and
  // object.
  if (auto refusal = oemExportRefusal(models, oemOptionsOf(missionName, request), request.oemStep)) {
    return mission + *refusal + "; nothing was run";
  }
  return std::nullopt;
}

// Plan, settings, request and files are held by reference and must outlive this object; the models
// are copied.
MissionExports::MissionExports(const MissionPlan& plan, const RunSettings& settings, const RunModels& models,
                               const ExportRequest& request, MissionOutputFiles& files)
    : plan_(plan), settings_(settings), models_(models), request_(request), files_(files),
      tally_(settings.eventMode) {}

// An exporter is created only if the plan has a file for its role; a null pointer later makes
// finish skip it. The run gets raw pointers to members, so this object must outlive the run.
void MissionExports::wire(RunOptions& options) {
  if (const PlannedFile* file = plan_.find(OutputRole::ephemeris)) {
    oem_ = std::make_unique<OemExport>(file->name, oemOptionsOf(plan_.mission, request_), models_,
                                       request_.oemStep);
    oem_->writeInto(files_.stream(OutputRole::ephemeris));
    options.observers.push_back(oem_.get());
  }
  if (const PlannedFile* file = plan_.find(OutputRole::eventSummary)) {
    events_ = std::make_unique<EventSummaryExport>(file->name, models_);
    events_->writeInto(files_.stream(OutputRole::eventSummary));
    options.observers.push_back(events_.get());
  }
  // Added even when no export was asked for, because the run record reads its counts.
  options.observers.push_back(&tally_);
  start_ = std::chrono::steady_clock::now();
}

void MissionExports::finish(const RunResult& result, std::vector<std::string>& failures) {
  wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Generic because the two exporters have different types. A failure outranks written(), and one
  // entry in failures makes the caller discard every held file, even an export already marked
  // whole. Runs that were aborted or reached the ground still pass the end check.
  auto take = [&](const auto& exporter, OutputRole role) {
    if (!exporter) return;
    if (!exporter->failure().empty()) {
      failures.push_back(exporter->failure());
    } else if (exporter->written() && result.end != RunEnd::failed && result.end != RunEnd::notStarted) {
      // An export that was not opened (a run refused before it) stays as it was.
      files_.markWhole(role);
    }
  };
  take(oem_, OutputRole::ephemeris);
  take(events_, OutputRole::eventSummary);
}

RunRecord runRecordOf(const RecordedInputs& inputs, const RunSettings& settings, const RunModels& models,
                      const RunResult& result, const MissionExports& exports, std::vector<RecordedFile> written) {
  RunRecord record;
  record.version = TAVO_VERSION;
  // The shown name drops the folder: "runs/ONE.IN" is recorded as "ONE.IN", beside the full path.
  record.mission = {"mission", std::filesystem::path(inputs.missionName).filename().string(), inputs.missionFile};
  if (inputs.initialState) record.inputs.push_back({"initial state", *inputs.initialState, *inputs.initialState});
  // A gravity file that was read but not applied is left out of the inputs.
  if (inputs.gravityFile && inputs.geopotential) {
    record.inputs.push_back({"gravity", settings.gravityFileName, *inputs.gravityFile});
  }
  // Read at start-up, used by the U.S. 1976 drag model only.
  if (inputs.atmosphereFile && inputs.drag && settings.atmosphereModel == AtmosphereModel::us1976) {
    record.inputs.push_back({"atmosphere", atmosphereTableFileName, *inputs.atmosphereFile});
  }
  if (inputs.earthOrientationFile) {
    record.inputs.push_back({"earth orientation", inputs.earthOrientationFile->string(), *inputs.earthOrientationFile});
  }
  record.geopotential = inputs.geopotential;
  // Degree and order are copied even when geopotential is false, so that flag must be read first.
  record.gravityDegree = settings.gravityMaxDegree;
  record.gravityOrder = settings.gravityMaxOrder;
  record.tolerance = settings.integrationTolerance;
  record.rootTolerance = settings.rootTolerance;
  record.eventMode = settings.eventMode;
  record.eventCode = static_cast<int>(settings.eventCode);
  record.stepSeconds = models.stepOfTheRun();
  record.drag = inputs.drag;
  // Set from the settings whether or not drag applied; any other model gives an empty string.
  record.atmosphere = settings.atmosphereModel == AtmosphereModel::us1976        ? "US1976"
                      : settings.atmosphereModel == AtmosphereModel::jacchia1970 ? "Jacchia1970"
                                                                                 : "";
  record.radiationPressure = settings.srpEnabled;
  record.sunGravity = settings.sunGravityEnabled;
  record.moonGravity = settings.moonGravityEnabled;
  record.meanElements = settings.outputElementsKind == ElementsKind::mean;
  record.warnings = inputs.warnings;
  record.julianDate0 = models.output.julianDate0;
  record.models = models.modelSet;
  record.epochTime = models.output.epochTime;
  record.finalTime = models.output.finalTime;
  record.end = result.end;
  record.message = result.message;
  record.derivativeEvaluations = result.derivativeEvaluations;
  record.acceptedSteps = result.acceptedSteps;
  record.rejectedSteps = result.rejectedSteps;
  record.reportedEvents = result.reportedEvents;
  record.outputPoints = exports.tally().outputPoints;
  record.lastOutputTime = exports.tally().lastOutputTime;
  // Stays 0.0 if finish has not been called.
  record.wallSeconds = exports.wallSeconds();
  record.written = std::move(written);
  return record;
}

}  // namespace tavo
