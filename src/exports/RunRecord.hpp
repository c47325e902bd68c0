// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run record: what a run read (names, sizes and SHA-256 of the mission,
// its gravity file and the atmosphere table), how it was set up (degree and
// order, tolerances, force switches, mode, span), how it ended (reason,
// derivative evaluations, accepted and rejected steps, output points, wall
// time) and what it wrote (name, size and SHA-256 of every file), as one
// JSON object; docs/run-record.schema.json describes it. Every file of
// "inputs" and "written" is one line of its own, so that a shell script can
// check it with grep and sed. Its times (start_utc, end_utc,
// last_output_utc) are ISO 8601 UTC with its leap seconds and the zone
// letter Z (runUtcText).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "propagation/Propagation.hpp"

namespace tavo {

struct RecordedFile {
  std::string role;  // "mission", "gravity", "atmosphere", "table 3", "ephemeris", ...
  std::string name;  // as the mission or the command line gives it
  std::filesystem::path path;  // where it is read from or was written to
};

// Counts what the run reported: its output points (the rows of each table:
// in fixed-step mode the epoch is the first) and the time of the last.
class RunTally : public RunObserver {
 public:
  explicit RunTally(bool eventMode) : eventMode_(eventMode) {}
  std::optional<std::string> openingOutputs(const RunPoint& epoch) override;
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override;
  long outputPoints = 0;
  std::optional<double> lastOutputTime;  // s

 private:
  bool eventMode_;
};

// The version of the record's layout (the "schema" key; docs/run-record.schema.json).
constexpr int runRecordSchema = 1;

// What the run really applied, which may be less than the mission asks for:
// a gravity file that was not found gives no field, the U.S. 1976
// atmosphere without its table no drag, and so does an atmosphere model that
// is neither 1 nor 2.
struct RunRecord {
  std::string version;  // of the program
  RecordedFile mission;
  std::vector<RecordedFile> inputs;  // besides the mission: the files the run used
  bool geopotential = false;  // a field beyond the central attraction (degree 2 or more, from a file)
  int gravityDegree = 0, gravityOrder = 0;  // of that field (written 0 without one)
  double tolerance = 0.0, rootTolerance = 0.0;
  bool eventMode = false;
  int eventCode = 0;
  double stepSeconds = 0.0;  // the print step, or the search step in event mode
  bool drag = false, radiationPressure = false, sunGravity = false, moonGravity = false;
  std::string atmosphere;  // the drag model's atmosphere: "US1976" or "Jacchia1970" (written only with drag)
  bool meanElements = false;
  std::vector<std::string> warnings;  // what the run applied instead of what the mission names
  double julianDate0 = 0.0, epochTime = 0.0, finalTime = 0.0;  // days; s; s
  std::string models = "classic";  // the model set that ran: "classic" or "modern"
  RunEnd end = RunEnd::finalTime;
  std::string message;
  long long derivativeEvaluations = 0, acceptedSteps = 0, rejectedSteps = 0;
  long reportedEvents = 0;
  long outputPoints = 0;
  std::optional<double> lastOutputTime;  // s
  double wallSeconds = 0.0;
  std::vector<RecordedFile> written;
};

// The words of the end reasons in a record.
const char* runEndWord(RunEnd end);

// The JSON text of a record: every key in every record (null where it does
// not apply to the run's mode, its drag or its end); every file is read for
// its size and SHA-256 (a file that cannot be read gets null for both).
std::string runRecordJson(const RunRecord& record);

}  // namespace tavo
