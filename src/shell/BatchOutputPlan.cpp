// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchOutputPlan.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "dosfiles/DosNames.hpp"
#include "input/InputError.hpp"
#include "reports/PlotLog.hpp"

namespace tavo {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t fileRead = static_cast<std::size_t>(-1);  // Claim::mission of a file the batch reads

// Who has a file: a mission's planned file, or the batch as a reader.
struct Claim {
  std::size_t mission = fileRead;
  const PlannedFile* file = nullptr;
  std::string readRole;  // a file read: "the mission file ONE.IN", ...
};

// The file a planned name is written into; for a folder that does not exist
// its name: the file cannot be created anyway, and two such names are still
// told apart as DOS would.
FileKey plannedKey(const PlannedFile& file) {
  if (auto key = outputFileKey(file.path)) return *key;
  return FileKey{0, 0, toUpperAscii(fs::path(withSlashes(file.path)).lexically_normal().string())};
}

// "output file 3 of ONE.IN", "the ephemeris file x.oem of ONE.IN", or the
// role of a file read.
std::string described(const std::vector<MissionPlan>& plans, const Claim& claim) {
  if (claim.mission == fileRead) return claim.readRole;
  const std::string mission = shownFileName(plans[claim.mission].mission);
  if (claim.file->role == OutputRole::table) return "output file " + std::to_string(claim.file->number) + " of " + mission;
  return roleSubject(*claim.file) + " " + shownFileName(claim.file->name) + " of " + mission;
}

std::string collision(const std::vector<MissionPlan>& plans, const Claim& earlier, std::size_t mission,
                      const PlannedFile& file, const std::string& subject) {
  const std::string name = shownFileName(plans[mission].mission);
  const std::string shown = shownFileName(file.name);
  const std::string end = "; nothing was run";
  if (earlier.mission != fileRead && earlier.mission != mission) {
    return "tavo run: " + shownFileName(plans[earlier.mission].mission) + " and " + name + " would both write " +
           shown + end;
  }
  if (earlier.mission == mission && earlier.file->role == OutputRole::table && file.role == OutputRole::table) {
    return "tavo run: " + name + " writes output files " + std::to_string(earlier.file->number) + " and " +
           std::to_string(file.number) + " both to " + shown + end;
  }
  const char* overwrite = file.role == OutputRole::table ? "the table would overwrite it" : "it would overwrite it";
  return "tavo run: " + name + ": " + subject + " \"" + shown + "\" is " + described(plans, earlier) + "; " +
         overwrite + end;
}

// The number n of a name STEM_n.PNG, STEM_n.PIC or STEM_n.PAR (upper case);
// 0 for any other name.
long numberedPlotOf(const std::string& upperName, const std::string& upperStem) {
  const std::size_t digits = upperStem.size() + 1;
  if (upperName.size() < digits + 5 || upperName.compare(0, upperStem.size(), upperStem) != 0 ||
      upperName[upperStem.size()] != '_') {
    return 0;
  }
  const std::string extension = upperName.substr(upperName.size() - 4);
  if (extension != ".PNG" && extension != ".PIC" && extension != ".PAR") return 0;
  const std::string number = upperName.substr(digits, upperName.size() - 4 - digits);
  if (number.empty() || number.size() > 12 || number[0] == '0' ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::stol(number);
}

// The plots of a full plot log are written into the current folder, under
// names that the plan cannot list one by one: each name that takes such a
// name (a file of the plan not there yet, or a file in the folder that is a
// file of the plan or of the batch) is refused.
void refuseNumberedPlots(const std::vector<MissionPlan>& plans, const std::map<FileKey, Claim>& claims,
                         std::vector<std::string>& lines) {
  const std::optional<FileKey> here = existingFileKey(".");
  std::vector<std::pair<std::string, FileKey>> present;  // the names of the current folder, upper case
  std::error_code error;
  for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    if (auto key = existingFileKey(it->path())) present.emplace_back(toUpperAscii(it->path().filename().string()), *key);
  }
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (plans[i].numberedPlots == 0) continue;
    const std::string stem = toUpperAscii(fs::path(plans[i].mission).stem().string());
    auto refuse = [&](const std::string& upperName, const Claim& claim) {
      const long n = numberedPlotOf(upperName, stem);
      if (n == 0 || n > plans[i].numberedPlots) return;
      const std::string name = fs::path(plans[i].mission).stem().string() + "_" + std::to_string(n) +
                               upperName.substr(upperName.size() - 4);
      lines.push_back("tavo run: " + shownFileName(plans[i].mission) + ": the plot file \"" + name +
                      "\" of a full plot log is " + described(plans, claim) + "; it would overwrite it; nothing was run");
    };
    for (const auto& [key, claim] : claims) {
      if (here && !key.name.empty() && key.device == here->device && key.inode == here->inode) refuse(key.name, claim);
    }
    for (const auto& [name, key] : present) {
      if (auto claim = claims.find(key); claim != claims.end()) refuse(name, claim->second);
    }
  }
}

}  // namespace

