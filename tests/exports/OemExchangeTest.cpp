// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The ephemeris as exchanged: a grid of its own whose interpolation degree
// holds at the midpoints (LEO40 with its 40 x 40 field, MOLNIYA), states in
// GCRF that ERFA takes back to the run's, true UTC across a leap second,
// the tables untouched by it, and the file read back.

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exports/OemExport.hpp"
#include "exports/OemKvn.hpp"
#include "exports/OemReader.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "propagation/ObserverFanOut.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

const OemIdentity identity{"TEST", "1998-067A", "TAVO", "2024-01-01T00:00:00"};

// A bundled mission as the program reads it, run with observers.
struct ExampleRun {
  explicit ExampleRun(const char* name) {
    const MissionReadResult read =
        readMission(name, settings, gravity, initial, {TAVO_SOURCE_DIR "/examples", {}});
    EXPECT_TRUE(read.ok()) << read.error->message();
    models = runModelsOf(settings, gravity.j2);
  }
  PropagationResult run(const std::vector<RunObserver*>& observers) const {
    RunObserver none;
    ObserverFanOut all(none, observers);
    NoStop stop;
    return propagate(models, gravity.tables, nullptr, initial, all, stop);
  }
  RunSettings settings;
  GravityField gravity;
  OrbitalElements initial;
  RunModels models;
};

// The native states of the print times, as the run reports them.
struct PrintStates : RunObserver {
  std::optional<std::string> openingOutputs(const RunPoint& p) override { return keep(p); }
  std::optional<std::string> outputPoint(const RunPoint& p, bool) override { return keep(p); }
  std::optional<std::string> keep(const RunPoint& p) {
    states[p.t] = p.state;
    return std::nullopt;
  }
  std::map<double, StateVector> states;
};

double distance(const StateVector& a, const StateVector& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Lagrange interpolation at the middle of [k, k + 1] of equally spaced
// states, with the window a reader centres there, written apart from the
// program's.
StateVector lagrangeMidpoint(const std::vector<OemMessage::State>& s, std::size_t k, int degree) {
  const std::size_t first = k - static_cast<std::size_t>(degree - 1) / 2;
  const double x = static_cast<double>(k - first) + 0.5;  // in steps from the first state
  StateVector result{};
  for (int j = 0; j <= degree; ++j) {
    double w = 1.0;
    for (int m = 0; m <= degree; ++m) {
      if (m != j) w *= (x - m) / (j - m);
    }
    for (int i = 0; i < 6; ++i) result[i] += w * s[first + static_cast<std::size_t>(j)].x[i];
  }
  return result;
}

std::size_t indexOfEpoch(const OemMessage& m, const std::string& epoch) {
  for (std::size_t k = 0; k < m.states.size(); ++k) {
    if (m.states[k].epoch == epoch) return k;
  }
  ADD_FAILURE() << epoch << " is no epoch of the states";
  return 0;
}

class OemGridTest : public ScratchFolderTest {
 protected:
  // Runs the mission with ephemerides every `step` and every step / 2; a
  // reader interpolating the first with its own degree over its useable
  // span is within 1 m, at every midpoint, of the second's state there.
  // Returns the degree written.
  int interpolationHolds(const char* mission, double step) {
    const ExampleRun run(mission);
    OemExport coarse("A.oem", {ExchangeFrame::gcrf, identity}, run.models, step);
    OemExport fine("B.oem", {ExchangeFrame::gcrf, identity}, run.models, step / 2);
    PrintStates prints;
    const PropagationResult result = run.run({&coarse, &fine, &prints});
    EXPECT_EQ(result.end, RunEnd::finalTime) << result.message;
    EXPECT_TRUE(coarse.written() && fine.written()) << coarse.failure() << fine.failure();
    const OemMessage a = readOem("A.oem"), b = readOem("B.oem");
    EXPECT_EQ(b.states.size(), 2 * a.states.size() - 1);
    if (b.states.size() != 2 * a.states.size() - 1) return 0;
    for (std::size_t k = 0; k < a.states.size(); ++k) EXPECT_EQ(b.states[2 * k].epoch, a.states[k].epoch);
    const int degree = std::stoi(a.metadata.at("INTERPOLATION_DEGREE"));
    const std::size_t first = indexOfEpoch(a, a.metadata.at("USEABLE_START_TIME"));
    const std::size_t last = indexOfEpoch(a, a.metadata.at("USEABLE_STOP_TIME"));
    EXPECT_EQ(first, static_cast<std::size_t>(degree - 1) / 2);
    EXPECT_EQ(last, a.states.size() - 1 - first);
    double worst = 0.0;
    for (std::size_t k = first; k < last; ++k) {
      worst = std::max(worst, distance(lagrangeMidpoint(a.states, k, degree), b.states[2 * k + 1].x));
    }
    EXPECT_LE(worst, 1e-3) << mission << " every " << step << " s, degree " << degree;
    // The run's states where the grid meets its print times: rotated back
    // with ERFA they are the run's own (the grid is not integrated there).
    const double jd0 = run.models.output.julianDate0, t0 = run.models.output.epochTime;
    double taiMinusUtc = 0;
    eraDat(run.settings.epochYear, run.settings.epochMonth, run.settings.epochDay, 0.0, &taiMinusUtc);
    double npb[3][3];
    eraPnm06a(jd0, (taiMinusUtc + 32.184) / 86400.0, npb);
    std::size_t met = 0;
    for (std::size_t k = 0; k < a.states.size(); ++k) {
      const auto print = prints.states.find(t0 + static_cast<double>(k) * step);
      if (print == prints.states.end()) continue;
      ++met;
      double p[3] = {a.states[k].x[0], a.states[k].x[1], a.states[k].x[2]}, native[3];
      eraRxp(npb, p, native);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(native[i], print->second[i], 1e-14 * 42000.0) << k;
    }
    EXPECT_EQ(met, prints.states.size());
    return degree;
  }
};

TEST_F(OemGridTest, Leo40WithItsFieldInterpolatesWithinAMetreAtEveryMidpoint) {
  // One day of the 40 x 40 field every minute: the field's shortest terms
  // (some 2 minutes) set the degree.
  EXPECT_EQ(interpolationHolds("LEO40.IN", 60.0), 5);
}

TEST_F(OemGridTest, MolniyaInterpolatesWithinAMetreThroughEveryPerigee) {
  // Two days, e = 0.74: 10 km/s at perigee, every two minutes.
  EXPECT_EQ(interpolationHolds("MOLNIYA.IN", 120.0), 9);
}

// The tables of a run, byte for byte.
std::map<std::string, std::string> tablesOf(RunHarness& harness, const RunOptions& options) {
  const RunResult result = harness.run(options);
  EXPECT_EQ(result.end, RunEnd::finalTime) << result.message;
  std::map<std::string, std::string> tables;
  for (const OutputFile& f : harness.settings.outputFiles) {
    if (f.enabled) tables[f.fileName] = readWholeFile(f.fileName);
  }
  return tables;
}

TEST_F(OemGridTest, AnEventRunWritesItsGridAndItsTablesStayAsTheyWere) {
  RunSettings s = twoBodySettings(0.5, 10.0);
  makeEventMission(s, 8, 0.0, 60.0);  // ascending nodes
  const OrbitalElements el = initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0);
  RunHarness plain(s, el);
  const auto without = tablesOf(plain, RunHarness::withoutSummaries());
  RunHarness exporting(s, el);
  const RunModels models = runModelsOf(exporting.settings, exporting.gravity.j2);
  OemExport oem("E.oem", {ExchangeFrame::gcrf, identity}, models, 90.0);
  RunOptions options = RunHarness::withoutSummaries();
  options.observers = {&oem};
  EXPECT_EQ(tablesOf(exporting, options), without);
  ASSERT_TRUE(oem.written()) << oem.failure();
  // Half a day every 90 s from the epoch, its end included: 481 states.
  const OemMessage m = readOem("E.oem");
  ASSERT_EQ(m.states.size(), 481u);
  EXPECT_EQ(m.states[1].epoch, "1994-01-05T12:31:30.000000");
  EXPECT_EQ(m.metadata.at("STOP_TIME"), "1994-01-06T00:30:00.000000");

  // Without a step of its own an event run has only its events: refused, and nothing is written.
  RunHarness refused(s, el);
  OemExport none("N.oem", {ExchangeFrame::gcrf, identity}, models);
  options.observers = {&none};
  const RunResult result = refused.run(options);
  EXPECT_EQ(result.end, RunEnd::failed);
  EXPECT_NE(result.message.find("only with a step of its own"), std::string::npos) << result.message;
  EXPECT_FALSE(fs::exists("N.oem"));
}

