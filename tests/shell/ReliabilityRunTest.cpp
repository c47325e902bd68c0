// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Runs of degenerate missions: values a mission file may hold that leave the
// orbit or the arithmetic without a sensible answer. Each ends in a defined
// way, without hanging, and every table it wrote holds whole rows of finite
// numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/AtmosphereFile.hpp"
#include "input/MissionTimes.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

class ReliabilityRunTest : public ScratchFolderTest {};

// Every enabled table of the run: header, then rows that are all whole (CR LF
// at the end of the file, every row as long as the first) and hold no
// non-finite number (the pictures flag those as %NAN, %INF, %-INF).
void expectWholeFiniteRows(const RunSettings& settings, const std::string& what) {
  for (const OutputFile& file : settings.outputFiles) {
    if (!file.enabled) continue;
    const std::string text = readWholeFile(file.fileName);
    ASSERT_GE(text.size(), 2u) << what << ": " << file.fileName;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << what << ": " << file.fileName;
    EXPECT_EQ(text.find("NAN"), std::string::npos) << what << ": " << file.fileName;
    EXPECT_EQ(text.find("INF"), std::string::npos) << what << ": " << file.fileName;
    const auto lines = fileLines(file.fileName);
    ASSERT_GE(lines.size(), 3u) << what << ": " << file.fileName;
    for (std::size_t k = 4; k < lines.size(); ++k)
      EXPECT_EQ(lines[k].size(), lines[3].size()) << what << ": " << file.fileName << " row " << k;
  }
}

std::vector<double> rowTimes(const std::string& fileName) {
  std::vector<double> days;
  const auto lines = fileLines(fileName);
  for (std::size_t k = 3; k < lines.size(); ++k) days.push_back(rowDays(lines[k]));
  return days;
}

const OrbitalElements leo = initialElements(7000.0, 0.01, 51.6, 30, 45, 10);

// A run of settings from elements with the U.S. 1976 table of data/ loaded,
// so that drag with either model has densities.
struct DragRun {
  DragRun(RunSettings s, OrbitalElements e) : h(std::move(s), e) {}
  RunResult run(RunOptions options = RunHarness::withoutSummaries()) {
    RunContext context{h.headless.console, h.settings, h.gravity,       h.osculating,
                       h.mean,             h.abortRequested, &h.plotLog, &h.summaryMemory,
                       &atmosphere.table};
    return runPropagation(context, options);
  }
  RunHarness h;
  AtmosphereTableLoad atmosphere = loadAtmosphereTable(TAVO_SOURCE_DIR "/data/ATMOS76.DAT");
};

void setDuration(RunSettings& s, double days) {
  s.durationDays = days;
}

// Drag with ballistic factor b (km^2/kg; negative: a push along the velocity).
void setDrag(RunSettings& s, int model, double b) {
  s.dragEnabled = true;
  s.atmosphereModel = atmosphereModelOf(static_cast<std::int16_t>(model));
  s.solarFlux = 150.0;
  s.solarFluxAverage = 150.0;
  s.geomagneticIndex = 15.0;
  // 1e-6 Cd A / m = b.
  s.dragCoefficient = b * 1e6;
  s.dragArea = 1.0;
  s.spacecraftMass = 1.0;
}

// A run length of zero or below: fixed-step mode writes the epoch row and one
// row at the final time, reached in a single interval (backwards for a
// negative length); event mode searches one interval and reports nothing.
TEST_F(ReliabilityRunTest, ZeroAndNegativeRunLengths) {
  struct Case {
    const char* name;
    bool eventMode;
    double days;
    std::vector<double> rowDays;
  };
  const Case cases[] = {
      {"fixed-step, 0 days", false, 0.0, {0.0, 0.0}},
      {"fixed-step, -0.1 days", false, -0.1, {0.0, -0.1}},
      {"event, 0 days", true, 0.0, {}},
      {"event, -0.1 days", true, -0.1, {}},
  };
  for (const Case& c : cases) {
    auto settings = twoBodySettings(1.0, 10.0);
    if (c.eventMode) makeEventMission(settings, 8, 0.0, 60.0);
    setDuration(settings, c.days);
    RunHarness h(settings, initialElements(7000.0, 0.001, 60.0, 0, 0, 10));
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::finalTime) << c.name << ": " << result.message;
    for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) {
      const std::vector<double> days = rowTimes(name);
      ASSERT_EQ(days.size(), c.rowDays.size()) << c.name << " " << name;
      for (std::size_t k = 0; k < days.size(); ++k) EXPECT_NEAR(days[k], c.rowDays[k], 1e-7) << c.name;
    }
    expectWholeFiniteRows(settings, c.name);
  }
}

