// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Whole runs of the run driver on two-body missions built in memory: the
// rows of fixed-step mode, the end at the ground and at Esc, the event
// search against analytic node times, and output file failures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSizeLimit.hpp"
#include "input/MissionTimes.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

class RunDriverTest : public ScratchFolderTest {};

// Mean anomaly (rad, [0, 2pi)) of the true anomaly nu (rad) at eccentricity e.
double meanAnomalyOf(double nu, double e) {
  const double E = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(0.5 * nu));
  return mod2pi(E - e * std::sin(E));
}

TEST_F(RunDriverTest, FixedStepRowsFromTheEpochToTheFinalTime) {
  struct Case {
    double days, printMinutes;
    std::size_t rows;
    double lastDays;
  };
  const Case cases[] = {
      {1.0, 10.0, 145, 1.0},          // the epoch row and 144 print points
      {0.1, 1000.0, 2, 0.1},          // a print step longer than the run
      {0.05, 25.0, 4, 0.05},          // the last interval cut short to end on finalTime
      // Steps that are not exact in binary (115.2 s, 345.6 s) dividing the run
      // exactly: one row at the final time. Summed, the 75th and 50th print
      // times fell a rounding short of it and one more row followed there.
      {0.1, 1.92, 76, 0.1},
      {0.2, 5.76, 51, 0.2},
  };
  for (const auto& c : cases) {
    RunHarness h(twoBodySettings(c.days, c.printMinutes), initialElements(7000.0, 0.01, 51.6, 30, 45, 10));
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::finalTime) << result.message;
    EXPECT_EQ(result.filesWritten, (std::vector<std::string>{"T1.OUT", "T2.OUT", "T3.OUT"}));
    for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) {
      const auto lines = fileLines(name);
      ASSERT_EQ(lines.size(), 3 + c.rows) << name << " " << c.days;
      EXPECT_EQ(lines[3].substr(0, 36), " 1/ 5/1994, 12:30:00,     0.0000000,");
      EXPECT_NEAR(rowDays(lines.back()), c.lastDays, 1e-7) << name;
      for (std::size_t k = 0; k + 1 < c.rows; ++k) {  // row k at k print steps
        EXPECT_NEAR(rowDays(lines[3 + k]), static_cast<double>(k) * c.printMinutes / 1440.0, 1e-7)
            << name << " row " << k;
      }
      EXPECT_EQ(readWholeFile(name).substr(readWholeFile(name).size() - 2), "\r\n");
    }
  }
}

TEST_F(RunDriverTest, StatusLinesShowTheLastAcceptedStep) {
  RunHarness h(twoBodySettings(1.0, 60.0), initialElements(7000.0, 0.01, 51.6, 30, 45, 10));
  int accepted = 0;
  RunOptions options = RunHarness::withoutSummaries();
  options.stepAccepted = [&](double) { ++accepted; };
  h.run(options);
  const TextScreen& screen = h.headless.console.screen;
  EXPECT_GT(accepted, 24);
  EXPECT_EQ(textAt(screen, 17, 12, 57), "Simulation Time     1 day(s)   0 hour(s)   0.0 minute(s) ");
  EXPECT_EQ(textAt(screen, 12, 12, 33), "Calendar Date     January 6, 1994");
  EXPECT_EQ(textAt(screen, 14, 12, 26), "Universal Time    12:30:00");
  EXPECT_EQ(textAt(screen, 6, 34, 12), "Program TAVO");
  EXPECT_FALSE(screen.cursorVisible);

  // Without the status lines (batch mode) the banner is all the screen
  // shows, and the tables are the same to the byte.
  const std::string track = readWholeFile("T2.OUT");
  RunHarness quiet(twoBodySettings(1.0, 60.0), initialElements(7000.0, 0.01, 51.6, 30, 45, 10));
  options.showStatus = false;
  quiet.run(options);
  const TextScreen& plain = quiet.headless.console.screen;
  for (int row : {12, 14, 17, 19}) EXPECT_EQ(textAt(plain, row, 3, 76), std::string(76, ' ')) << row;
  EXPECT_EQ(textAt(plain, 6, 34, 12), "Program TAVO");
  EXPECT_EQ(readWholeFile("T2.OUT"), track);
}

