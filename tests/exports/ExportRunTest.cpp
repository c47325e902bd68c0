// The exports of whole runs: the ephemeris message read back with a reader
// of its keyword rules against the states the run itself reported, the event
// summaries of the bundled shadow and pass missions against their event
// tables, and the run record of two runs of one mission.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exports/ExportTimes.hpp"
#include "input/MissionTimes.hpp"
#include "exports/OemExport.hpp"
#include "exports/Sha256.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/Batch.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::stringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// An ephemeris message read by the keyword rules of its KVN form: the
// version line first; then "KEYWORD = value" lines, COMMENT lines and blank
// lines; one metadata block between META_START and META_STOP holding the
// mandatory keywords; data lines of an epoch and six numbers after it.
struct OemMessage {
  std::map<std::string, std::string> header, metadata;
  struct State {
    std::string epoch;
    StateVector x;
  };
  std::vector<State> states;
};

OemMessage readOem(const fs::path& path) {
  OemMessage m;
  const std::string text = readWholeFile(path);
  EXPECT_EQ(text.find('\r'), std::string::npos) << "KVN lines end in LF here";
  std::vector<std::string> lines = splitOn(text, '\n');
  EXPECT_TRUE(!lines.empty() && lines.back().empty()) << "the last line has its end";
  if (!lines.empty()) lines.pop_back();
  enum { header, metadata, data } section = header;
  bool sawMetadata = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string line = trimmed(lines[k]);
    if (line.empty() || line.rfind("COMMENT", 0) == 0) continue;
    if (k == 0) EXPECT_EQ(line.rfind("CCSDS_OEM_VERS", 0), 0u) << "the version comes first";
    if (line == "META_START") {
      EXPECT_NE(section, metadata);
      section = metadata;
      sawMetadata = true;
      continue;
    }
    if (line == "META_STOP") {
      EXPECT_EQ(section, metadata);
      section = data;
      continue;
    }
    if (section != data) {
      const auto equals = line.find('=');
      EXPECT_NE(equals, std::string::npos) << line;
      if (equals == std::string::npos) continue;
      const std::string key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
      EXPECT_FALSE(key.empty() || value.empty()) << line;
      auto& block = section == header ? m.header : m.metadata;
      EXPECT_TRUE(block.emplace(key, value).second) << key << " given twice";
      continue;
    }
    std::istringstream fields(line);
    OemMessage::State s;
    fields >> s.epoch;
    for (double& v : s.x) fields >> v;
    std::string rest;
    EXPECT_TRUE(fields && !(fields >> rest)) << "not an epoch and six numbers: " << line;
    m.states.push_back(s);
  }
  EXPECT_TRUE(sawMetadata);
  for (const char* key : {"CCSDS_OEM_VERS", "CREATION_DATE", "ORIGINATOR"}) EXPECT_TRUE(m.header.count(key)) << key;
  for (const char* key : {"OBJECT_NAME", "OBJECT_ID", "CENTER_NAME", "REF_FRAME", "TIME_SYSTEM", "START_TIME",
                          "STOP_TIME"}) {
    EXPECT_TRUE(m.metadata.count(key)) << key;
  }
  return m;
}

// Records every state the run reports: the epoch row (fixed-step) and the output points.
struct StateRecorder : RunObserver {
  explicit StateRecorder(bool eventMode) : eventMode(eventMode) {}
  std::optional<std::string> openingOutputs(const RunPoint& epoch) override {
    if (!eventMode) states.push_back({epoch.t, epoch.state});
    return std::nullopt;
  }
  std::optional<std::string> outputPoint(const RunPoint& p, bool) override {
    states.push_back({p.t, p.state});
    return std::nullopt;
  }
  bool eventMode;
  std::vector<std::pair<double, StateVector>> states;
};

