#pragma once
// The exports of batch mode besides the tables: the ephemeris message
// (--oem), the event summaries (--events) and the run record (--record).
// Each is an observer of the run; a mission run without these options
// writes exactly what it wrote before.
//
// Names: the option with "=FILE" names the file (one mission only); alone it
// names it after the mission file, without its folder and extension, in the
// current folder: MISSION.oem, MISSION.events.csv, MISSION.run.json.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exports/EventSummary.hpp"
#include "exports/OemExport.hpp"
#include "exports/RunRecord.hpp"
#include "input/RunSettings.hpp"
#include "propagation/RunPlan.hpp"
#include "reports/OutputTables.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

struct ExportRequest {
  bool oem = false;
  std::optional<std::string> oemFile;  // --oem=FILE
  bool events = false;
  std::optional<std::string> eventsFile;  // --events=FILE
  bool record = false;
};

// Takes an export option of `tavo run` (--oem, --oem=FILE, --events,
// --events=FILE, --record): true when `argument` is one. error is set for a
// malformed one (an empty FILE).
bool parseExportOption(const std::string& argument, ExportRequest& request, std::string& error);

// The check once the missions are known: a named file serves one mission only.
std::optional<std::string> exportRequestRefusal(const ExportRequest& request, std::size_t missions);

// The export files of one mission, named as above.
struct ExportNames {
  std::optional<std::string> oem, events, record;
  std::vector<std::string> all() const;
};
ExportNames exportNamesOf(const ExportRequest& request, const std::string& missionName);

// Export files that would overwrite a file the batch reads, a table of the
// batch or each other (compared as files on disk): one line each, for the
// batch to refuse before anything runs.
struct ExportingMission {
  std::string name;  // as given
  const RunSettings* settings;
  ExportNames names;
};
std::vector<std::string> exportCollisions(const std::vector<ExportingMission>& missions,
                                          const std::vector<FileRead>& filesRead);

// The exports of one mission's run: their observers for the run driver, and
// after the run the record, the lines of what was written and the failures.
class MissionExports {
 public:
  // models: those the run is built with (runModelsOf the settings).
  MissionExports(ExportNames names, const std::string& missionName, const RunSettings& settings,
                 const RunModels& models, std::vector<FileRead> filesRead);
  // Adds the observers to the run's options and starts the wall clock.
  void wire(RunOptions& options);
  // After the run: closes what is open and writes the run record.
  void finish(const RunResult& result);
  const std::vector<std::string>& written() const { return written_; }
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  ExportNames names_;
  std::string missionName_;
  const RunSettings& settings_;
  RunModels models_;
  std::vector<FileRead> filesRead_;
  std::unique_ptr<OemExport> oem_;
  std::unique_ptr<EventSummaryExport> events_;
  RunTally tally_;
  std::chrono::steady_clock::time_point start_;
  std::vector<std::string> written_, failures_;
};

}  // namespace tavo
