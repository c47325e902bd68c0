// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/CheckCommand.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>

#include "dosfiles/DosFiles.hpp"
#include "input/InputError.hpp"
#include "shell/AdapterSetting.hpp"
#include "shell/Batch.hpp"
#include "shell/BatchExports.hpp"
#include "shell/BatchMission.hpp"
#include "shell/MissionCheck.hpp"
#include "shell/ModelSetting.hpp"

namespace tavo {

// The literals join into one string, so each line needs its own newline. The statuses named here
// are the numbers behind the batch constants that runCheck returns; change both together.
const char* const checkUsageText =
    "  tavo check [OPTIONS] FILE.IN [FILE.IN ...]\n"
    "      Reads each mission as tavo run with the same options would (its\n"
    "      gravity file, ATMOS76.DAT, the model set, the files it would write)\n"
    "      and runs nothing. Prints every value with its meaning and unit and\n"
    "      what the run makes of it, the orbit's period, perigee and apogee, the\n"
    "      rows and plot points of the run, and a warning for each thing the\n"
    "      reader takes but a user most likely did not mean. A mission that\n"
    "      cannot be read is said on stderr with its file and line. Exit status\n"
    "      0 when tavo run would run every mission, 1 when a mission cannot be\n"
    "      read or its run could not create a file it writes, 2 for bad arguments or output files that collide, 3 when the\n"
    "      report could not be written.\n";

namespace {

// These two must match the wording of planRefusals. If they differ, asCheckRefusal leaves the
// words in place and the user sees both commands' phrases in one line.
const std::string runPrefix = "tavo run: ";
const std::string runSuffix = "; nothing was run";

// A refusal of the batch's plan as tavo run words it, said as the check's.
std::string asCheckRefusal(std::string line) {
  // For example "tavo run: X; nothing was run" becomes "tavo check: X; tavo run would refuse the
  // batch". Each end is cut only if it is there.
  if (line.rfind(runPrefix, 0) == 0) line.erase(0, runPrefix.size());
  // The length is tested first because the subtraction would wrap around for a line shorter than
  // the suffix, and compare would then throw.
  if (line.size() >= runSuffix.size() && line.compare(line.size() - runSuffix.size(), runSuffix.size(), runSuffix) == 0)
    line.erase(line.size() - runSuffix.size());
  return "tavo check: " + line + "; tavo run would refuse the batch";
}

// Gives only the report's words on the source: the option goes before the environment variable,
// and a variable set to nothing counts as not set. The model set itself comes from the request.
std::string modelsSourceOf(const BatchRequest& request, const char* environment) {
  if (request.modelsName) return std::string(modelsOptionPrefix) + *request.modelsName;
  if (environment != nullptr && *environment != '\0') return std::string(modelsEnvironmentVariable) + "=" + environment;
  return "the default; --models=modern or " + std::string(modelsEnvironmentVariable) + "=modern for today's";
}

// A file as it stands on disk: which file, its size and when it last changed.
struct FileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  // The change time is kept beside the modification time because a program can set the latter
  // back, while the former still moves.
  timespec modified{}, changed{};
  bool operator==(const FileState& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

std::optional<FileState> fileStateOf(const std::optional<std::filesystem::path>& path) {
  struct stat s {};
  // No path and a failed stat both give no state, which checkOf takes as a reason to refuse.
  if (!path || ::stat(path->c_str(), &s) != 0) return std::nullopt;
  return FileState{s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_ctim};
}

// The check of a mission that was read, or its refusal in mission.readError.
// The values are shown from a second reading of the file's text: a file that
// changed in between (an editor saving it) would show values the run did not
// read, so it is refused; before: the file as it stood before the first.
std::optional<MissionCheck> checkOf(BatchMission& mission, const BatchShared& shared, const std::string& modelsSource,
                                    const std::optional<FileState>& before) {
  MissionCheck check;
  check.name = mission.name;
  std::ifstream in(mission.missionFile.value_or(mission.name), std::ios::binary);
  std::optional<InputError> error = in ? check.text.read(mission.name, in)
                                       : InputError{mission.name, 0, "the file cannot be read"};
  // The state is taken again after the second reading, so the comparison spans both readings.
  // Without a state from before there is nothing to compare with, and the mission is refused too.
  if (!error && (!before || fileStateOf(mission.missionFile) != before))
    error = InputError{mission.name, 0, "the file changed while it was read; check it again"};
  if (error) {
    mission.readError = error->message();
    return std::nullopt;
  }
  // These records come from the first reading, the one a run would use; only check.text comes from
  // the second.
  const MissionRecords& records = mission.records;
  check.settings = records.settings;
  check.osculating = records.osculatingElements;
  check.j2 = records.gravity.j2;
  check.gravityFile = mission.gravityFile;
  check.atmosphereFile = shared.readings.atmosphereFile();
  check.dataNotes = mission.warnings;
  check.models = shared.request.models;
  check.modelsSource = modelsSource;
  check.numberedPlots = mission.plan.numberedPlots;
  check.initialState = shared.request.initialState;
  return check;
}

}  // namespace

// Each mission is read and reported on its own first; the output files are compared across
// missions only after the loop, when every plan is known. All messages are written before the
// status is chosen.
int runCheck(const BatchRequest& request, const char* modelsEnvironment, std::ostream& out, std::ostream& err) {
  std::optional<OemEphemeris> initialState;
  if (std::string error; !readInitialState(request, initialState, error)) {
    err << "tavo check: " << error << '\n';
    return batchRunFailed;
  }
  // Declared before shared, which refers to it, so that one set of readings serves every mission.
  BatchReadings readings;
  BatchShared shared{request, readings, {}, {}, initialState ? &*initialState : nullptr};
  const std::string modelsSource = modelsSourceOf(request, modelsEnvironment);
  std::vector<std::unique_ptr<BatchMission>> read;
  bool allRead = true;
  for (const std::string& name : request.missions) {
    auto mission = std::make_unique<BatchMission>(name);
    std::optional<MissionCheck> check;
    try {
      const std::optional<FileState> before = fileStateOf(findDosFile(name, {}));
      if (readBatchMission(*mission, shared)) check = checkOf(*mission, shared, modelsSource, before);
      if (check) writeMissionCheck(*check, out);
    } catch (const std::bad_alloc&) {
      mission->readError = shownFileName(name) + ": the mission could not be read: out of memory";
    } catch (const std::exception& e) {
      mission->readError = shownFileName(name) + ": the mission could not be read: " + e.what();
    }
    // A mission that was not read is not added to the list, so its files take no part in the
    // collision check below.
    if (!mission->readError.empty()) {
      err << mission->readError << '\n';
      allRead = false;
      continue;
    }
    // A file the run would fail to create fails the mission: said as such.
    if (check) {
      // Such a fault sets the status but keeps the mission in the list, so its collisions with
      // other missions are still reported.
      for (const std::string& fault : plannedFileFaults(mission->plan)) {
        err << shownFileName(name) << ": " << fault << "; tavo run would fail the mission\n";
        allRead = false;
      }
    }
    read.push_back(std::move(mission));
  }
  // The files of the missions read, as tavo run plans them.
  std::vector<MissionPlan> plans;
  for (const auto& m : read) plans.push_back(m->plan);
  std::vector<std::string> refusals = planRefusals(plans, filesReadByBatch(read));
  for (const auto& m : read) {
    if (m->exportRefusal) refusals.push_back(*m->exportRefusal);
  }
  for (const std::string& line : refusals) err << asCheckRefusal(line) << '\n';
  // Flushed before the stream is tested below, since a failed write may show only when the buffer
  // is emptied.
  out.flush();
  // The order sets which status wins: with one unreadable mission and one collision both are said
  // on err, but the result is batchRunFailed.
  if (!allRead) return batchRunFailed;
  if (!refusals.empty()) return batchUsageError;
  if (!out) {
    err << "tavo check: the standard output cannot be written\n";
    return batchReportLost;
  }
  return batchSucceeded;
}

int runCheckCommand(const std::vector<std::string>& arguments) {
  // Help is recognised only as the first argument; further on, the word goes to batchRequestOf
  // like any other.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << checkUsageText << std::flush;
    return std::cout ? batchSucceeded : batchReportLost;
  }
  BatchRequest request;
  if (std::string error; !batchRequestOf(arguments, request, error)) {
    // The prefix has 10 characters and 9 are replaced, so the blank after the colon stays: "tavo
    // run: X" becomes "tavo check: X".
    if (error.rfind(runPrefix, 0) == 0) error.replace(0, runPrefix.size() - 1, "tavo check:");
    std::cerr << error << '\n';
    return batchUsageError;
  }
  // getenv gives null when the variable is not set, which modelsSourceOf allows for.
  return runCheck(request, std::getenv(modelsEnvironmentVariable), std::cout, std::cerr);
}

}  // namespace tavo