// A tolerance outside what the step control can meet ends the run at its
// first integration with a message saying so, before any step is taken;
// the epoch row stays. The smallest tolerance that can be met still runs.
TEST_F(ReliabilityRunTest, AToleranceThatCannotBeMetEndsTheRunAtOnce) {
  struct Case {
    double tolerance;
    bool eventMode;
  };
  const Case cases[] = {{0.0, false}, {-1e-10, false}, {1e-16, false}, {1e-25, false}, {1e-25, true}, {2.0, false}};
  for (const Case& c : cases) {
    auto settings = twoBodySettings(0.2, 10.0);
    if (c.eventMode) makeEventMission(settings, 8, 0.0, 60.0);
    settings.integrationTolerance = c.tolerance;
    RunHarness h(settings, leo);
    long steps = 0;
    RunOptions options = RunHarness::withoutSummaries();
    options.stepAccepted = [&](double) { ++steps; };
    const RunResult result = h.run(options);
    EXPECT_EQ(result.end, RunEnd::failed) << c.tolerance;
    EXPECT_EQ(steps, 0) << c.tolerance;
    EXPECT_NE(result.message.find("a tolerance of"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("cannot be met"), std::string::npos) << result.message;
    EXPECT_EQ(rowTimes("T1.OUT").size(), c.eventMode ? 0u : 1u) << c.tolerance;
    expectWholeFiniteRows(settings, result.message);
  }
  auto settings = twoBodySettings(0.2, 10.0);
  settings.integrationTolerance = 2.3e-16;
  RunHarness h(settings, leo);
  EXPECT_EQ(h.run().end, RunEnd::finalTime);
  EXPECT_EQ(rowTimes("T1.OUT").size(), 30u);
}

// An initial orbit below the ground: fixed-step mode ends at once after the
// epoch row; event mode has no ground test and searches the whole run.
TEST_F(ReliabilityRunTest, AnInitialOrbitBelowTheGround) {
  const OrbitalElements inside = initialElements(6000.0, 0.01, 60.0, 0, 0, 10);
  auto fixed = twoBodySettings(0.2, 10.0);
  RunHarness f(fixed, inside);
  EXPECT_EQ(f.run().end, RunEnd::reachedGround);
  ASSERT_EQ(fileLines("T2.OUT").size(), 4u);
  EXPECT_LT(std::stod(fileLines("T2.OUT")[3].substr(65, 13)), 0.0);
  expectWholeFiniteRows(fixed, "fixed-step");

  auto event = twoBodySettings(0.2, 10.0);
  makeEventMission(event, 8, 0.0, 60.0);
  RunHarness e(event, inside);
  const RunResult result = e.run();
  EXPECT_EQ(result.end, RunEnd::finalTime) << result.message;
  EXPECT_GT(result.reportedEvents, 0);
  expectWholeFiniteRows(event, "event");
}

// The time (days after the epoch) that a "no longer closed" message names,
// or -1 when the message is not of that form.
double daysInClosedOrbitMessage(const std::string& message) {
  const std::string head = "The orbit is no longer closed at ";
  const std::string tail = " days after the epoch; the run ends there.";
  if (message.rfind(head, 0) != 0 || message.size() < head.size() + tail.size() ||
      message.substr(message.size() - tail.size()) != tail)
    return -1.0;
  return std::stod(message.substr(head.size()));
}

// An orbit pushed open during the run (a negative drag coefficient makes the
// atmosphere push the spacecraft on at every perigee): the run ends with a
// message giving the time, within the print step after the last row, and the
// rows written up to then stay.
TEST_F(ReliabilityRunTest, AnOrbitThatStopsBeingClosedEndsTheRunKeepingItsRows) {
  const OrbitalElements low = initialElements(6628.0, 0.0, 51.6, 0, 45, 10);
  for (bool eventMode : {false, true}) {
    auto settings = twoBodySettings(1.0, 10.0);
    if (eventMode) makeEventMission(settings, 8, 0.0, 60.0);
    setDrag(settings, 1, -5e-3);
    DragRun run(settings, low);
    const RunResult result = run.run();
    EXPECT_EQ(result.end, RunEnd::failed) << eventMode;
    const double openDays = daysInClosedOrbitMessage(result.message);
    EXPECT_GT(openDays, 0.05) << result.message;
    EXPECT_LT(openDays, 1.0) << result.message;
    const std::vector<double> days = rowTimes("T1.OUT");
    if (!eventMode) {
      ASSERT_GT(days.size(), 2u);
      EXPECT_GT(openDays, days.back());
      EXPECT_LE(openDays, days.back() + missionTimesOf(settings).printStep / 86400.0 + 1e-7);
    }
    expectWholeFiniteRows(settings, result.message);
  }
}

// Drag so strong that the spacecraft falls out of a 120 km orbit within the
// first integration step. With the Jacchia model the next print point lies
// below the ground and ends the run as the ground does. In the U.S. 1976
// table (a ballistic factor of 1 km^2/kg) the spacecraft takes up the
// motion of the air at once and sinks through it like a feather: the run
// goes on to its end, lower at every row. (The first step of each print
// interval, 180 s where the step control had come down to milliseconds, ran
// away to 1e9 km and the run ended as an orbit no longer closed.)
TEST_F(ReliabilityRunTest, DragThatBringsTheOrbitDownInTheFirstStep) {
  const OrbitalElements low = initialElements(6498.0, 0.0, 51.6, 0, 45, 10);
  struct Case {
    int model;
    double ballisticFactor;
    double days;
    RunEnd end;
  };
  const Case cases[] = {
      {2, 1e-4, 1.0, RunEnd::reachedGround},
      {1, 1.0, 0.05, RunEnd::finalTime},
  };
  for (const Case& c : cases) {
    auto settings = twoBodySettings(c.days, 10.0);
    setDrag(settings, c.model, c.ballisticFactor);
    DragRun run(settings, low);
    const RunResult result = run.run();
    EXPECT_EQ(result.end, c.end) << c.model << ": " << result.message;
    const auto track = fileLines("T2.OUT");
    ASSERT_GE(track.size(), 5u) << c.model;  // the epoch row and at least one more
    EXPECT_LE(track.size(), 3u + 9u) << c.model;
    const auto altitude = [&](std::size_t row) { return std::stod(track[row].substr(65, 13)); };
    if (c.end == RunEnd::reachedGround) {
      EXPECT_LE(altitude(track.size() - 1), 0.0);
    } else {
      EXPECT_GT(altitude(track.size() - 1), 0.0);
    }
    for (std::size_t row = 4; row < track.size(); ++row)
      EXPECT_LT(altitude(row), altitude(row - 1)) << c.model << " row " << row;
    expectWholeFiniteRows(settings, "model " + std::to_string(c.model));
  }
}

// Decays through the U.S. 1976 atmosphere with the print steps that users
// take (a 150 km orbit printed every 10 minutes, a 200 km one every 2): deep
// in the air the step control comes down to seconds, and the first step of
// the next print interval (180 s) ran away to 1e9 km, so that the run ended
// "The orbit is no longer closed" with status 1 and no plot. The interval is
// integrated again from its start with the step size reached; the run ends
// as an orbit that reached the ground, after a row at or below it (fixed
// step) or without a report (event mode, whose rows are events).
TEST_F(ReliabilityRunTest, DecaysThroughTheAirEndOnTheGroundWhateverThePrintStep) {
  struct Case {
    double altitude;  // km
    double printMinutes;
    bool eventMode;
  };
  const Case cases[] = {{150.0, 10.0, false}, {200.0, 2.0, false}, {150.0, 10.0, true}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.altitude) + " km, " + std::to_string(c.printMinutes) + " min" +
                             (c.eventMode ? ", event mode" : "");
    auto settings = twoBodySettings(3.0, c.printMinutes);
    if (c.eventMode) makeEventMission(settings, 8, 0.0, 60.0);
    setDrag(settings, 1, 2.2e-8);  // Cd 2.2, 10 m^2, 1000 kg
    DragRun run(settings, initialElements(6378.137 + c.altitude, 0.001, 51.6, 30, 45, 10));
    const RunResult result = run.run();
    EXPECT_EQ(result.end, RunEnd::reachedGround) << name << ": " << result.message;
    const auto track = fileLines("T2.OUT");
    ASSERT_GT(track.size(), 3u) << name;
    if (!c.eventMode) EXPECT_LE(std::stod(track.back().substr(65, 13)), 0.0) << name;
    expectWholeFiniteRows(settings, name);
  }
}