class OemRunTest : public ScratchFolderTest {
 protected:
  void roundTrip(RunSettings settings, const OrbitalElements& elements, std::size_t expectedStates) {
    RunHarness harness(settings, elements);
    const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
    OemExport oem("T.oem", {"TEST", "TEST", "TAVO", "2024-01-01T00:00:00"}, models.output, settings.eventMode);
    StateRecorder recorder(settings.eventMode);
    RunOptions options = RunHarness::withoutSummaries();
    options.observers = {&oem, &recorder};
    const RunResult result = harness.run(options);
    ASSERT_EQ(result.end, RunEnd::finalTime) << result.message;
    ASSERT_TRUE(oem.written()) << oem.failure();

    const OemMessage m = readOem("T.oem");
    EXPECT_EQ(m.header.at("CCSDS_OEM_VERS"), "2.0");
    EXPECT_EQ(m.metadata.at("CENTER_NAME"), "EARTH");
    EXPECT_EQ(m.metadata.at("REF_FRAME"), "TOD");
    EXPECT_EQ(m.metadata.at("TIME_SYSTEM"), "UTC");
    ASSERT_EQ(recorder.states.size(), expectedStates);
    ASSERT_EQ(m.states.size(), recorder.states.size());
    const double jd0 = missionTimesOf(harness.settings).julianDate0;
    for (std::size_t k = 0; k < m.states.size(); ++k) {
      // The epochs to the microsecond they are written with; the numbers
      // with 17 digits, which give back the double that was written.
      EXPECT_EQ(m.states[k].epoch, isoTimeText(jd0, recorder.states[k].first, 6)) << k;
      for (int i = 0; i < 6; ++i) EXPECT_EQ(m.states[k].x[i], recorder.states[k].second[i]) << k << " " << i;
    }
    EXPECT_EQ(m.metadata.at("START_TIME"), m.states.front().epoch);
    EXPECT_EQ(m.metadata.at("STOP_TIME"), m.states.back().epoch);
  }
};

TEST_F(OemRunTest, FixedStepStatesReadBackAsTheRunReportedThem) {
  // A quarter day every 10 minutes: the epoch and 36 print times.
  roundTrip(twoBodySettings(0.25, 10.0), initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0), 37);
}

TEST_F(OemRunTest, EventModeStatesAreTheReportedEventsWithTheirSpan) {
  RunSettings s = twoBodySettings(0.5, 10.0);
  makeEventMission(s, 8, 0.0, 60.0);  // ascending nodes, about 97 minutes apart
  s.rootTolerance = 1e-3;
  roundTrip(s, initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0), 7);
}

// A run stopped just after an output point ends with a row at that time
// again (the tables keep it, as the program always wrote them); the message
// holds each time once, so that a reader can interpolate it.
TEST_F(OemRunTest, AStopJustAfterAnOutputPointWritesNoTimeTwice) {
  RunHarness harness(twoBodySettings(0.25, 10.0), initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0));
  const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
  OemExport oem("T.oem", {"TEST", "TEST", "TAVO", "2024-01-01T00:00:00"}, models.output, false);
  int points = 0;
  RunOptions options = RunHarness::withoutSummaries();
  options.outputPoint = [&points](double, const StateVector&) { ++points; };
  options.stopRequested = [&points] { return points >= 5; };
  options.observers = {&oem};
  ASSERT_EQ(harness.run(options).end, RunEnd::aborted);
  const auto rows = fileLines("T1.OUT");
  ASSERT_EQ(rows.size(), 3u + 1u + 6u);
  EXPECT_EQ(rows[rows.size() - 1].substr(0, 35), rows[rows.size() - 2].substr(0, 35)) << "the stop's row";
  const OemMessage m = readOem("T.oem");
  ASSERT_EQ(m.states.size(), 6u);  // the epoch and five print times
  for (std::size_t k = 1; k < m.states.size(); ++k) EXPECT_LT(m.states[k - 1].epoch, m.states[k].epoch) << k;
  EXPECT_EQ(m.metadata.at("STOP_TIME"), m.states.back().epoch);
}