TEST_F(OemGridTest, EpochsAreTrueUtcAcrossALeapSecond) {
  // 2016-12-31 23:59:58 UTC, a state every second for 4 s of the run: the
  // program's clock would go 23:59:59, 00:00:00, 00:00:01.
  RunSettings s = twoBodySettings(4.0 / 86400.0, 1.0);
  s.epochYear = 2016;
  s.epochMonth = 12;
  s.epochDay = 31;
  s.epochHours = 23;
  s.epochMinutes = 59;
  s.epochSecondsOfMinute = 58.0;
  RunHarness harness(s, initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0));
  const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
  OemExport oem("L.oem", {ExchangeFrame::gcrf, identity}, models, 1.0);
  RunOptions options = RunHarness::withoutSummaries();
  options.observers = {&oem};
  ASSERT_EQ(harness.run(options).end, RunEnd::finalTime);
  ASSERT_TRUE(oem.written()) << oem.failure();
  const OemMessage m = readOem("L.oem");
  std::vector<std::string> epochs;
  for (const auto& state : m.states) epochs.push_back(state.epoch);
  EXPECT_EQ(epochs, (std::vector<std::string>{"2016-12-31T23:59:58.000000", "2016-12-31T23:59:59.000000",
                                              "2016-12-31T23:59:60.000000", "2017-01-01T00:00:00.000000",
                                              "2017-01-01T00:00:01.000000"}));
  EXPECT_EQ(m.metadata.at("STOP_TIME"), "2017-01-01T00:00:01.000000");
  // The reader takes the leap second as one: the states are a second apart.
  const OemReadResult read = readOemFile("L.oem");
  ASSERT_TRUE(read.ephemeris) << read.error->message();
  const auto& states = read.ephemeris->segments.at(0).states;
  for (std::size_t k = 0; k < states.size(); ++k) EXPECT_NEAR(states[k].t, static_cast<double>(k), 1e-6);
}

}  // namespace
}  // namespace tavo
