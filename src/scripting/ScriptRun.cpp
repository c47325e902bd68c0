// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "scripting/ScriptRun.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exports/EventSummary.hpp"
#include "input/AtmosphereFile.hpp"
#include "input/MissionFile.hpp"
#include "mission/DataNotes.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "outputs/ReplacedFile.hpp"
#include "propagation/ObserverFanOut.hpp"
#include "reports/RunTables.hpp"

namespace tavo {

namespace fs = std::filesystem;

// Reads a mission, runs it once into a recording, and writes files from that recording on request.
// runScriptMission returns a ScriptRun owning the mission, models, atmosphere table and recorded
// points. Each writer below builds a force model from it and passes its own observer to replayRun,
// so nothing is propagated through the run again. The tables go through RunTables, while the
// ephemeris and event summary files share writeWhole, which puts a file in place only once it is
// complete. Reading fills a local mission first, so a refusal leaves the caller's untouched.
std::optional<InputError> readScriptMission(const std::string& fileName, const DataPath& dataPath,
                                            ScriptMission& mission) {
  MissionReadOptions options;
  options.dataPath = dataPath;
  ScriptMission read;
  const MissionReadResult result = readMission(fileName, read.settings, read.gravity, read.initial, options);
  if (result.error) return result.error;
  // The tables' headers name the mission as a batch run does: the file's own name.
  read.settings.inputFileName = fs::path(fileName).filename().string();
  read.missionFile = result.missionFile;
  read.gravityFile = result.gravityFile;
  mission = std::move(read);
  return std::nullopt;
}

// The gravity field comes first because the initial orbit is computed with its j2. The field, its
// file and the orbit are stored in mission only after both steps have succeeded.
std::optional<InputError> loadScriptMission(const DataPath& dataPath, ScriptMission& mission) {
  GravityLoad load = loadGravityModel(mission.settings, dataPath);
  if (load.error) return load.error;
  OrbitalElements initial;
  if (auto error = setInitialOrbit(mission.settings, load.field.j2, initial)) return error;
  mission.gravity = std::move(load.field);
  mission.gravityFile = std::move(load.file);
  mission.initial = initial;
  return std::nullopt;
}

// Pairs a description for messages with each path. An input without a path is left out, for
// example the mission file when the settings were filled in by the caller. The tables' opening and
// writeWhole both take this list.
std::vector<FileRead> ScriptRun::filesRead() const {
  const std::string name = shownFileName(mission.settings.inputFileName);
  std::vector<FileRead> files;
  if (mission.missionFile) files.push_back({"the mission file " + name, *mission.missionFile});
  if (mission.gravityFile) {
    files.push_back({"the gravity file " + shownFileName(mission.settings.gravityFileName) + " of " + name,
                     *mission.gravityFile});
  }
  if (atmosphereFile) files.push_back({std::string("the atmosphere table ") + atmosphereTableFileName, *atmosphereFile});
  return files;
}

namespace {

// Puts the same question at each step and before the outputs are opened. An empty hook never stops
// the run. It keeps a reference, so the hooks must outlive the propagation.
class HookStop : public StopSource {
 public:
  explicit HookStop(const ScriptRunHooks& hooks) : hooks_(hooks) {}
  bool stopNow() override { return hooks_.stopNow && hooks_.stopNow(); }
  bool stopBeforeOutputs() override { return stopNow(); }

 private:
  const ScriptRunHooks& hooks_;
};

class StepHook : public RunObserver {
 public:
  explicit StepHook(const ScriptRunHooks& hooks) : hooks_(hooks) {}
  void stepAccepted(double t, double h) override {
    // An empty std::function throws when called, so the hook is tested first.
    if (hooks_.stepAccepted) hooks_.stepAccepted(t);
  }