// An epoch time of day so large (hours of 1e15 and more) that the doubles
// holding the times lie hundreds of seconds apart: a step that no longer
// changes the time ends the run at once with a message, instead of a loop
// that writes the same row for ever (fixed-step) or never leaves its search
// interval (event mode). Times that large are far outside the calendar's
// years, so a run whose print step still counts ends there before its first
// row; the integrator's own test of a step that does not change the time is
// shown in the integrator tests.
TEST_F(ReliabilityRunTest, TimesTooLargeForTheStepsEndTheRunAtOnce) {
  struct Case {
    const char* name;
    double hours;
    bool eventMode;
    double printMinutes;
    const char* said;
    std::size_t rows;
  };
  const Case cases[] = {
      // The print step still counts at 3.6e18 s; the year of the epoch does not fit.
      {"calendar", 1e15, false, 30.0, "The dates of this run leave the years -32767 to 32767", 0},
      {"print step", 1e15, false, 1.0, "The print step of 60 s is too short for the times of this run", 0},
      {"search step", 1e15, true, 1.0, "The event search step of 60 s is too short for the times of this run", 0},
      {"both", 1e300, false, 10.0, "The print step of 600 s is too short", 0},
      {"no finite final time", 1e306, false, 10.0, "give no finite final time", 0},
  };
  for (const Case& c : cases) {
    auto settings = twoBodySettings(1.0, c.printMinutes);
    if (c.eventMode) makeEventMission(settings, 8, 0.0, 60.0);
    settings.epochHours = c.hours;
    setDuration(settings, 1.0);
    RunHarness h(settings, leo);
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::failed) << c.name;
    EXPECT_NE(result.message.find(c.said), std::string::npos) << c.name << ": " << result.message;
    if (c.rows == 0) {
      EXPECT_FALSE(fs::exists("T1.OUT")) << c.name;
    } else {
      EXPECT_EQ(rowTimes("T1.OUT").size(), c.rows) << c.name;
      expectWholeFiniteRows(settings, c.name);
    }
    for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) fs::remove(name);
  }
}

