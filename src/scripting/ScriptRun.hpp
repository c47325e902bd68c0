// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run of a mission as a script (the Python package) has it: the mission
// read as a batch reads it, its run through the propagation with an
// observer that keeps every output point (RunRecording) instead of the
// program's tables, and afterwards the tables, the ephemeris message and
// the event summaries written from that run by the program's own writers,
// each only when asked for. No screen, no key, no global state: runs of
// several threads go on side by side.
//
// Times are SimTime seconds (since 0 h UT of the epoch date).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dosfiles/DataPath.hpp"
#include "dynamics/AtmosphereTable.hpp"
#include "dynamics/GravityTables.hpp"
#include "exports/OemExport.hpp"
#include "input/InputError.hpp"
#include "input/RunSettings.hpp"
#include "mission/ModelSet.hpp"
#include "orbit/OrbitalElements.hpp"
#include "propagation/Propagation.hpp"
#include "reports/OutputTables.hpp"
#include "scripting/RunRecording.hpp"

namespace tavo {

// A mission read for a script: its values, the gravity field it names and
// its initial osculating orbit, as a batch mission has them.
struct ScriptMission {
  RunSettings settings;  // inputFileName: the file's name without its folder, as the tables' headers name it
  GravityField gravity;  // from no field: none is kept from another mission
  OrbitalElements initial;  // fields 1..6
  std::optional<std::filesystem::path> missionFile, gravityFile;  // as found on disk
};

// Reads the mission file fileName (relative names from the current folder,
// gravity files then from the data path); the reader's refusal, naming the
// file and the line, or nothing.
std::optional<InputError> readScriptMission(const std::string& fileName, const DataPath& dataPath,
                                            ScriptMission& mission);

// The gravity field and initial orbit of a mission whose values are set
// (settings), read as readScriptMission reads them.
std::optional<InputError> loadScriptMission(const DataPath& dataPath, ScriptMission& mission);

struct ScriptRunHooks {
  // After every accepted integration step, with the time reached (s).
  std::function<void(double t)> stepAccepted;
  // Asked once per attempted step and just before the outputs would be
  // opened: true ends the run as Esc does.
  std::function<bool()> stopNow;
};

// One run and everything it needs to be told again.
struct ScriptRun {
  ScriptMission mission;
  RunModels models;
  AtmosphereTable atmosphere;  // the U.S. 1976 table the run's drag read (zero when none was found)
  std::optional<std::filesystem::path> atmosphereFile;
  std::unique_ptr<RunRecording> recording;
  PropagationResult result;
  // What the run used instead of a data file that was not found (a gravity
  // file, ATMOS76.DAT) or of an atmosphere model that is neither, one line
  // each, as a batch run warns (missingDataNotes).
  std::vector<std::string> warnings;

  const RunRecording& points() const { return *recording; }
  // The files the run read, which no file it writes may overwrite.
  std::vector<FileRead> filesRead() const;
};

// Runs the mission under the model set of models: ATMOS76.DAT from the
// current folder or the data path, every geometry evaluated at every output
// point (so that a script has all six tables' columns, whichever the
// mission writes), nothing written.
std::unique_ptr<ScriptRun> runScriptMission(const ScriptMission& mission, const DataPath& dataPath,
                                            const ModelChoice& models = {}, const ScriptRunHooks& hooks = {});

// What writing a run's files did: the names written, in order, and the
// failure that stopped it (a sentence naming the file and the system's
// error), if any.
struct ScriptWriting {
  std::vector<std::string> written;
  std::optional<std::string> failure;
};

// The run's tables, those its mission enables, under the names it gives
// them (relative to the current folder), through the program's table
// writers: the bytes `tavo run` writes. A run that ended early gives its rows
// up to its end; one whose rows would hold a value without a finite number
// ends there, as a batch run does.
ScriptWriting writeScriptTables(const ScriptRun& run);

// The run's ephemeris message (see OemExport: in the frame of options, at the
// output points or every step seconds) or its event summaries (see
// EventSummaryExport) written whole at path: into a temporary beside it that
// takes the name when it is complete, so a failure leaves the file that was
// there. A run that failed writes neither, as a batch run puts neither in
// place.
ScriptWriting writeScriptOem(const ScriptRun& run, const std::string& path, const OemOptions& options,
                             std::optional<double> step);
ScriptWriting writeScriptEventSummaries(const ScriptRun& run, const std::string& path);

// The text of the event summaries, as writeScriptEventSummaries writes it;
// the failure instead when it cannot be made.
ScriptWriting eventSummaryText(const ScriptRun& run, std::string& text);

}  // namespace tavo
