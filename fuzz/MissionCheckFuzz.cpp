// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: `tavo check` on one mission in a scratch folder (named by its
// whole path: the fuzzer reads its corpus from the current folder, which
// stays as it is); its gravity file and ATMOS76.DAT come from the data
// folder, so that the set-up, the mean elements and the derived quantities
// are reached.
//
// Promises checked: the check ends with the status of a mission taken (0), a
// mission refused (1) or a plan that tavo run would refuse (2); a refusal is
// one line on stderr naming the mission and nothing on stdout, or, for a
// mission read whose run could not create a file, its report and a line per
// such file; a report names
// the mission, has a line for every value line of the template (and no more:
// a value's text never splits a line); and the check writes no file.

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "FuzzScratch.hpp"
#include "input/InputError.hpp"
#include "input/MissionFields.hpp"
#include "shell/CheckCommand.hpp"

namespace {

constexpr const char* missionName = "FUZZ.IN";

const tavo::testing::ScratchFolder& scratch() {
  static const tavo::testing::ScratchFolder folder;
  return folder;
}

std::set<std::string> entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  const testing::ScratchFolder& folder = scratch();
  const std::string path = folder.write(missionName, fuzz::asText(data, size)).string();
  const std::string shown = shownFileName(path);
  const std::set<std::string> before = entries(folder.path());

  BatchRequest request;
  request.missions = {path};
  std::ostringstream out, err;
  const int status = runCheck(request, nullptr, out, err);
  const std::string report = out.str(), said = err.str();

  fuzz::require(entries(folder.path()) == before, "the check writes no file", said);
  fuzz::require(status == batchSucceeded || status == batchRunFailed || status == batchUsageError,
                "the status is 0, 1 or 2", said);
  if (status == batchRunFailed && report.empty()) {
    fuzz::require(startsWith(said, shown) && said.find('\n') == said.size() - 1,
                  "a refusal is one line naming the mission", said);
    return 0;
  }
  fuzz::require(startsWith(report, shown + ": tavo run takes it"), "the report names the mission",
                report);
  for (const MissionField& f : missionFields) {
    if (f.part != 0) continue;
    char start[16];
    std::snprintf(start, sizeof start, "\n  %3d  ", f.line);
    fuzz::require(report.find(start + std::string(f.name)) != std::string::npos, "every value line is reported",
                  f.name);
  }
  // The values are the file's own text, which no line end splits: the
  // report is its title and warnings (the mission's name first), one line per
  // value line and the derived block, line for line.
  std::istringstream lines(report);
  std::size_t valueLines = 0, wholeLines = 0;
  for (const MissionField& f : missionFields) wholeLines += f.part == 0 ? 1 : 0;
  for (std::string line; std::getline(lines, line);) {
    const bool value = line.size() > 7 && line.compare(0, 2, "  ") == 0 && line.compare(5, 2, "  ") == 0 &&
                       std::isdigit(static_cast<unsigned char>(line[4]));
    valueLines += value ? 1 : 0;
    fuzz::require(value || startsWith(line, shown + ": ") || startsWith(line, "  ") || line == " derived:",
                  "every line of the report is a title, a value, a derived quantity or a warning", line);
  }
  fuzz::require(valueLines == wholeLines, "one line per value line", report);
  if (status == batchRunFailed) {
    // A mission read whose run could not create a file it writes.
    std::istringstream faults(said);
    for (std::string line; std::getline(faults, line);)
      fuzz::require(startsWith(line, shown + ": ") && line.size() > 33 &&
                        line.compare(line.size() - 33, 33, "; tavo run would fail the mission") == 0,
                    "a file the run could not create is said as failing the mission", line);
  } else if (status == batchUsageError) {
    std::istringstream refusals(said);
    for (std::string line; std::getline(refusals, line);)
      fuzz::require(startsWith(line, "tavo check: ") && line.find("tavo run would refuse the batch") != std::string::npos,
                    "a refused plan is said as tavo run would refuse it", line);
  } else {
    fuzz::require(said.empty(), "a mission taken has nothing on stderr", said);
  }
  return 0;
}