// Space weather values the density model has no answer for (a negative
// solar flux, a geomagnetic index of a million) give no finite drag: the
// state is no longer a closed orbit at the next output point and the run ends
// there with its rows, none of them holding a non-finite number.
TEST_F(ReliabilityRunTest, DensitiesWithoutAFiniteValueEndTheRunWithFiniteRows) {
  struct Case {
    const char* name;
    double flux, kp;
  };
  const Case cases[] = {{"solar flux -1000", -1000.0, 15.0}, {"geomagnetic index 1e6", 150.0, 1e6}};
  for (const Case& c : cases) {
    auto settings = twoBodySettings(0.2, 10.0);
    setDrag(settings, 2, 2.2e-5);
    settings.solarFlux = settings.solarFluxAverage = c.flux;
    settings.geomagneticIndex = c.kp;
    DragRun run(settings, initialElements(6678.0, 0.0, 51.6, 0, 45, 10));
    const RunResult result = run.run();
    EXPECT_EQ(result.end, RunEnd::failed) << c.name;
    EXPECT_GT(daysInClosedOrbitMessage(result.message), 0.0) << c.name << ": " << result.message;
    EXPECT_GE(rowTimes("T1.OUT").size(), 1u) << c.name;
    expectWholeFiniteRows(settings, c.name);
  }
}