 private:
  const ScriptRunHooks& hooks_;
};

}  // namespace

std::unique_ptr<ScriptRun> runScriptMission(const ScriptMission& mission, const DataPath& dataPath,
                                            const ModelChoice& models, const ScriptRunHooks& hooks) {
  auto run = std::make_unique<ScriptRun>();
  // Copied into the run because the later writers read the settings, gravity tables and models
  // long after the caller's mission may have changed or gone.
  run->mission = mission;
  run->models = runModelsOf(mission.settings, mission.gravity.j2, models);
  // Every table's columns, whichever tables the mission writes: the
  // geometry of a point does not depend on whether it is asked for.
  run->models.output.siteNeeded = run->models.output.shadowNeeded = run->models.output.sensorNeeded = true;
  // Created after the models, since the recording needs to know whether the run reports mean
  // elements.
  run->recording = std::make_unique<RunRecording>(run->models.output.meanElements);
  // ATMOS76.DAT as a batch reads it: a file that is missing gives no drag,
  // a faulty one refuses the run.
  run->atmosphereFile = dataPath.find(atmosphereTableFileName);
  if (run->atmosphereFile) {
    AtmosphereTableLoad load = loadAtmosphereTable(run->atmosphereFile->string());
    if (!load.error.empty()) {
      // The run is returned without being propagated: its recording has no epoch, and writeWhole
      // refuses to export it, quoting this message.
      run->result.end = RunEnd::failed;
      run->result.message = load.error;
      return run;
    }
    // Stored before the notes below are made, as they take the table as an input. Without a file
    // the table keeps its initial values.
    run->atmosphere = load.table;
  }
  // Each run starts from no field: none is kept from another mission.
  run->warnings = missingDataNotes(mission.settings, mission.gravityFile.has_value(), false, run->atmosphere);
  if (auto note = unknownAtmosphereNote(mission.settings)) run->warnings.push_back(std::move(*note));
  StepHook steps(hooks);
  ObserverFanOut observers(*run->recording, {&steps});
  HookStop stop(hooks);
  // Works on the run's own copies, the same gravity tables and atmosphere that replayForces uses
  // later.
  run->result = propagate(run->models, run->mission.gravity.tables, &run->atmosphere, run->mission.initial, observers,
                          stop);
  return run;
}

namespace {

// The tables of a run written as the program's run writes them.
class TableWriting : public RunObserver {
 public:
  TableWriting(const ScriptRun& run, std::vector<FileRead> filesRead)
      : plan_(tablePlanOf(run.mission.settings)), tables_(plan_, run.models), filesRead_(std::move(filesRead)) {}

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override {
    // Rows held and written a buffer at a time, as a batch run writes them.
    return tables_.open(epoch, filesRead_, true);
  }
  std::optional<std::string> outputPoint(const RunPoint& point, bool) override { return tables_.write(point); }
  // The held rows have to reach their files before these are closed. Failures of both steps are
  // kept in tables_ and read afterwards through closeFailure, because this call returns nothing.
  void runEnded(RunEnd end, const std::string&) override {
    tables_.endHeld();
    tables_.close(end);
  }

  std::vector<std::string> written() const { return tables_.written(); }
  // RunTables reports the absence of a failure as an empty message, which becomes nullopt here.
  std::optional<std::string> closeFailure() const {
    if (tables_.closeFailure().empty()) return std::nullopt;
    return tables_.closeFailure();
  }

