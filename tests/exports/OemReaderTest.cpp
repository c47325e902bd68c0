// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Reading ephemeris messages back: the program's own, exact at their epochs
// and interpolated between them; another's in other time systems and date
// forms; and every fault of a file named at its line. The interpolation
// underneath, on functions whose interpolants are known.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exports/OemExport.hpp"
#include "exports/OemInterpolation.hpp"
#include "exports/OemReader.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

// A cubic in every position component, its derivative the velocity.
TimedState cubicAt(double t) {
  StateVector x{};
  for (int i = 0; i < 3; ++i) {
    const double a = 1.0 + i, b = -0.5 * i, c = 0.01 * (i + 1), d = -0.002;
    x[i] = a + b * t + c * t * t + d * t * t * t;
    x[i + 3] = b + 2.0 * c * t + 3.0 * d * t * t;
  }
  return {t, x};
}

TEST(OemInterpolationTest, LagrangeAndHermiteGiveBackPolynomialsOfTheirDegree) {
  std::vector<TimedState> states;
  for (double t : {0.0, 1.0, 2.5, 3.0, 4.5, 6.0}) states.push_back(cubicAt(t));
  for (double t : {0.3, 2.7, 5.9}) {
    const TimedState truth = cubicAt(t);
    // Degree 3: four states for Lagrange (each component, the velocity a
    // quadratic of them), two with their velocities for Hermite.
    const StateVector lagrange = interpolateStates(states, t, InterpolationMethod::lagrange, 3);
    const StateVector hermite = interpolateStates(states, t, InterpolationMethod::hermite, 3);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(lagrange[i], truth.x[i], 1e-12) << t << " " << i;
      EXPECT_NEAR(hermite[i], truth.x[i], 1e-12) << t << " " << i;
    }
  }
  // Linear interpolation of a cubic is not exact: the methods differ.
  EXPECT_GT(std::fabs(interpolateStates(states, 0.5, InterpolationMethod::lagrange, 1)[0] - cubicAt(0.5).x[0]), 1e-4);
}

TEST(OemInterpolationTest, WindowsAreCentredAndMovedInwardAtTheEnds) {
  std::vector<TimedState> states;
  for (int k = 0; k < 10; ++k) states.push_back({10.0 * k, {}});
  struct Case {
    double t;
    std::size_t count, start;
  } cases[] = {
      {45.0, 4, 3},  // 3 4 | 5 6
      {45.0, 2, 4},
      {41.0, 3, 3},  // nearer 40: 3 4 5
      {49.0, 3, 4},  // nearer 50: 4 5 6
      {1.0, 4, 0},   // the first interval
      {90.0, 4, 6},  // the last state
      {85.0, 8, 2},
      {45.0, 12, 0},  // more than there are
  };
  for (const Case& c : cases) EXPECT_EQ(interpolationWindowStart(states, c.t, c.count), c.start) << c.t << " " << c.count;
}

TEST(OemInterpolationTest, TheDegreeIsTheLeastWithinTheBoundAtTheMidpoints) {
  // A circular orbit of 7000 km sampled every `step` s, its midpoints exact.
  auto circle = [](double t) {
    const double n = 0.00108;  // rad/s
    return TimedState{t, {7000.0 * std::cos(n * t), 7000.0 * std::sin(n * t), 0.0, -7.56 * std::sin(n * t),
                          7.56 * std::cos(n * t), 0.0}};
  };
  auto choose = [&](double step, int count) {
    std::vector<TimedState> states, mids;
    for (int k = 0; k < count; ++k) states.push_back(circle(k * step));
    for (int k = 0; k + 1 < count; ++k) mids.push_back(circle((k + 0.5) * step));
    return chooseInterpolation(states, mids);
  };
  const auto fine = choose(60.0, 50);
  ASSERT_TRUE(fine);
  // A cubic is r (n h)^4 9/384 off at a midpoint, 2.9 m at 60 s; a quintic some millimetres.
  EXPECT_EQ(fine->degree, 5);
  EXPECT_TRUE(fine->withinBound);
  EXPECT_LE(fine->worstPosition, interpolationChoiceBound);
  EXPECT_EQ(fine->useableFirst, 2u);
  EXPECT_EQ(fine->useableLast, 47u);
  // Every 30 minutes nothing comes within the bound: the nearest, said so.
  const auto coarse = choose(1800.0, 40);
  ASSERT_TRUE(coarse);
  EXPECT_FALSE(coarse->withinBound);
  EXPECT_GT(coarse->worstPosition, interpolationBound);
  // Two states: linear; one: nothing to interpolate.
  EXPECT_EQ(choose(60.0, 2)->degree, 1);
  EXPECT_FALSE(choose(60.0, 1));
}

