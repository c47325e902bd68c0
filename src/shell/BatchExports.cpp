#include "shell/BatchExports.hpp"

#include <filesystem>

#include "exports/ExportTimes.hpp"
#include <map>

#include "input/InputError.hpp"
#include "mission/MissionSetup.hpp"
#include "platform/TableFileOpening.hpp"

namespace tavo {

namespace {

// "--name" or "--name=FILE": true when argument is the option.
bool takeOption(const std::string& argument, const std::string& name, bool& on, std::optional<std::string>& file,
                std::string& error) {
  if (argument == name) {
    on = true;
    return true;
  }
  if (argument.rfind(name + "=", 0) != 0) return false;
  const std::string value = argument.substr(name.size() + 1);
  if (value.empty()) {
    error = "tavo run: " + name + "= needs a file name";
  } else {
    on = true;
    file = value;
  }
  return true;
}

}  // namespace

bool parseExportOption(const std::string& argument, ExportRequest& request, std::string& error) {
  if (argument == "--record") {
    request.record = true;
    return true;
  }
  return takeOption(argument, "--oem", request.oem, request.oemFile, error) ||
         takeOption(argument, "--events", request.events, request.eventsFile, error);
}

std::optional<std::string> exportRequestRefusal(const ExportRequest& request, std::size_t missions) {
  if (missions <= 1) return std::nullopt;
  if (request.oemFile) return "tavo run: --oem=FILE names the file of one mission; give --oem alone for several";
  if (request.eventsFile) {
    return "tavo run: --events=FILE names the file of one mission; give --events alone for several";
  }
  return std::nullopt;
}

std::vector<std::string> ExportNames::all() const {
  std::vector<std::string> names;
  for (const auto* name : {&oem, &events, &record}) {
    if (*name) names.push_back(**name);
  }
  return names;
}

ExportNames exportNamesOf(const ExportRequest& request, const std::string& missionName) {
  const std::string stem = std::filesystem::path(missionName).stem().string();
  ExportNames names;
  if (request.oem) names.oem = request.oemFile.value_or(stem + ".oem");
  if (request.events) names.events = request.eventsFile.value_or(stem + ".events.csv");
  if (request.record) names.record = stem + ".run.json";
  return names;
}

std::vector<std::string> exportCollisions(const std::vector<ExportingMission>& missions,
                                          const std::vector<FileRead>& filesRead) {
  std::map<FileKey, std::string> taken;  // what each file already is
  for (const FileRead& f : filesRead) {
    if (auto key = existingFileKey(f.path)) taken.emplace(*key, f.role);
  }
  for (const ExportingMission& m : missions) {
    for (int k = 1; k <= outputFileCount; ++k) {
      const OutputFile& f = m.settings->outputFiles[static_cast<std::size_t>(k - 1)];
      if (!f.enabled) continue;
      if (auto key = tableFileKey(f.fileName)) {
        taken.emplace(*key, "output file " + std::to_string(k) + " of " + shownFileName(m.name));
      }
    }
  }
  std::vector<std::string> lines;
  for (const ExportingMission& m : missions) {
    for (const std::string& name : m.names.all()) {
      const auto key = tableFileKey(name);
      if (!key) continue;  // its folder is missing: the run says so when it creates the file
      const auto [it, inserted] = taken.emplace(*key, "an export of " + shownFileName(m.name));
      if (!inserted) {
        lines.push_back("tavo run: " + shownFileName(m.name) + ": the export \"" + shownFileName(name) + "\" is " +
                        it->second + "; it would overwrite it; nothing was run");
      }
    }
  }
  return lines;
}

MissionExports::MissionExports(ExportNames names, const std::string& missionName, const RunSettings& settings,
                               const RunModels& models, std::vector<FileRead> filesRead)
    : names_(std::move(names)),
      missionName_(missionName),
      settings_(settings),
      models_(models),
      filesRead_(std::move(filesRead)),
      tally_(settings.eventMode) {}

void MissionExports::wire(RunOptions& options) {
  const RunModels& models = models_;
  if (names_.oem) {
    OemIdentity identity;
    identity.objectName = std::filesystem::path(missionName_).stem().string();
    identity.objectId = identity.objectName;
    identity.originator = "TAVO";
    identity.creationDate = creationTimeText();
    oem_ = std::make_unique<OemExport>(*names_.oem, identity, models.output, settings_.eventMode);
    options.observers.push_back(oem_.get());
  }
  if (names_.events) {
    events_ = std::make_unique<EventSummaryExport>(*names_.events, models);
    options.observers.push_back(events_.get());
  }
  options.observers.push_back(&tally_);
  start_ = std::chrono::steady_clock::now();
}

void MissionExports::finish(const RunResult& result) {
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::vector<RecordedFile> writtenFiles;
  for (int k = 1; k <= outputFileCount; ++k) {
    const OutputFile& f = settings_.outputFiles[static_cast<std::size_t>(k - 1)];
    for (const std::string& name : result.filesWritten) {
      if (f.enabled && f.fileName == name) writtenFiles.push_back({"table " + std::to_string(k), name, name});
    }
  }
  // An export that was not opened (a run refused before it) writes no line.
  auto take = [&](const auto& exporter, const char* role) {
    if (!exporter) return;
    if (!exporter->failure().empty()) {
      failures_.push_back(exporter->failure());
    } else if (exporter->written()) {
      written_.push_back(exporter->path());
      writtenFiles.push_back({role, exporter->path(), exporter->path()});
    }
  };
  take(oem_, "ephemeris");
  take(events_, "event summary");
  if (!names_.record || result.end == RunEnd::notStarted) return;

  RunRecord record;
  record.version = TAVO_VERSION;
  for (const FileRead& f : filesRead_) {
    const std::string& role = f.role;
    if (role.rfind("the mission file", 0) == 0) {
      record.mission = {"mission", std::filesystem::path(missionName_).filename().string(), f.path};
    } else if (role.rfind("the gravity file", 0) == 0) {
      record.inputs.push_back({"gravity", settings_.gravityFileName, f.path});
    } else if (role.rfind("the atmosphere table", 0) == 0) {
      // Read at start-up, used by the U.S. 1976 drag model only.
      if (settings_.dragEnabled && settings_.atmosphereModel == 1) record.inputs.push_back({"atmosphere", "ATMOS76.DAT", f.path});
    } else if (role.rfind("the Earth orientation file", 0) == 0) {
      record.inputs.push_back({"earth orientation", f.path.string(), f.path});
    }
  }
  record.gravityDegree = settings_.gravityMaxDegree;
  record.gravityOrder = settings_.gravityMaxOrder;
  record.tolerance = settings_.integrationTolerance;
  record.rootTolerance = settings_.rootTolerance;
  record.eventMode = settings_.eventMode;
  record.eventCode = static_cast<int>(settings_.eventCode);
  record.stepSeconds = models_.stepOfTheRun();
  record.drag = settings_.dragEnabled;
  record.atmosphereModel = settings_.atmosphereModel;
  record.radiationPressure = settings_.srpEnabled;
  record.sunGravity = settings_.sunGravityEnabled;
  record.moonGravity = settings_.moonGravityEnabled;
  record.meanElements = settings_.outputElementsKind == ElementsKind::mean;
  record.julianDate0 = models_.output.julianDate0;
  record.models = models_.modelSet;
  record.celestial = models_.output.celestial;
  record.epochTime = models_.output.epochTime;
  record.finalTime = models_.output.finalTime;
  record.end = result.end;
  record.message = result.message;
  record.derivativeEvaluations = result.derivativeEvaluations;
  record.acceptedSteps = result.acceptedSteps;
  record.rejectedSteps = result.rejectedSteps;
  record.reportedEvents = result.reportedEvents;
  record.outputPoints = tally_.outputPoints;
  record.lastOutputTime = tally_.lastOutputTime;
  record.wallSeconds = wall;
  record.written = writtenFiles;
  if (auto error = writeRunRecord(*names_.record, record)) {
    failures_.push_back(*error);
  } else {
    written_.push_back(*names_.record);
  }
}

}  // namespace tavo