// Values for which the geodetic formulas have no finite answer (an Earth
// or a ground site of 1e300 km or metres): the run ends at the first output
// point that has no finite values, before its rows, naming the table.
TEST_F(ReliabilityRunTest, PointsWithoutFiniteValuesEndTheRunBeforeTheirRows) {
  struct Case {
    const char* name;
    void (*change)(RunSettings&);
    const char* said;
  };
  const Case cases[] = {
      {"equatorial radius 1e300 km", [](RunSettings& s) { s.earthRadius = 1e300; },
       "\"T2.OUT\" has no finite values at 0.0000000 days after the epoch; the run ends there."},
      {"site altitude 1e300 m",
       [](RunSettings& s) {
         s.outputFiles[4].enabled = true;
         s.siteAltitude = 1e300;
       },
       "\"T5.OUT\" has no finite values at 0.0000000 days after the epoch; the run ends there."},
  };
  for (const Case& c : cases) {
    auto settings = twoBodySettings(0.2, 10.0);
    c.change(settings);
    RunHarness h(settings, leo);
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::failed) << c.name;
    EXPECT_NE(result.message.find(c.said), std::string::npos) << c.name << ": " << result.message;
    expectWholeFiniteRows(settings, c.name);
    EXPECT_EQ(rowTimes("T1.OUT").size(), 0u) << c.name;
    for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT", "T5.OUT"}) fs::remove(name);
  }
}

// A step far below the run's length (1e-6 s over a day) in settings the
// mission reader did not check: the run refuses it before anything is
// written, naming the number of intervals and the bound, instead of running
// for ever.
TEST_F(ReliabilityRunTest, StepsThatMakeMoreIntervalsThanARunCanFinishAreRefused) {
  struct Case {
    bool eventMode;
    double printMinutes, searchStep;
    const char* said;
  };
  const Case cases[] = {
      {true, 1.0, 1e-6,
       "The event search step of 1e-06 s cuts this run into 8.64e+10 intervals, more than the "
       "100000000 that a run may have."},
      {false, 1e-9, 60.0,
       "The print step of 6e-08 s cuts this run into 1.44e+12 intervals, more than the 100000000 "
       "that a run may have."},
  };
  for (const Case& c : cases) {
    auto settings = twoBodySettings(1.0, c.printMinutes);
    if (c.eventMode) makeEventMission(settings, 8, 0.0, c.searchStep);
    RunHarness h(settings, leo);
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::failed);
    EXPECT_EQ(result.message, c.said);
    EXPECT_FALSE(fs::exists("T1.OUT"));
  }
}

// With mean output, an orbit falling through the atmosphere reaches states
// that have no mean elements. The run ends at the first of them, saying
// where, before its rows; every row before is the mean state at its own
// time (they used to repeat the last mean state down to the ground). An
// initial orbit without mean elements ends the run before any table.
TEST_F(ReliabilityRunTest, MeanElementsThatDoNotExistEndTheRunWhereTheyFail) {
  auto settings = twoBodySettings(1.0, 1.0);
  settings.outputElementsKind = ElementsKind::mean;
  setDrag(settings, 1, 1e-6);
  DragRun run(settings, initialElements(6578.0, 0.001, 51.6, 30, 45, 10));
  run.h.gravity.j2 = 1.0826266835531514e-3;
  const RunResult result = run.run();
  ASSERT_EQ(result.end, RunEnd::failed) << result.message;
  const std::string head = "The orbit has no mean elements at ";
  ASSERT_EQ(result.message.rfind(head, 0), 0u) << result.message;
  const double failedDays = std::stod(result.message.substr(head.size()));
  for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) {
    const auto lines = fileLines(name);
    ASSERT_GT(lines.size(), 5u) << name;
    EXPECT_NEAR(rowDays(lines.back()) + 1.0 / 1440.0, failedDays, 1e-7) << name;
    for (std::size_t k = 4; k < lines.size(); ++k)  // the values after the time columns
      EXPECT_NE(lines[k].substr(36), lines[k - 1].substr(36)) << name << " row " << k;
  }
  expectWholeFiniteRows(settings, result.message);

  // Perigee 700 km from the Earth's centre.
  for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) fs::remove(name);
  RunHarness h(settings, initialElements(7000.0, 0.9, 51.6, 30, 45, 60));
  h.gravity.j2 = run.h.gravity.j2;
  const RunResult atOnce = h.run();
  EXPECT_EQ(atOnce.end, RunEnd::failed);
  EXPECT_EQ(atOnce.message.rfind(head + "0.0000000 days after the epoch", 0), 0u) << atOnce.message;
  EXPECT_FALSE(fs::exists("T1.OUT"));
}