// A message written by the program from a short two-body run with a grid.
class OemReadBackTest : public ScratchFolderTest {
 protected:
  RunEphemeris writeRun(ExchangeFrame frame, const std::string& name) {
    RunHarness harness(twoBodySettings(0.1, 10.0), initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0));
    const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
    OemExport oem(name, {frame, {"TEST", "TEST", "TAVO", "2024-01-01T00:00:00"}}, models, 60.0);
    RunOptions options = RunHarness::withoutSummaries();
    options.observers = {&oem};
    EXPECT_EQ(harness.run(options).end, RunEnd::finalTime);
    EXPECT_TRUE(oem.written()) << oem.failure();
    return oem.ephemeris();
  }
};

TEST_F(OemReadBackTest, StatesComeBackExactlyAtTheirEpochsAndInterpolatedBetween) {
  const RunEphemeris e = writeRun(ExchangeFrame::trueOfDate, "R.oem");
  const OemReadResult read = readOemFile("R.oem");
  ASSERT_TRUE(read.ephemeris) << read.error->message();
  ASSERT_EQ(read.ephemeris->segments.size(), 1u);
  const OemSegment& s = read.ephemeris->segments[0];
  EXPECT_EQ(s.frame, ExchangeFrame::trueOfDate);
  ASSERT_TRUE(s.frameEpochTt);
  EXPECT_EQ(s.method, InterpolationMethod::lagrange);
  EXPECT_EQ(s.degree, e.interpolation->degree);
  ASSERT_EQ(s.states.size(), e.states.size());
  const auto clock = runUtcClock(e.julianDate0);
  for (std::size_t k = 0; k < s.states.size(); ++k) {
    const JulianDate2 tai = clock->taiAt(e.states[k].t);
    EXPECT_EQ(oemStateAt(s, tai), e.states[k].x) << k;
  }
  // At the midpoints within the useable span, as the writer measured them.
  for (std::size_t k = e.interpolation->useableFirst; k < e.interpolation->useableLast; ++k) {
    const StateVector x = oemStateAt(s, clock->taiAt(e.midpoints[k].t));
    double d = 0.0;
    for (int i = 0; i < 3; ++i) d += (x[i] - e.midpoints[k].x[i]) * (x[i] - e.midpoints[k].x[i]);
    EXPECT_LE(std::sqrt(d), e.interpolation->worstPosition * (1.0 + 1e-9)) << k;
  }
  EXPECT_TRUE(oemUseableAt(s, clock->taiAt(e.states[e.interpolation->useableFirst].t)));
  EXPECT_FALSE(oemUseableAt(s, clock->taiAt(e.states[0].t)));
  EXPECT_EQ(oemSegmentAt(*read.ephemeris, clock->taiAt(e.states.back().t + 1.0)), nullptr);
  // The frame as written: the run's own at its instant, so no rotation to it.
  const FrameRotation same = oemFrameToTrueOfDate(s, clock->taiAt(e.epochTime), *s.frameEpochTt);
  EXPECT_EQ(same.m, FrameRotation{}.m);
}

TEST_F(OemReadBackTest, EveryFrameComesBackToTheRunsOwn) {
  const RunEphemeris e = writeRun(ExchangeFrame::gcrf, "G.oem");
  writeRun(ExchangeFrame::eme2000, "E.oem");
  const auto clock = runUtcClock(e.julianDate0);
  const RunFrame frame(*clock);
  for (const char* name : {"G.oem", "E.oem"}) {
    const OemReadResult read = readOemFile(name);
    ASSERT_TRUE(read.ephemeris) << read.error->message();
    const OemSegment& s = read.ephemeris->segments[0];
    const JulianDate2 tai = clock->taiAt(e.states[3].t);
    const StateVector back = oemFrameToTrueOfDate(s, tai, frame.instantTt()).apply(oemStateAt(s, tai));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(back[i], e.states[3].x[i], 1e-14 * (i < 3 ? 7000.0 : 7.5)) << name << i;
  }
}

