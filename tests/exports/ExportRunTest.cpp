// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The exports of whole runs: the ephemeris message read back with a reader
// of its keyword rules against the states the run itself reported, the event
// summaries of the bundled shadow and pass missions against their event
// tables, their peaks and umbras against the tables of the orbit printed
// every second, and the run record of two runs of one mission.

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exports/EventSummary.hpp"
#include "exports/ExportTimes.hpp"
#include "input/MissionTimes.hpp"
#include "exports/OemExport.hpp"
#include "exports/Sha256.hpp"
#include "exports/OemKvn.hpp"
#include "input/MissionTemplate.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/Batch.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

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

// The native states of the run, from the states of the message: rotated
// back with ERFA alone (the frame's instant is 0 h UTC of the epoch date in
// TT: TAI - UTC was 28 s in January 1994).
StateVector nativeFrom(const StateVector& x, const std::string& frame) {
  const double tt1 = 2449357.5, tt2 = (28.0 + 32.184) / 86400.0;
  double r[3][3];
  if (frame == "GCRF") eraPnm06a(tt1, tt2, r);
  if (frame == "EME2000") eraPnm80(tt1, tt2, r);
  if (frame == "TOD") eraIr(r);
  double p[3] = {x[0], x[1], x[2]}, v[3] = {x[3], x[4], x[5]}, rp[3], rv[3];
  eraRxp(r, p, rp);
  eraRxp(r, v, rv);
  return {rp[0], rp[1], rp[2], rv[0], rv[1], rv[2]};
}

class OemRunTest : public ScratchFolderTest {
 protected:
  void roundTrip(RunSettings settings, const OrbitalElements& elements, ExchangeFrame frame,
                 std::size_t expectedStates) {
    RunHarness harness(settings, elements);
    const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
    OemExport oem("T.oem", {frame, {"TEST", "TEST", "TAVO", "2024-01-01T00:00:00"}}, models);
    StateRecorder recorder(settings.eventMode);
    RunOptions options = RunHarness::withoutSummaries();
    options.observers = {&oem, &recorder};
    const RunResult result = harness.run(options);
    ASSERT_EQ(result.end, RunEnd::finalTime) << result.message;
    ASSERT_TRUE(oem.written()) << oem.failure();

    const OemMessage m = readOem("T.oem");
    EXPECT_EQ(m.header.at("CCSDS_OEM_VERS"), "2.0");
    EXPECT_EQ(m.metadata.at("CENTER_NAME"), "EARTH");
    EXPECT_EQ(m.metadata.at("REF_FRAME"), exchangeFrameName(frame));
    EXPECT_EQ(m.metadata.count("REF_FRAME_EPOCH"), frame == ExchangeFrame::trueOfDate ? 1u : 0u);
    if (frame == ExchangeFrame::trueOfDate) {
      EXPECT_EQ(m.metadata.at("REF_FRAME_EPOCH"), "1994-01-05T00:00:00.000000");
    }
    EXPECT_EQ(m.metadata.at("TIME_SYSTEM"), "UTC");
    EXPECT_EQ(m.metadata.at("INTERPOLATION"), "LAGRANGE");
    ASSERT_EQ(recorder.states.size(), expectedStates);
    ASSERT_EQ(m.states.size(), recorder.states.size());
    const double jd0 = missionTimesOf(harness.settings).julianDate0;
    for (std::size_t k = 0; k < m.states.size(); ++k) {
      // The epochs to the microsecond they are written with (no leap second
      // falls in the run: true UTC is the program's clock).
      EXPECT_EQ(m.states[k].epoch, isoTimeText(jd0, recorder.states[k].first, 6)) << k;
      // Taken back, the states that were rotated: to rounding (1e-15 of the
      // radius, 7 mm/s of it the velocity's), and the frame's own exactly.
      const StateVector native = nativeFrom(m.states[k].x, exchangeFrameName(frame));
      for (int i = 0; i < 6; ++i) {
        const double scale = i < 3 ? 7000.0 : 7.5;
        if (frame == ExchangeFrame::trueOfDate) {
          EXPECT_EQ(native[i], recorder.states[k].second[i]) << k << " " << i;
        } else {
          EXPECT_NEAR(native[i], recorder.states[k].second[i], 4e-15 * scale) << k << " " << i;
        }
      }
    }
    EXPECT_EQ(m.metadata.at("START_TIME"), m.states.front().epoch);
    EXPECT_EQ(m.metadata.at("STOP_TIME"), m.states.back().epoch);
  }
};