TEST_F(RunDriverTest, AnOrbitReachingTheGroundEndsAfterTheFirstRowBelowIt) {
  // Perigee 6378 + 300 - 668 km: below the surface, reached half an orbit on.
  auto settings = twoBodySettings(1.0, 5.0);
  RunHarness h(settings, initialElements(6678.0, 0.1, 30, 0, 0, 180));
  const RunResult result = h.run();
  EXPECT_EQ(result.end, RunEnd::reachedGround);
  const auto track = fileLines("T2.OUT");
  ASSERT_GT(track.size(), 4u);
  ASSERT_LT(track.size(), 3u + 40u);
  auto altitude = [](const std::string& row) { return std::stod(row.substr(65, 13)); };
  EXPECT_LE(altitude(track.back()), 0.0);
  for (std::size_t k = 3; k + 1 < track.size(); ++k) EXPECT_GT(altitude(track[k]), 0.0) << k;
}

// An orbit that falls through the ground between two print times (here a
// radial fall from 222 km, e = 0.9999, with J2, through the Earth's centre a
// quarter of an hour later, where no closed orbit is left to report at the
// print time): the run ends as one that reached the ground, at the first
// integration step below it. (It ended "The orbit is no longer closed",
// status 1.)
TEST_F(RunDriverTest, AFallThroughTheGroundBetweenPrintTimesEndsAtTheFirstStepBelowIt) {
  auto settings = twoBodySettings(0.1, 20.0);
  settings.gravityMaxDegree = 2;
  RunHarness h(settings, initialElements(3300.0, 0.9999, 51.6, 30, 45, 180));
  h.gravity.j2 = 1.0826266835531514e-3;
  h.gravity.tables.c[2][0] = -h.gravity.j2;
  double lastStep = 0.0;
  RunOptions options = RunHarness::withoutSummaries();
  options.stepAccepted = [&](double t) { lastStep = t; };
  const RunResult result = h.run(options);
  EXPECT_EQ(result.end, RunEnd::reachedGround) << result.message;
  const auto track = fileLines("T2.OUT");
  ASSERT_EQ(track.size(), 5u);  // the epoch row and the row below the ground
  const double days = rowDays(track.back());
  EXPECT_GT(days, 0.0);
  EXPECT_LT(days, 20.0 / 1440.0);  // before the first print time
  const double altitude = std::stod(track.back().substr(65, 13));
  EXPECT_LE(altitude, 0.0);
  EXPECT_GT(altitude, -500.0);
  EXPECT_LT(lastStep, missionTimesOf(settings).epochTime + 20.0 * 60.0);
}

TEST_F(RunDriverTest, EscMidRunLeavesEveryFileClosedWithCompleteRows) {
  // 300 other keys are polled (and discarded) before the Esc, one per
  // attempted step.
  std::string keys(300, 'x');
  keys += '\x1b';
  RunHarness h(twoBodySettings(1.0, 10.0), initialElements(7000.0, 0.01, 51.6, 30, 45, 10), keys);
  const RunResult result = h.run();
  EXPECT_EQ(result.end, RunEnd::aborted);
  EXPECT_TRUE(h.abortRequested);
  EXPECT_EQ(h.headless.keys.remaining(), 0u);
  std::size_t rows = 0;
  for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) {
    const std::string text = readWholeFile(name);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    const auto lines = fileLines(name);
    if (rows == 0) rows = lines.size();
    EXPECT_EQ(lines.size(), rows) << name;
    // Every row is as long as the first one: none was cut short.
    for (std::size_t k = 4; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), lines[3].size());
  }
  EXPECT_GT(rows, 4u);
  EXPECT_LT(rows, 3u + 145u);
  // The interrupted interval still writes its row, for the time reached.
  const double lastDays = rowDays(fileLines("T1.OUT").back());
  const double previousDays = rowDays(fileLines("T1.OUT")[rows - 2]);
  EXPECT_GT(lastDays, previousDays);
  EXPECT_LT(lastDays - previousDays, 600.0 / 86400.0 + 1e-9);
}

TEST_F(RunDriverTest, KeysOtherThanEscAreDroppedAndTheRunGoesOn) {
  // Alt+] (-27, the negated Esc character code), Alt+X, Alt+Esc, F1, a
  // letter and the keypad's 2: each polled once and dropped.
  RunHarness h(twoBodySettings(1.0, 10.0), initialElements(7000.0, 0.01, 51.6, 30, 45, 10));
  const std::int16_t keys[] = {-27, -45, -1, keyF1, 'x', '2'};
  for (std::int16_t code : keys) h.headless.keys.add(code);
  const RunResult result = h.run();
  EXPECT_EQ(result.end, RunEnd::finalTime);
  EXPECT_FALSE(h.abortRequested);
  EXPECT_EQ(h.headless.keys.remaining(), 0u);
}