// Missions of examples/ copied into the scratch folder and run in a batch.
class ExampleExportTest : public ScratchFolderTest {
 protected:
  int runExamples(const std::vector<std::string>& arguments) {
    const fs::path examples = fs::path(TAVO_SOURCE_DIR) / "examples";
    for (const auto& entry : fs::directory_iterator(examples)) fs::copy_file(entry.path(), folder() / entry.path().filename(), fs::copy_options::overwrite_existing);
    BatchRequest request;
    std::string error;
    EXPECT_TRUE(parseBatchArguments(arguments, request, error)) << error;
    request.jobs = 1;
    out.str("");
    err.str("");
    return runBatch(request, out, err);
  }
  std::ostringstream out, err;
};

struct TableEvent {
  double days;
  std::string type;
};

// The data rows of an event table: the days column and the event type.
std::vector<TableEvent> tableEvents(const std::string& table) {
  std::vector<TableEvent> events;
  const auto lines = fileLines(table);
  for (std::size_t k = 3; k < lines.size(); ++k) {
    events.push_back({rowDays(lines[k]), trimmed(splitOn(lines[k], ',').back())});
  }
  return events;
}

std::vector<std::map<std::string, std::string>> csvRows(const std::string& file) {
  std::vector<std::string> lines = splitOn(readWholeFile(file), '\n');
  lines.pop_back();
  const std::vector<std::string> names = splitOn(lines.at(0), ',');
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> fields = splitOn(lines[k], ',');
    EXPECT_EQ(fields.size(), names.size()) << lines[k];
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < names.size() && i < fields.size(); ++i) row[names[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

// Every pair of the summary is two rows of the table: its start a row of the
// start type, its end the next row, of the end type; every row of the table
// is in the summary once.
void expectPairsMatchTable(const std::string& csv, const std::string& table, const std::string& startType,
                           const std::string& endType) {
  const auto events = tableEvents(table);
  const auto rows = csvRows(csv);
  ASSERT_GT(rows.size(), 5u);
  // The days are written to 1e-9 days, the table to 1e-7: they agree to its last digit.
  auto at = [&](std::size_t k, const std::string& days) { return std::fabs(events.at(k).days - std::stod(days)) < 6e-8; };
  std::size_t next = 0;
  for (const auto& row : rows) {
    if (!row.at("start_days").empty()) {
      ASSERT_LT(next, events.size());
      EXPECT_TRUE(at(next, row.at("start_days"))) << row.at("start_days");
      EXPECT_EQ(events[next].type, startType);
      ++next;
    }
    if (!row.at("end_days").empty()) {
      ASSERT_LT(next, events.size());
      EXPECT_TRUE(at(next, row.at("end_days"))) << row.at("end_days");
      EXPECT_EQ(events[next].type, endType);
      ++next;
    }
    if (!row.at("start_days").empty() && !row.at("end_days").empty()) {
      EXPECT_NEAR(std::stod(row.at("duration_s")),
                  86400.0 * (std::stod(row.at("end_days")) - std::stod(row.at("start_days"))), 2e-3);
      EXPECT_EQ(row.at("note").empty() || row.at("note") == "penumbra only", true) << row.at("note");
    } else {
      EXPECT_FALSE(row.at("note").empty());
    }
  }
  EXPECT_EQ(next, events.size());
}

TEST_F(ExampleExportTest, ShadowSummariesPairTheEventTableWithTheUmbraInside) {
  ASSERT_EQ(runExamples({"--no-plots", "--events", "ECLIPSE.IN"}), batchSucceeded) << err.str();
  EXPECT_NE(out.str().find("ECLIPSE.IN: wrote ECLIPSE.events.csv\n"), std::string::npos) << out.str();
  expectPairsMatchTable("ECLIPSE.events.csv", "ECLIPSE4.OUT", "Entrance", "Exit");
  // This orbit goes through the umbra every time: it lies inside the penumbra pass, a little shorter.
  for (const auto& row : csvRows("ECLIPSE.events.csv")) {
    if (row.at("start_utc").empty() || row.at("end_utc").empty()) continue;
    ASSERT_FALSE(row.at("umbra_start_utc").empty());
    EXPECT_GT(row.at("umbra_start_utc"), row.at("start_utc"));
    EXPECT_LT(row.at("umbra_end_utc"), row.at("end_utc"));
    const double penumbra = std::stod(row.at("duration_s")), umbra = std::stod(row.at("umbra_duration_s"));
    EXPECT_LT(umbra, penumbra);
    EXPECT_GT(umbra, penumbra - 60.0);
  }
}

TEST_F(ExampleExportTest, PassSummariesPairTheEventTableWithTheirPeaks) {
  ASSERT_EQ(runExamples({"--no-plots", "--events", "PASSES.IN"}), batchSucceeded) << err.str();
  expectPairsMatchTable("PASSES.events.csv", "PASSES5.OUT", "Rise", "Set");
  for (const auto& row : csvRows("PASSES.events.csv")) {
    if (row.at("start_utc").empty() || row.at("end_utc").empty()) continue;
    // Above the 5 degree threshold of the mission, between rise and set; the
    // range at the peak below the range at the horizon threshold (~1800 km).
    EXPECT_GT(std::stod(row.at("peak_elevation_deg")), 5.0);
    EXPECT_GT(row.at("peak_utc"), row.at("start_utc"));
    EXPECT_LT(row.at("peak_utc"), row.at("end_utc"));
    EXPECT_LT(std::stod(row.at("peak_range_km")), 1800.0);
  }
}

// The lines of a run record without its wall time.
std::string withoutWallTime(const std::string& record) {
  std::string kept;
  for (const std::string& line : splitOn(record, '\n')) {
    if (line.find("\"wall_time_s\"") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

TEST_F(ExampleExportTest, ASecondRunOfAMissionGivesTheSameRecordButItsWallTime) {
  ASSERT_EQ(runExamples({"--no-plots", "--record", "PASSES.IN"}), batchSucceeded) << err.str();
  const std::string first = readWholeFile("PASSES.run.json");
  ASSERT_EQ(runExamples({"--no-plots", "--record", "PASSES.IN"}), batchSucceeded) << err.str();
  const std::string second = readWholeFile("PASSES.run.json");
  EXPECT_EQ(withoutWallTime(first), withoutWallTime(second));
  // What the hashes stand for: the files as they are.
  for (const char* file : {"PASSES.IN", "EGM96.GRV", "ATMOS76.DAT", "PASSES2.OUT", "PASSES5.OUT"}) {
    EXPECT_NE(first.find("\"sha256\": \"" + sha256Hex(readWholeFile(file)) + "\""), std::string::npos) << file;
  }
  for (const char* field : {"\"end_reason\": \"final time\"", "\"reported_events\": 14", "\"output_points\": 14",
                            "\"rejected_steps\": 0", "\"mode\": \"event\"", "\"gravity_degree\": 8"}) {
    EXPECT_NE(first.find(field), std::string::npos) << field;
  }
  EXPECT_EQ(first.find("\"derivative_evaluations\": 0,"), std::string::npos);
}

TEST_F(ExampleExportTest, ExportsThatWouldOverwriteTheBatchsFilesAreRefusedBeforeAnything) {
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  const Case cases[] = {
      {{"--oem=PASSES.IN", "PASSES.IN"}, "is the mission file PASSES.IN"},
      {{"--events=PASSES5.OUT", "PASSES.IN"}, "is output file 5 of PASSES.IN"},
      {{"--oem=x.oem", "--events=X.OEM", "PASSES.IN"}, "is the ephemeris file x.oem of PASSES.IN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runExamples(c.arguments), batchUsageError);
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists("PASSES5.OUT") || fs::exists("x.oem"));
    EXPECT_EQ(readWholeFile("PASSES.IN"), readWholeFile(fs::path(TAVO_SOURCE_DIR) / "examples" / "PASSES.IN"));
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove(entry.path());
  }
  BatchRequest request;
  std::string error;
  EXPECT_FALSE(parseBatchArguments({"--oem=A.oem", "A.IN", "B.IN"}, request, error));
  EXPECT_NE(error.find("--oem=FILE names the file of one mission"), std::string::npos) << error;
  EXPECT_FALSE(parseBatchArguments({"--events=", "A.IN"}, request, error));
}

}  // namespace
}  // namespace tavo