 private:
  // Must stay declared before tables_: members are initialised in declaration order, and RunTables
  // keeps a reference to this plan.
  const TablePlan plan_;
  RunTables tables_;
  std::vector<FileRead> filesRead_;
};

// Each writer makes its own model, so the accumulators overwritten during one replay are not
// shared with another. It is given the address of the run's atmosphere, so the run must outlive
// it.
ForceModel replayForces(const ScriptRun& run) {
  return makeForceModel(run.models.forces, run.mission.gravity.tables, &run.atmosphere);
}

// "The ephemeris file "X" ..." for a file that could not be held, written or put in place.
std::string faultLine(const std::string& what, const std::string& path, const ReplacementFault& fault) {
  std::string line = what + " \"" + shownFileName(path) + "\" " + replacementFaultText(fault);
  if (fault.what == ReplacementFault::What::notWritable) line += "; exports are written into regular files (or /dev/null)";
  return line;
}

// Writes an export whole: held, told the run into its temporary, put in place.
template <typename Export>
ScriptWriting writeWhole(const ScriptRun& run, const std::string& path, const std::string& what, Export& exporter) {
  // Each early return below leaves before commit, so the new file takes the name only when every
  // step has succeeded.
  ScriptWriting writing;
  if (run.result.end == RunEnd::failed) {
    writing.failure = what + " \"" + shownFileName(path) + "\" is not written: the run failed (" + run.result.message + ")";
    return writing;
  }
  ReplacedFile file(path);
  // The run's inputs are handed over as file keys before the target is held, so that an export
  // cannot replace a file the run was read from. A path that yields no key is skipped.
  std::vector<FileKey> keys;
  for (const FileRead& f : run.filesRead()) {
    if (auto key = existingFileKey(f.path)) keys.push_back(*key);
  }
  file.refuseFiles(std::move(keys));
  ReplacementFault fault = file.hold();
  if (!fault) fault = file.open();
  if (fault) {
    writing.failure = faultLine(what, path, fault);
    return writing;
  }
  // The exporter needs its stream before the replay starts, since it writes while it is told the
  // run.
  exporter.writeInto(file.stream());
  const ForceModel forces = replayForces(run);
  replayRun(run.points(), forces, exporter);
  // Asked before written, so the exporter's own reason is reported rather than the general
  // sentence below. The value returned by replayRun is not needed for this.
  if (!exporter.failure().empty()) {
    writing.failure = exporter.failure();
    return writing;
  }
  if (!exporter.written()) {
    writing.failure = what + " \"" + shownFileName(path) + "\" was not written: the run ended before its outputs were opened.";
    return writing;
  }
  if (!fault) fault = file.finish();
  // Reached without a fault only if finish succeeded, so an incomplete temporary is not put in
  // place.
  if (!fault) fault = file.commit();
  if (fault) {
    writing.failure = faultLine(what, path, fault);
    return writing;
  }
  writing.written.push_back(path);
  return writing;
}

}  // namespace

ScriptWriting writeScriptTables(const ScriptRun& run) {
  ScriptWriting writing;
  TableWriting tables(run, run.filesRead());
  const ForceModel forces = replayForces(run);
  // A failure during the replay takes precedence; the closing's is looked at only when there was
  // none.
  if (auto failure = replayRun(run.points(), forces, tables)) writing.failure = failure;
  if (!writing.failure) writing.failure = tables.closeFailure();
  // Filled in even after a failure: the tables that were opened are still named, except the one
  // whose write failed.
  writing.written = tables.written();
  return writing;
}

ScriptWriting writeScriptOem(const ScriptRun& run, const std::string& path, const OemOptions& options,
                             std::optional<double> step) {
  OemExport oem(path, options, run.models, step);
  return writeWhole(run, path, "The ephemeris file", oem);
}

ScriptWriting writeScriptEventSummaries(const ScriptRun& run, const std::string& path) {
  EventSummaryExport events(path, run.models);
  return writeWhole(run, path, "The event summary file", events);
}

// Runs the same exporter as the file version, but into a stream in memory, so there is no target
// to hold or replace. The text is assigned even when a failure is returned, so callers should look
// at the failure first.
ScriptWriting eventSummaryText(const ScriptRun& run, std::string& text) {
  ScriptWriting writing;
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* memory = ::open_memstream(&bytes, &size);
  if (memory == nullptr) {
    writing.failure = std::string("The event summaries cannot be made: ") + std::strerror(errno);
    return writing;
  }
  EventSummaryExport events("event summaries", run.models);
  events.writeInto(memory);
  const ForceModel forces = replayForces(run);
  replayRun(run.points(), forces, events);
  // bytes and size are final only after the stream is flushed or closed, so this has to come
  // before the text is copied. The buffer outlives the stream and is the caller's to free.
  std::fclose(memory);
  text.assign(bytes, size);
  std::free(bytes);
  if (!events.failure().empty()) writing.failure = events.failure();
  return writing;
}

}  // namespace tavo