TEST_F(OemRunTest, FixedStepStatesInEachFrameTakeBackToTheRunsOwn) {
  // A quarter day every 10 minutes: the epoch and 36 print times.
  for (ExchangeFrame frame : {ExchangeFrame::gcrf, ExchangeFrame::eme2000, ExchangeFrame::trueOfDate}) {
    roundTrip(twoBodySettings(0.25, 10.0), initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0), frame, 37);
  }
}

// A run stopped just after an output point ends with a row at that time
// again (the tables keep it, as the program always wrote them); the message
// holds each time once, so that a reader can interpolate it.
TEST_F(OemRunTest, AStopJustAfterAnOutputPointWritesNoTimeTwice) {
  RunHarness harness(twoBodySettings(0.25, 10.0), initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0));
  const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
  OemExport oem("T.oem", {ExchangeFrame::gcrf, {"TEST", "TEST", "TAVO", "2024-01-01T00:00:00"}}, models);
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

// The bundled files of examples/ (never what a user's runs left there)
// copied into the scratch folder, and missions of them run in a batch.
class ExampleExportTest : public ScratchFolderTest {
 protected:
  int runExamples(const std::vector<std::string>& arguments) {
    const fs::path examples = fs::path(TAVO_SOURCE_DIR) / "examples";
    for (const std::string& name : splitOn(TAVO_EXAMPLE_FILES, ','))
      fs::copy_file(examples / name, folder() / name, fs::copy_options::overwrite_existing);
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

// The refined columns of the summaries against the tables of the same orbit
// printed every second: the peak of a pass is the vertex of the parabola
// through the highest elevation row of the site table and its neighbours,
// the umbra's entrance and exit are where (180 - phase) - umbra of the
// shadow table changes sign (linear between rows). Both are good to well
// under a millisecond for a pass or an eclipse of a low orbit; the summary
// writes whole milliseconds, refined to its least tolerance of 1e-4 s.
class SummaryAgainstTablesTest : public ScratchFolderTest {
 protected:
  static constexpr double runDays = 0.2;
  RunSettings orbit() const {
    RunSettings s = twoBodySettings(runDays, 1.0 / 60.0);
    s.siteLatitude = 40.0;  // two passes, of 30 and 32 degrees
    s.siteLongitude = 230.0;
    s.siteAltitude = 1600.0;
    s.rootTolerance = 1e-6;  // the summary's own least tolerance decides
    s.eventCode = EventCode::earthShadow;  // the shadow table's shadow, in fixed-step mode too
    for (OutputFile& f : s.outputFiles) f.enabled = false;
    s.outputFiles[tableIndex(OutputTable::shadow)].enabled = true;
    s.outputFiles[tableIndex(OutputTable::site)].enabled = true;
    return s;
  }
  static OrbitalElements elements() { return initialElements(6778.137, 0.0005, 51.6, 0.0, 45.0, 0.0); }

  // The summary rows of an event run of the orbit.
  std::vector<std::map<std::string, std::string>> summaryOf(int code, double threshold) {
    RunSettings s = orbit();
    makeEventMission(s, code, threshold, 60.0);
    for (OutputFile& f : s.outputFiles) f.enabled = false;
    RunHarness harness(s, elements());
    EventSummaryExport summary("E.CSV", runModelsOf(harness.settings, harness.gravity.j2));
    RunOptions options = RunHarness::withoutSummaries();
    options.observers = {&summary};
    EXPECT_EQ(harness.run(options).end, RunEnd::finalTime);
    EXPECT_TRUE(summary.written()) << summary.failure();
    return csvRows("E.CSV");
  }

  // The rows of a table of the 1-s run: its time (s) and its values.
  struct Row {
    double t;
    std::vector<double> values;
  };
  static std::vector<Row> tableRows(const std::string& table, double epochTime) {
    std::vector<Row> rows;
    const auto lines = fileLines(table);
    for (std::size_t k = 3; k < lines.size(); ++k) {
      Row row{epochTime + static_cast<double>(k - 3), {}};
      const auto fields = splitOn(lines[k], ',');
      for (std::size_t f = 3; f < fields.size(); ++f) row.values.push_back(std::stod(fields[f]));
      rows.push_back(row);
    }
    return rows;
  }
};

// s since 0 h UT of the epoch date (5 January 1994) of an ISO time of the summary.
double simTimeOf(const std::string& iso) {
  const int day = std::stoi(iso.substr(8, 2));
  return (day - 5) * 86400.0 + std::stoi(iso.substr(11, 2)) * 3600.0 + std::stoi(iso.substr(14, 2)) * 60.0 +
         std::stod(iso.substr(17));
}

TEST_F(SummaryAgainstTablesTest, PeakElevationTimeAndUmbraEntranceAndExitMatchTheOneSecondTables) {
  {
    RunHarness fixed(orbit(), elements());
    ASSERT_EQ(fixed.run().end, RunEnd::finalTime);
  }
  const double epochTime = 45000.0;
  const auto site = tableRows("T5.OUT", epochTime);
  const auto shadow = tableRows("T4.OUT", epochTime);
  ASSERT_EQ(site.size(), static_cast<std::size_t>(runDays * 86400.0) + 1);

  // Peaks of the site table above 5 degrees, and umbra sign changes.
  std::vector<double> peaks, entrances, exits;
  for (std::size_t k = 1; k + 1 < site.size(); ++k) {
    const double a = site[k - 1].values[1], e = site[k].values[1], b = site[k + 1].values[1];
    if (e > 5.0 && e >= a && e > b) peaks.push_back(site[k].t + 0.5 * (a - b) / (a - 2.0 * e + b));
  }
  auto umbraValue = [&](std::size_t k) { return (180.0 - shadow[k].values[3]) - shadow[k].values[1]; };
  for (std::size_t k = 0; k + 1 < shadow.size(); ++k) {
    const double v = umbraValue(k), w = umbraValue(k + 1);
    if ((v < 0.0) == (w < 0.0)) continue;
    (v > 0.0 ? entrances : exits).push_back(shadow[k].t + v / (v - w));
  }
  ASSERT_GE(peaks.size(), 2u);
  ASSERT_GE(entrances.size(), 2u);

  // A millisecond for the summary's rounding, one more for the tables'.
  constexpr double tolerance = 2e-3;
  auto nearest = [](const std::vector<double>& times, double t) {
    double best = times.front();
    for (double x : times) best = std::fabs(x - t) < std::fabs(best - t) ? x : best;
    return best;
  };
  int pinned = 0;
  for (const auto& row : summaryOf(13, 5.0)) {
    if (row.at("peak_utc").empty()) continue;
    const double t = simTimeOf(row.at("peak_utc"));
    EXPECT_NEAR(t, nearest(peaks, t), tolerance) << row.at("peak_utc");
    ++pinned;
  }
  EXPECT_EQ(pinned, static_cast<int>(peaks.size()));  // both passes lie inside the run
  pinned = 0;
  for (const auto& row : summaryOf(11, 0.0)) {
    if (row.at("umbra_start_utc").empty()) continue;
    const double in = simTimeOf(row.at("umbra_start_utc")), out = simTimeOf(row.at("umbra_end_utc"));
    EXPECT_NEAR(in, nearest(entrances, in), tolerance) << row.at("umbra_start_utc");
    EXPECT_NEAR(out, nearest(exits, out), tolerance) << row.at("umbra_end_utc");
    ++pinned;
  }
  EXPECT_GE(pinned, 2);  // the last eclipse of the tables ends after the run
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

// The unit of the last digit a table field is printed with: 1e-8 for
// "10.98408036", 1e-6 * 10^3 for "6.771462D+03".
double lastDigitUnit(const std::string& field) {
  const std::string text = trimmed(field);
  const auto exponent = text.find_first_of("DE");
  const std::string mantissa = text.substr(0, exponent);
  const auto point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int power = exponent == std::string::npos ? 0 : std::stoi(text.substr(exponent + 1));
  return std::pow(10.0, power - decimals);
}

double tableNumber(std::string field) {
  for (char& c : field) {
    if (c == 'D') c = 'E';
  }
  return std::stod(field);
}

// The rows of two tables hold the same texts, and numbers that differ by at
// most one unit in their last printed digit (the rounding of a value that
// lies near a half unit; the unit itself to the precision of a double).
void expectSameWithinPrintDigits(const std::string& a, const std::string& b) {
  const auto rowsA = fileLines(a), rowsB = fileLines(b);
  ASSERT_EQ(rowsA.size(), rowsB.size()) << a;
  for (std::size_t r = 0; r < rowsA.size(); ++r) {
    if (rowsA[r] == rowsB[r]) continue;
    const auto fa = splitOn(rowsA[r], ','), fb = splitOn(rowsB[r], ',');
    ASSERT_EQ(fa.size(), fb.size()) << a << " row " << r;
    for (std::size_t k = 0; k < fa.size(); ++k) {
      if (fa[k] == fb[k]) continue;
      ASSERT_EQ(fa[k].size(), fb[k].size()) << a << " row " << r << ": " << fa[k] << " " << fb[k];
      EXPECT_LE(std::fabs(tableNumber(fa[k]) - tableNumber(fb[k])), lastDigitUnit(fa[k]) * 1.001)
          << a << " row " << r << ": " << fa[k] << " " << fb[k];
    }
  }
}

TEST_F(ExampleExportTest, Leo40StartedFromItsOwnEphemerisGivesItsTablesAgain) {
  ASSERT_EQ(runExamples({"--no-plots", "--oem", "LEO40.IN"}), batchSucceeded) << err.str();
  std::map<std::string, std::string> tables;
  for (int k = 1; k <= 6; ++k) {
    const std::string name = "LEO" + std::to_string(k) + ".OUT";
    tables[name] = readWholeFile(name);
  }
  fs::rename("LEO40.oem", "START.oem");
  ASSERT_EQ(runExamples({"--no-plots", "--initial-state=START.oem", "--record", "LEO40.IN"}), batchSucceeded)
      << err.str();
  for (const auto& [name, text] : tables) {
    std::ofstream("FIRST.OUT", std::ios::binary) << text;
    expectSameWithinPrintDigits("FIRST.OUT", name);
  }
  EXPECT_NE(readWholeFile("LEO40.run.json").find("{\"role\": \"initial state\", \"name\": \"START.oem\", \"bytes\": "),
            std::string::npos);
  // A grid of its own leaves the tables as they were, byte for byte.
  ASSERT_EQ(runExamples({"--no-plots", "--oem=G.oem", "--oem-step=60", "--oem-frame=EME2000", "--object-id=1998-067A",
                         "LEO40.IN"}),
            batchSucceeded)
      << err.str();
  for (const auto& [name, text] : tables) EXPECT_EQ(readWholeFile(name), text) << name;
  const OemMessage m = readOem("G.oem");
  EXPECT_EQ(m.states.size(), 1441u);
  EXPECT_EQ(m.metadata.at("REF_FRAME"), "EME2000");
  EXPECT_EQ(m.metadata.at("OBJECT_ID"), "1998-067A");
  fs::rename("START.oem", "LEO40.oem");
  ASSERT_EQ(runExamples({"--no-plots", "--initial-state=LEO40.oem", "LEO40.IN"}), batchSucceeded) << err.str();
  for (const auto& [name, text] : tables) {
    std::ofstream("FIRST.OUT", std::ios::binary) << text;
    expectSameWithinPrintDigits("FIRST.OUT", name);
  }
}

TEST_F(ExampleExportTest, EphemerisOptionsThatCannotBeMetAreRefusedBeforeAnything) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string said;
  } cases[] = {
      {{"--no-plots", "--oem", "PASSES.IN"}, batchUsageError,
       "tavo run: PASSES.IN: an event-mode run writes an ephemeris (--oem) only with --oem-step=SECONDS"},
      {{"--no-plots", "--oem", "--oem-step=60", "--object-id=ISS ZARYA ", "LEO40.IN"}, batchUsageError,
       "--object-id=ISS ZARYA  is refused: the ephemeris header's OBJECT_ID must be printable ASCII"},
      {{"--no-plots", "--oem", "--oem-frame=ITRF", "LEO40.IN"}, batchUsageError,
       "--oem-frame=ITRF is not a frame: GCRF, EME2000 or TOD"},
      {{"--no-plots", "--oem", "--oem-step=0.0001", "LEO40.IN"}, batchUsageError, "needs a step of at least 0.001 s"},
      {{"--no-plots", "--oem", "--oem-step=1e-3", "GEOWEEK.IN"}, batchUsageError,
       "a state every 0.001 s would be 6.05e+08 states, above the 1e+07 an ephemeris holds"},
      {{"--no-plots", "--oem-step=60", "LEO40.IN"}, batchUsageError, "give --oem too"},
      {{"--no-plots", "--initial-state=NONE.oem", "LEO40.IN"}, batchRunFailed,
       "tavo run: NONE.oem: the file is not there; nothing was run"},
      {{"--no-plots", "--initial-state=LEO40.IN", "LEO40.IN"}, batchRunFailed,
       "tavo run: LEO40.IN line 1: expected CCSDS_OEM_VERS first"},
  };
  for (const Case& c : cases) {
    std::string error;
    BatchRequest request;
    const int status = parseBatchArguments(c.arguments, request, error) ? runExamples(c.arguments) : batchUsageError;
    EXPECT_EQ(status, c.status) << c.said;
    EXPECT_NE((error + err.str()).find(c.said), std::string::npos) << error << err.str();
    EXPECT_FALSE(fs::exists("LEO1.OUT") || fs::exists("PASSES5.OUT")) << c.said;
  }
  // A mission whose name the header cannot take, refused with its ephemeris; an
  // epoch its states do not hold.
  ASSERT_EQ(runExamples({"--no-plots", "--oem", "LEO40.IN"}), batchSucceeded) << err.str();
  fs::copy_file("LEO40.IN", "M\xc3\x9cNCHEN.IN");
  EXPECT_EQ(runExamples({"--no-plots", "--oem", "M\xc3\x9cNCHEN.IN"}), batchUsageError);
  EXPECT_NE(err.str().find("OBJECT_NAME must be printable ASCII"), std::string::npos) << err.str();
  // Before 1960 there is no UTC to write its epochs in.
  writeMissionWith("LEO40.IN", "EARLY.IN", {{missionLine::epochDate, "1, 5, 1950"}});
  EXPECT_EQ(runExamples({"--no-plots", "--oem", "EARLY.IN"}), batchUsageError);
  EXPECT_NE(err.str().find("tavo run: EARLY.IN: its epochs need UTC dates, from 1960 to the year 9999"),
            std::string::npos)
      << err.str();
  writeMissionWith("LEO40.IN", "LATER.IN", {{missionLine::epochDate, "1, 7, 1994"}});
  EXPECT_EQ(runExamples({"--no-plots", "--initial-state=LEO40.oem", "LATER.IN"}), batchRunFailed);
  EXPECT_NE(err.str().find("LATER.IN: LEO40.oem: its states (1994-01-05T12:30:00.000 to 1994-01-06T12:30:00.000 "
                           "UTC) do not hold the mission's epoch 1994-01-07T12:30:00.000Z"),
            std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace tavo