// A message of another program, in a time system and date form of its own.
std::string otherMessage(const std::string& timeSystem, const std::string& epochs, const std::string& extra = "") {
  return "CCSDS_OEM_VERS = 3.0\r\nCREATION_DATE = 2020-001T00:00:00\r\nORIGINATOR = ELSEWHERE\r\n"
         "COMMENT some remark\r\n\r\nMETA_START\r\nOBJECT_NAME = SAT\r\nOBJECT_ID = 2020-001A\r\n"
         "CENTER_NAME = EARTH\r\nREF_FRAME = EME2000\r\nTIME_SYSTEM = " + timeSystem +
         "\r\nSTART_TIME = " + epochs.substr(0, epochs.find(' ')) + "\r\nSTOP_TIME = " +
         epochs.substr(epochs.rfind(' ') + 1) + "\r\n" + extra + "META_STOP\r\n" + [&] {
           std::string lines;
           std::size_t from = 0;
           for (int k = 0; from != std::string::npos; ++k) {
             const std::size_t space = epochs.find(' ', from);
             const std::string epoch = epochs.substr(from, space == std::string::npos ? space : space - from);
             lines += epoch + " " + std::to_string(7000 + k) + " 0 0 0 7.5 0 0.1 0.2 0.3\r\n";
             from = space == std::string::npos ? space : space + 1;
           }
           return lines;
         }() +
         "COVARIANCE_START\r\nEPOCH = 2020-001T00:00:00\r\n1.0\r\nCOVARIANCE_STOP\r\n";
}

TEST(OemReaderTest, TimeSystemsAndDateFormsOfAnotherProgram) {
  struct Case {
    const char* system;
    const char* epochs;
    double taiMinusGiven;  // s
  } cases[] = {
      {"UTC", "2020-01-01T00:00:00 2020-001T00:01:00.5 2020-01-01T00:02:00Z", 37.0},
      {"TAI", "2020-01-01T00:00:00 2020-001T00:01:00.5 2020-01-01T00:02:00", 0.0},
      {"TT", "2020-01-01T00:00:00 2020-001T00:01:00.5 2020-01-01T00:02:00", -32.184},
      {"GPS", "2020-01-01T00:00:00 2020-001T00:01:00.5 2020-01-01T00:02:00", 19.0},
  };
  const JulianDate2 given{2458849.5, 0.0};  // 2020-01-01 0 h of the file's scale
  for (const Case& c : cases) {
    const OemReadResult read = readOemText(otherMessage(c.system, c.epochs), "OTHER.oem");
    ASSERT_TRUE(read.ephemeris) << read.error->message();
    const OemSegment& s = read.ephemeris->segments.at(0);
    EXPECT_EQ(s.frame, ExchangeFrame::eme2000);
    EXPECT_EQ(s.degree, 7);  // no INTERPOLATION: Lagrange of degree 7, here with the 3 states there are
    EXPECT_NEAR(secondsBetween(given, s.origin), c.taiMinusGiven, 1e-6) << c.system;
    ASSERT_EQ(s.states.size(), 3u);
    EXPECT_NEAR(s.states[1].t, 60.5, 1e-6) << c.system;
    EXPECT_EQ(s.states[2].x[0], 7002.0);  // the accelerations left out
    EXPECT_EQ(oemEpochText(s.origin, s.timeSystem, 3), "2020-01-01T00:00:00.000");
  }
  EXPECT_FALSE(oemInstant("2020-01-01T00:00:00Z", OemTimeSystem::tai));  // Z is UTC
  EXPECT_TRUE(oemInstant("2016-12-31T23:59:60.5", OemTimeSystem::utc));
  EXPECT_FALSE(oemInstant("2016-12-31T23:59:60.5", OemTimeSystem::tai));
}

class OemReaderFileTest : public ScratchFolderTest {};