// Inclinations of exactly 180 degrees (also written -180 or 540) are the
// retrograde equatorial orbit: it runs to the final time like any other,
// reported as osculating or as mean elements, at an inclination of 180
// degrees. (It used to end at once as an orbit no longer closed.)
TEST_F(ReliabilityRunTest, RetrogradeEquatorialOrbitsRunToTheEnd) {
  struct Case {
    double iDeg;
    ElementsKind output;
  };
  const Case cases[] = {{180.0, ElementsKind::osculating},
                        {-180.0, ElementsKind::osculating},
                        {540.0, ElementsKind::osculating},
                        {180.0, ElementsKind::mean}};
  for (const Case& c : cases) {
    auto settings = twoBodySettings(0.2, 10.0);
    settings.outputElementsKind = c.output;
    RunHarness h(settings, initialElements(7000.0, 0.01, c.iDeg, 30, 45, 10));
    h.gravity.j2 = 1.0826266835531514e-3;
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::finalTime) << c.iDeg << ": " << result.message;
    const auto lines = fileLines("T1.OUT");
    ASSERT_EQ(lines.size(), 3u + 30u) << c.iDeg;
    for (std::size_t k = 3; k < lines.size(); ++k)
      EXPECT_EQ(lines[k].substr(66, 13), " 180.00000000") << c.iDeg << " row " << k;
    expectWholeFiniteRows(settings, std::to_string(c.iDeg));
  }
}

// The calendar's dates are 16-bit years. A run whose epoch or final time
// lies outside them is refused before anything is written; one already
// under way that reaches their end (an event search interval passing the
// final time at the end of the year 32767) ends there with a message and
// shows no date past it.
TEST_F(ReliabilityRunTest, RunsEndAtTheEndsOfTheCalendar) {
  auto atTheEnd = [](double days) {
    auto s = twoBodySettings(days, 10.0);
    s.epochMonth = 12;
    s.epochDay = 31;
    s.epochYear = 32767;
    s.epochHours = 22;
    s.epochMinutes = 0;
    setDuration(s, days);
    return s;
  };
  {
    RunHarness h(atTheEnd(0.1), leo);  // ends on 1 January of the year after
    const RunResult result = h.run();
    EXPECT_EQ(result.end, RunEnd::failed);
    EXPECT_EQ(result.message,
              "The dates of this run leave the years -32767 to 32767, which are all the calendar has.");
    EXPECT_FALSE(fs::exists("T1.OUT"));
  }
  auto settings = atTheEnd(0.05);  // 1 h 12 min, searched a day at a time
  makeEventMission(settings, 8, 0.0, 86400.0);
  RunHarness h(settings, leo);
  double latest = 0.0;
  RunOptions options = RunHarness::withoutSummaries();
  options.stepAccepted = [&](double t) { latest = std::max(latest, t); };
  const RunResult result = h.run(options);
  EXPECT_EQ(result.end, RunEnd::failed);
  const std::string head = "The run reached the end of the calendar (the years -32767 to 32767) at ";
  ASSERT_EQ(result.message.rfind(head, 0), 0u) << result.message;
  const double endDays = std::stod(result.message.substr(head.size()));
  EXPECT_GT(endDays, 2.0 / 24.0);
  EXPECT_LT(endDays, 1.0);
  EXPECT_LT(latest, 26.0 * 3600.0);  // no step shown past midnight
  EXPECT_EQ(rowTimes("T1.OUT").size(), 0u);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(rowText(h.headless.console.screen, row).find("32768"), std::string::npos) << row;
}

}  // namespace
}  // namespace tavo