std::string roleSubject(const PlannedFile& file) {
  switch (file.role) {
    case OutputRole::table: return "Output file " + std::to_string(file.number);
    case OutputRole::plotImage:
    case OutputRole::picture:
    case OutputRole::pictureParameters: return "the plot file";
    case OutputRole::ephemeris: return "the ephemeris file";
    case OutputRole::eventSummary: return "the event summary file";
    case OutputRole::runRecord: return "the run record";
  }
  return "the file";
}

std::string recordRole(const PlannedFile& file) {
  switch (file.role) {
    case OutputRole::table: return "table " + std::to_string(file.number);
    case OutputRole::plotImage: return "plot image";
    case OutputRole::picture: return "picture";
    case OutputRole::pictureParameters: return "picture parameters";
    case OutputRole::ephemeris: return "ephemeris";
    case OutputRole::eventSummary: return "event summary";
    case OutputRole::runRecord: return "run record";
  }
  return "file";
}

BatchPlotFiles batchPlotFiles(const std::string& missionName, int plotNumber) {
  std::string stem = fs::path(missionName).stem().string();
  if (plotNumber > 0) stem += "_" + std::to_string(plotNumber);
  return {stem + ".PNG", stem + ".PIC", stem + ".PAR"};
}

std::vector<PlannedFile> plotFilesOf(const std::string& missionName, int plotNumber) {
  const BatchPlotFiles f = batchPlotFiles(missionName, plotNumber);
  return {{OutputRole::plotImage, plotNumber, f.png, f.png},
          {OutputRole::picture, plotNumber, f.picture, f.picture},
          {OutputRole::pictureParameters, plotNumber, f.parameters, f.parameters}};
}

const PlannedFile* MissionPlan::find(OutputRole role) const {
  for (const PlannedFile& f : files) {
    if (f.role == role) return &f;
  }
  return nullptr;
}

MissionPlan planMission(const std::string& missionName, const RunSettings& settings, double intervals,
                        bool writePlots, const ExportRequest& exports) {
  MissionPlan plan;
  plan.mission = missionName;
  for (int k = 1; k <= outputFileCount; ++k) {
    const OutputFile& f = settings.outputFiles[static_cast<std::size_t>(k - 1)];
    if (f.enabled) plan.files.push_back({OutputRole::table, k, f.fileName, dosCreationPath(f.fileName)});
  }
  if (writePlots && settings.plotsEnabled) {
    for (PlannedFile& f : plotFilesOf(missionName, 0)) plan.files.push_back(std::move(f));
    // The log fills at its 2000th point and starts again from its last one:
    // a run of P points draws (P - 1) / 1999 plots before its end.
    const double points = std::ceil(intervals) + 1.0;
    if (points >= plotLogCapacity) plan.numberedPlots = static_cast<long>((points - 1.0) / (plotLogCapacity - 1));
  }
  const std::string stem = fs::path(missionName).stem().string();
  auto add = [&plan](OutputRole role, const std::string& name) { plan.files.push_back({role, 0, name, name}); };
  if (exports.oem) add(OutputRole::ephemeris, exports.oemFile.value_or(stem + ".oem"));
  if (exports.events) add(OutputRole::eventSummary, exports.eventsFile.value_or(stem + ".events.csv"));
  if (exports.record) add(OutputRole::runRecord, stem + ".run.json");
  return plan;
}

std::vector<std::string> planRefusals(const std::vector<MissionPlan>& plans, const std::vector<FileRead>& filesRead) {
  std::vector<std::string> lines;
  std::map<FileKey, Claim> claims;
  for (const FileRead& f : filesRead) {
    if (auto key = existingFileKey(f.path)) claims.emplace(*key, Claim{fileRead, nullptr, f.role});
  }
  // The same mission file twice (by any names) is said once, not for each of its files.
  std::map<FileKey, std::size_t> missions;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const std::optional<FileKey> key = existingFileKey(plans[i].mission);
    if (key && !missions.emplace(*key, i).second) {
      lines.push_back("tavo run: " + shownFileName(plans[i].mission) + " is given twice; nothing was run");
      continue;
    }
    for (const PlannedFile& f : plans[i].files) {
      if (fileKindOf(f.path) == FileKind::nullDevice) continue;
      const auto [it, taken] = claims.emplace(plannedKey(f), Claim{i, &f, {}});
      if (!taken) lines.push_back(collision(plans, it->second, i, f, roleSubject(f)));
    }
  }
  refuseNumberedPlots(plans, claims, lines);
  return lines;
}

std::vector<FileKey> keysOf(const std::vector<FileRead>& filesRead) {
  std::vector<FileKey> keys;
  for (const FileRead& f : filesRead) {
    if (auto key = existingFileKey(f.path)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace tavo