TEST_F(RunDriverTest, AscendingNodesOfATwoBodyOrbitAtTheAnalyticTimes) {
  auto settings = twoBodySettings(0.5, 1.0);
  makeEventMission(settings, 8, 0.0, 120.0);
  const double a = 7000.0, e = 0.1, w = 30.0, nu0 = 10.0;
  RunHarness h(settings, initialElements(a, e, 30, w, 45, nu0));
  std::vector<double> events;
  std::vector<double> zVelocities;
  RunOptions options = RunHarness::withoutSummaries();
  options.outputPoint = [&](double t, const StateVector& x) {
    events.push_back(t);
    zVelocities.push_back(x[5]);
  };
  const RunResult result = h.run(options);
  ASSERT_EQ(result.end, RunEnd::finalTime) << result.message;

  const double n = std::sqrt(settings.mu / (a * a * a));
  const double period = twoPi / n;
  const double nodeM = meanAnomalyOf((360.0 - w) * degreesToRadians, e);
  const double firstNode =
      missionTimesOf(settings).epochTime + mod2pi(nodeM - meanAnomalyOf(nu0 * degreesToRadians, e)) / n;
  std::vector<double> expected;
  for (double t = firstNode; t < missionTimesOf(settings).finalTime - settings.searchStep; t += period)
    expected.push_back(t);
  ASSERT_EQ(events.size(), expected.size());
  EXPECT_EQ(result.reportedEvents, static_cast<long>(expected.size()));
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // The root tolerance bounds the error of the time (the orbit itself is
    // integrated far more accurately at 1e-12).
    EXPECT_NEAR(events[k], expected[k], settings.rootTolerance) << k;
    EXPECT_GT(zVelocities[k], 0.0);
  }
  // One row per event in every file, and no epoch row in event mode.
  EXPECT_EQ(fileLines("T1.OUT").size(), 3 + expected.size());
}

TEST_F(RunDriverTest, EscWhileRefiningStillReportsThatEventAndEndsTheRun) {
  auto settings = twoBodySettings(0.5, 1.0);
  makeEventMission(settings, 8, 0.0, 600.0);
  RunHarness h(settings, initialElements(7000.0, 0.001, 60.0, 0, 0, 190));
  // The refinement integrates back from the interval end: the first step
  // that goes back in time is inside it, and the user presses Esc there.
  double lastT = -1e300;
  bool refining = false, pressed = false;
  RunOptions options = RunHarness::withoutSummaries();
  options.stepAccepted = [&](double t) {
    refining = refining || t < lastT;
    lastT = t;
  };
  options.stopRequested = [&] {
    if (refining && !pressed) return pressed = true;
    return false;
  };
  std::vector<double> events;
  options.outputPoint = [&](double t, const StateVector&) { events.push_back(t); };
  const RunResult result = h.run(options);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(result.end, RunEnd::aborted);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(fileLines("T1.OUT").size(), 4u);
  // The orbit starts 170 degrees before the ascending node of a 97.1-minute
  // orbit; the value taken where Esc stopped does not spoil the bracket.
  const double period = twoPi * std::sqrt(7000.0 * 7000.0 * 7000.0 / settings.mu);
  EXPECT_NEAR(events[0], missionTimesOf(settings).epochTime + period * 170.0 / 360.0, 30.0);
}

TEST_F(RunDriverTest, EquatorCrossingCases) {
  struct Case {
    const char* name;
    int code;
    OrbitalElements elements;
    double searchStep;
    std::size_t events;  // over 0.5 day of a 97.1-minute orbit: 7 of each kind
  };
  const Case cases[] = {
      // Declination stays exactly 0: g * gPrevious is 0, never negative.
      {"equatorial circular, code 8", 8, initialElements(7000.0, 0.0, 0.0, 0, 0, 0), 60.0, 0},
      {"inclined, code 8", 8, initialElements(7000.0, 0.001, 60.0, 0, 0, 10), 60.0, 7},
      {"inclined, code 9", 9, initialElements(7000.0, 0.001, 60.0, 0, 0, 10), 60.0, 7},
  };
  for (const auto& c : cases) {
    auto settings = twoBodySettings(0.5, 1.0);
    makeEventMission(settings, c.code, 0.0, c.searchStep);
    RunHarness h(settings, c.elements);
    std::vector<double> vz;
    RunOptions options = RunHarness::withoutSummaries();
    options.outputPoint = [&](double, const StateVector& x) { vz.push_back(x[5]); };
    const RunResult result = h.run(options);
    EXPECT_EQ(result.end, RunEnd::finalTime) << c.name;
    EXPECT_EQ(vz.size(), c.events) << c.name;
    for (double v : vz) EXPECT_TRUE(c.code == 8 ? v > 0.0 : v < 0.0) << c.name;
  }
}