TEST_F(OemReaderFileTest, EveryFaultOfAFileIsNamedAtItsLine) {
  const std::string good = otherMessage("UTC", "2020-01-01T00:00:00 2020-01-01T00:01:00");
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string cut = good.substr(0, good.find("COVARIANCE_START"));
  struct Case {
    std::string text;
    int line;
    const char* said;
  } cases[] = {
      {"", 0, "ends before CCSDS_OEM_VERS"},
      {replaced("CCSDS_OEM_VERS = 3.0", "CREATED = 1"), 1, "expected CCSDS_OEM_VERS first"},
      {replaced("3.0", "9.9"), 1, "expected version 1.0, 2.0 or 3.0"},
      {replaced("ORIGINATOR = ELSEWHERE\r\n", ""), 5, "the header has no ORIGINATOR"},
      {replaced("ORIGINATOR = ELSEWHERE", "ORIGINATOR"), 3, "expected KEYWORD = value"},
      {replaced("REF_FRAME = EME2000\r\n", ""), 13, "has no REF_FRAME"},
      {replaced("OBJECT_NAME = SAT", "OBJECT_ID = SAT"), 8, "OBJECT_ID is given twice"},
      {replaced("EARTH", "MOON"), 9, "expected CENTER_NAME = EARTH"},
      {replaced("EME2000", "ITRF2000"), 10, "expected REF_FRAME GCRF, ICRF, EME2000 or TOD"},
      {replaced("TIME_SYSTEM = UTC", "TIME_SYSTEM = TDB"), 11, "expected TIME_SYSTEM UTC, TAI, TT or GPS"},
      {replaced("START_TIME = 2020-01-01T00:00:00", "START_TIME = 2020-13-01T00:00:00"), 12, "expected START_TIME as"},
      {replaced("META_STOP\r\n", "INTERPOLATION = SPLINE\r\nMETA_STOP\r\n"), 14, "expected INTERPOLATION LAGRANGE"},
      {replaced("META_STOP\r\n", "INTERPOLATION_DEGREE = 5.5\r\nMETA_STOP\r\n"), 14, "expected an INTERPOLATION_DEGREE"},
      {replaced("2020-01-01T00:01:00 7001 0 0 0 7.5 0", "2020-01-01T00:01:00 7001 0 0 0 7.5"), 16, "expected a state"},
      {replaced("7001 0 0", "7001 0x1 0"), 16, "expected a number, found \"0x1\""},
      {replaced("7001 0 0", "7001 nan 0"), 16, "expected a number, found \"nan\""},
      {replaced("2020-01-01T00:01:00 7001", "2019-12-31T23:59:59 7001"), 16, "not later than the state before it"},
      {replaced("STOP_TIME = 2020-01-01T00:01:00", "STOP_TIME = 2020-01-01T00:00:30"), 16, "outside START_TIME .. STOP_TIME"},
      {replaced("STOP_TIME = 2020-01-01T00:01:00", "STOP_TIME = 2020-01-01T00:02:00"), 16, "the file ends early"},
      {good.substr(0, good.find("META_STOP")), 13, "ends inside the metadata"},
      {cut.substr(0, cut.size() - 2), 16, "without its line end"},
      {good.substr(0, good.find("1.0\r\nCOVARIANCE_STOP")), 18, "ends inside a covariance block"},
      {replaced("COMMENT some remark", "COMMENT " + std::string(70000, 'x')), 4, "longer than 65536"},
      {replaced("META_START\r\n", ""), 13, "expected KEYWORD = value, found \"META_STOP\""},
  };
  for (const Case& c : cases) {
    const OemReadResult read = readOemText(c.text, "BAD.oem");
    ASSERT_TRUE(read.error) << c.said;
    EXPECT_FALSE(read.ephemeris);
    EXPECT_EQ(read.error->lineNumber, c.line) << c.said << ": " << read.error->message();
    EXPECT_NE(read.error->message().find(c.said), std::string::npos) << read.error->message();
  }
  // The file itself: not there, a folder; and a good one on disk.
  EXPECT_NE(readOemFile("NONE.oem").error->message().find("NONE.oem: the file is not there"), std::string::npos);
  fs::create_directory("DIR.oem");
  EXPECT_NE(readOemFile("DIR.oem").error->message().find("a folder"), std::string::npos);
  std::ofstream("GOOD.oem", std::ios::binary) << good;
  EXPECT_TRUE(readOemFile("GOOD.oem").ephemeris);
}

}  // namespace
}  // namespace tavo