TEST_F(RunDriverTest, ACrossingInTheLastSearchIntervalIsNotReported) {
  // Circular, 10 degrees past the node: the next ascending node comes after
  // 350/360 of a period, inside search interval K of 120 s.
  const double a = 7000.0, step = 120.0;
  const double period = twoPi * std::sqrt(a * a * a / 398600.4415);
  const double intervals = std::ceil(period * 350.0 / 360.0 / step);
  for (auto [extraIntervals, reported] : {std::pair{0.0, 0u}, std::pair{1.0, 1u}}) {
    auto settings = twoBodySettings((intervals + extraIntervals) * step / 86400.0, 1.0);
    makeEventMission(settings, 8, 0.0, step);
    RunHarness h(settings, initialElements(a, 0.0, 60.0, 0, 0, 10));
    std::size_t events = 0;
    RunOptions options = RunHarness::withoutSummaries();
    options.outputPoint = [&](double, const StateVector&) { ++events; };
    EXPECT_EQ(h.run(options).end, RunEnd::finalTime);
    EXPECT_EQ(events, reported) << extraIntervals;
  }
}

TEST_F(RunDriverTest, ReportIntervalBelowOneAndUnknownCodesReportNothing) {
  for (auto [code, reportMinutes] : {std::pair{8, 0.9}, std::pair{0, 1.0}, std::pair{16, 1.0}}) {
    auto settings = twoBodySettings(0.3, 1.0);
    makeEventMission(settings, code, 0.0, 60.0);
    settings.printStepMinutes = reportMinutes;
    RunHarness h(settings, initialElements(7000.0, 0.001, 60.0, 0, 0, 10));
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::finalTime);
    EXPECT_EQ(fileLines("T1.OUT").size(), 3u) << code;
  }
}

// Drag that pushes along the velocity (a negative ballistic factor of
// -5e-3 km^2/kg, Jacchia densities): a low orbit is driven open within the day.
void pushOpen(RunSettings& settings) {
  settings.dragEnabled = true;
  settings.atmosphereModel = AtmosphereModel::jacchia1970;
  settings.solarFlux = settings.solarFluxAverage = 150.0;
  settings.geomagneticIndex = 15.0;
  settings.dragCoefficient = -5e3;  // 1e-6 Cd A / m
  settings.dragArea = 1.0;
  settings.spacecraftMass = 1.0;
}

TEST_F(RunDriverTest, PlotPointsAndTheEndOfRunPlot) {
  struct Case {
    double printMinutes;
    bool esc;
    bool opens;      // pushed open by a negative drag: the run fails on its way
    int plotsDrawn;  // by the full log and at the end of the run
    int pointsLeft;
  };
  const Case cases[] = {
      {10.0, false, false, 1, 145},        // the epoch point and 144 print points
      {0.5, false, false, 2, 2881 - 1999}, // the 2000th point plots at once and starts the next series
      {10.0, true, false, 0, -1},          // Esc: no end-of-run plot
      {10.0, false, true, 1, -1},          // a failure: the plot of the points up to there (there was none)
  };
  for (const auto& c : cases) {
    auto settings = twoBodySettings(1.0, c.printMinutes);
    settings.plotsEnabled = true;
    settings.plotQuantity = PlotQuantity::positionMagnitude;  // |r|, km
    if (c.opens) pushOpen(settings);
    RunHarness h(settings, initialElements(c.opens ? 6628.0 : 7000.0, c.opens ? 0.0 : 0.01, 51.6, 30, 45, 10),
                 c.esc ? std::string(50, 'x') + "\x1b" : std::string());
    int drawn = 0;
    RunOptions options = RunHarness::withoutSummaries();
    int pointsPlotted = 0;
    options.drawRunPlot = [&](const PlotLog& log) {
      ++drawn;
      pointsPlotted = log.plotPointCount;
    };
    const RunResult result = h.run(options);
    EXPECT_EQ(drawn, c.plotsDrawn) << c.printMinutes;
    if (c.opens) {
      EXPECT_EQ(result.end, RunEnd::failed);
      EXPECT_EQ(pointsPlotted, static_cast<int>(fileLines("T1.OUT").size()) - 3);
    }
    if (c.pointsLeft > 0) {
      EXPECT_EQ(h.plotLog.plotPointCount, c.pointsLeft) << c.printMinutes;
      const auto& last = h.plotLog.points[static_cast<std::size_t>(h.plotLog.plotPointCount)];
      EXPECT_FLOAT_EQ(last[0], 1.0f);
      EXPECT_NEAR(last[1], 7000.0, 7000.0 * 0.011);
    }
  }
}

TEST_F(RunDriverTest, OutputFileFailuresEndTheRunNamingTheFile) {
  // A file that cannot be created: nothing runs.
  {
    auto settings = twoBodySettings(0.1, 10.0);
    settings.outputFiles[1].fileName = "NOFOLDER/T2.OUT";
    RunHarness h(settings, initialElements(7000.0, 0.01, 51.6, 30, 45, 10));
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::failed);
    EXPECT_NE(result.message.find("NOFOLDER/T2.OUT"), std::string::npos) << result.message;
  }
  // A disk that fills up (a file size limit a few rows into the run): the
  // run ends at the first row that cannot be written; the other files keep
  // complete rows.
  {
    auto settings = twoBodySettings(1.0, 10.0);
    RunHarness h(settings, initialElements(7000.0, 0.01, 51.6, 30, 45, 10));
    RunResult result;
    {
      FileSizeLimit disk(2000);
      ASSERT_TRUE(disk.ok());
      result = h.run();
    }
    EXPECT_EQ(result.end, RunEnd::failed);
    EXPECT_NE(result.message.find("could not be written: File too large"), std::string::npos) << result.message;
    for (const char* table : {"T1.OUT", "T2.OUT", "T3.OUT"}) {
      const std::string text = readWholeFile(table);
      EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << table;
      EXPECT_LT(fileLines(table).size(), 3u + 145u) << table;
    }
  }
}

TEST_F(RunDriverTest, AnOrbitThatOpensEndsTheRunWithinOneIntervalInBothModes) {
  // A push along the velocity (negative ballistic factor, Jacchia densities)
  // drives a low orbit open within the day; the run stops integrating there
  // instead of carrying the open orbit on to the final time.
  for (bool eventMode : {false, true}) {
    SCOPED_TRACE(eventMode ? "event mode" : "fixed-step mode");
    auto settings = twoBodySettings(1.0, 10.0);
    if (eventMode) makeEventMission(settings, 8, 0.0, 60.0);
    pushOpen(settings);
    RunHarness h(settings, initialElements(6628.0, 0.0, 51.6, 0, 45, 10));
    double lastStep = 0.0;
    RunOptions options = RunHarness::withoutSummaries();
    options.stepAccepted = [&](double t) { lastStep = t; };
    const RunResult result = h.run(options);
    ASSERT_EQ(result.end, RunEnd::failed);
    double openDays = 0.0;
    ASSERT_EQ(std::sscanf(result.message.c_str(), "The orbit is no longer closed at %lf", &openDays), 1)
        << result.message;
    ASSERT_LT(openDays, 1.0);
    const double interval = eventMode ? settings.searchStep : missionTimesOf(settings).printStep;
    EXPECT_LE(lastStep, missionTimesOf(settings).epochTime + 86400.0 * openDays + interval + 1e-6);
  }
}

TEST_F(RunDriverTest, TheMenuRunShowsAFailureUntilAKeyIsPressed) {
  // The initial summary's two pages, then one key for the failure screen.
  HeadlessConsole headless("CC ");
  ProgramContext context(headless.console);
  context.settings = twoBodySettings(0.1, 10.0);
  context.settings.outputFiles[0].fileName = "NOFOLDER/T1.OUT";
  context.osculatingElements = initialElements(7000.0, 0.01, 51.6, 30, 45, 10);
  runPropagation(context);
  EXPECT_EQ(headless.keys.remaining(), 0u);
  const TextScreen& s = headless.console.screen;
  EXPECT_EQ(textAt(s, 8, 31, 18), "The run has ended:");
  bool named = false;
  for (int row = 10; row <= 22; ++row) named = named || rowText(s, row).find("NOFOLDER/T1.OUT") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_FALSE(fs::exists("T2.OUT"));
}

}  // namespace
}  // namespace tavo
