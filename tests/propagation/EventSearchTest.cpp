// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The event search on plain functions of time: the root finder and the loop
// over search intervals with close, touching, wrapping and end-of-run
// crossings, with the event functions of the events catalogue.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "events/EventCatalogue.hpp"
#include "propagation/EventSearch.hpp"

namespace tavo {
namespace {

// ---------------------------------------------------------------- root finder

TEST(FindEventTime, ConvergesToTheRootWithinTheTolerance) {
  struct Case {
    const char* name;
    std::function<double(double)> g;
    double tA, tB, root;
    // Evaluations allowed: a smooth simple root is found by interpolation in
    // a few steps, where bisection alone needs about 18 for these brackets.
    int maxCalls;
  };
  const double t0 = 50000.0;  // a realistic SimTime: the |b| term of the tolerance matters
  const std::vector<Case> cases = {
      {"linear", [=](double t) { return 3.0 * (t - (t0 + 123.456)); }, t0, t0 + 600.0,
       t0 + 123.456, 3},
      {"sine", [=](double t) { return std::sin((t - t0) / 1000.0); }, t0 + 3000.0, t0 + 3600.0,
       t0 + 1000.0 * 3.14159265358979323846, 8},
      {"cosine off centre", [=](double t) { return std::cos((t - t0) / 900.0) - 0.3; }, t0,
       t0 + 1800.0, t0 + 900.0 * std::acos(0.3), 9},
      // A triple root: interpolation gains little, bisection steps carry it.
      {"cubic decreasing", [=](double t) { return -std::pow((t - t0 - 17.0) / 100.0, 3); }, t0,
       t0 + 300.0, t0 + 17.0, 52},
      {"flat near the root", [=](double t) { return std::tanh((t - t0 - 400.0) / 5.0); }, t0,
       t0 + 600.0, t0 + 400.0, 14},
  };
  const double rootTolerance = 0.01;
  for (const auto& c : cases) {
    int calls = 0;
    const double t = findEventTime(c.tA, c.tB, rootTolerance, [&](double x) {
      ++calls;
      return c.g(x);
    });
    // Half the final bracket is within tol1, so the estimate is within 2 tol1.
    const double tol1 = 2e-10 * std::fabs(c.root) + 0.5 * rootTolerance;
    EXPECT_NEAR(t, c.root, 2.0 * tol1) << c.name;
    EXPECT_LE(calls, c.maxCalls) << c.name;
  }
}

TEST(FindEventTime, EvaluatesBothEndsFirstAndStopsOnAnExactZero) {
  std::vector<double> trials;
  const double t = findEventTime(100.0, 200.0, 0.01, [&](double x) {
    trials.push_back(x);
    return x - 150.0;  // the secant step lands on the root exactly
  });
  ASSERT_GE(trials.size(), 3u);
  EXPECT_EQ(trials[0], 100.0);
  EXPECT_EQ(trials[1], 200.0);
  EXPECT_EQ(t, 150.0);
  EXPECT_EQ(trials.size(), 3u);
}

TEST(FindEventTime, ReturnsTheLastEstimateAfterFiftyIterations) {
  // A step at 0.001 with a root tolerance of 0 around t = 0: the tolerance
  // 2e-10 |b| is so small that bisection of 2000 s does not finish in 50
  // iterations.
  int calls = 0;
  const double t = findEventTime(-1000.0, 1000.0, 0.0, [&](double x) {
    ++calls;
    return x < 0.001 ? -1.0 : 1.0;
  });
  EXPECT_EQ(calls, 52);
  EXPECT_NEAR(t, 0.001, 1e-9);
}

// ------------------------------------------------ loop over search intervals

// A model whose "orbit" is a function of time giving the elements; the event
// function and the extra test are those of the real table.
struct FunctionModel : EventSearchModel {
  EventCode code = EventCode::speed;
  double threshold = 0.0;
  std::function<OrbitalElements(double)> elementsAt;
  OrbitalElements atIntervalEnd;
  std::vector<double> reports;
  std::vector<std::string> textsAtReports;
  std::string text;
  int refinements = 0;
  double stopAtTime = 1e300;  // advance fails once it would pass this time
  bool stopDuringRefinement = false;
  bool stopped = false;

  bool advance(double, double tEnd) override {
    if (tEnd > stopAtTime) {
      stopped = true;
      return false;
    }
    return true;
  }
  double valueAtIntervalEnd(double t, double gPrevious) override {
    atIntervalEnd = elementsAt(t);
    return eventFunction(code, threshold, atIntervalEnd, 0.0, gPrevious);
  }
  bool extraTestAtIntervalEnd() override { return extraTestHolds(code, threshold, atIntervalEnd); }
  void beginRefinement(double, double g, double gPrevious) override {
    ++refinements;
    text = eventTextFor(code, g, gPrevious);
    if (stopDuringRefinement) stopped = true;
  }
  double eventFunctionAt(double t) override {
    return eventFunction(code, threshold, elementsAt(t), 0.0, 0.0);
  }
  bool acceptedAt(double) override { return true; }
  void report(double tEvent) override {
    reports.push_back(tEvent);
    textsAtReports.push_back(text);
  }
  bool abortRequested() override { return stopped; }
};

// Speed-like values: code 10 with threshold 0 makes g the function itself.
FunctionModel modelOf(std::function<double(double)> f) {
  FunctionModel m;
  m.elementsAt = [f](double t) {
    OrbitalElements e;
    e.speed() = f(t);
    return e;
  };
  return m;
}

double runSearch(FunctionModel& m, const EventSearchSettings& s) {
  const double g0 = m.valueAtIntervalEnd(s.epochTime, 0.0);
  searchEvents(m, s, g0);
  return g0;
}

EventSearchSettings settingsFor(double searchStep, double reportInterval = 1.0) {
  EventSearchSettings s;
  s.epochTime = 1000.0;
  s.finalTime = 1000.0 + 6000.0;
  s.searchStep = searchStep;
  s.rootTolerance = 0.001;
  s.reportInterval = reportInterval;
  return s;
}

TEST(SearchEvents, FindsEveryCrossingOfASineAtItsTime) {
  // sin with a period of 2000 s: roots every 1000 s after the epoch.
  auto m = modelOf([](double t) { return std::sin((t - 1000.0 - 250.0) * 3.14159265358979 / 1000.0); });
  runSearch(m, settingsFor(60.0));
  const std::vector<double> expected = {1250.0, 2250.0, 3250.0, 4250.0, 5250.0, 6250.0};
  ASSERT_EQ(m.reports.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(m.reports[i], expected[i], 1e-3);
}

TEST(SearchEvents, TwoCloseCrossingsInOneIntervalCancelUntilTheStepIsShort) {
  // g < 0 only between 3012 s and 3031 s: two crossings 19 s apart.
  auto dip = [](double t) { return (t - 3012.0) * (t - 3031.0); };
  auto coarse = modelOf(dip);
  runSearch(coarse, settingsFor(60.0));  // both inside [3000, 3060]
  EXPECT_TRUE(coarse.reports.empty());
  EXPECT_EQ(coarse.refinements, 0);

  auto fine = modelOf(dip);
  runSearch(fine, settingsFor(7.0));  // one crossing in each of two intervals
  ASSERT_EQ(fine.reports.size(), 2u);
  EXPECT_NEAR(fine.reports[0], 3012.0, 1e-3);
  EXPECT_NEAR(fine.reports[1], 3031.0, 1e-3);
}

TEST(SearchEvents, ACrossingExactlyOnAnIntervalEndGivesNoStrictSignChange) {
  // Root at 1600 s = epoch + 10 steps of 60 s: g is exactly 0 there, so
  // neither neighbouring interval shows g * gPrevious < 0.
  auto onEnd = modelOf([](double t) { return t - 1600.0; });
  runSearch(onEnd, settingsFor(60.0));
  EXPECT_TRUE(onEnd.reports.empty());
  // A root a millisecond off the interval end is found.
  auto offEnd = modelOf([](double t) { return t - 1600.001; });
  runSearch(offEnd, settingsFor(60.0));
  ASSERT_EQ(offEnd.reports.size(), 1u);
  EXPECT_NEAR(offEnd.reports[0], 1600.001, 1e-3);
}

TEST(SearchEvents, AThresholdTouchedWithoutCrossingIsNoEvent) {
  // Touches 0 at 2345 s (inside an interval) and at 3100 s (on an interval end).
  auto touch = modelOf([](double t) { return -(t - 2345.0) * (t - 2345.0) * (t - 3100.0) * (t - 3100.0); });
  runSearch(touch, settingsFor(60.0));
  EXPECT_TRUE(touch.reports.empty());
  EXPECT_EQ(touch.refinements, 0);
}

TEST(SearchEvents, AnAngleWrappingFromJustBelowTwoPiIsNotACrossing) {
  // True anomaly advancing 2 pi per 3000 s, starting just below 2 pi: it wraps
  // at the epoch + 10 s and then passes the threshold 1 rad at epoch + 10 s + 3000/2pi s.
  FunctionModel m;
  m.code = EventCode::trueAnomaly;
  m.threshold = 1.0;
  const double rate = twoPi / 3000.0;
  m.elementsAt = [rate](double t) {
    OrbitalElements e;
    e.trueAnomaly() = mod2pi(twoPi - 10.0 * rate + (t - 1000.0) * rate);
    return e;
  };
  runSearch(m, settingsFor(60.0));
  // Crossings of the threshold only: one per revolution, the first at
  // 1000 + 10 + 1/rate s; the wraps (every 3000 s from 1010 s) are refused.
  ASSERT_EQ(m.reports.size(), 2u);
  EXPECT_NEAR(m.reports[0], 1010.0 + 1.0 / rate, 1e-3);
  EXPECT_NEAR(m.reports[1], 4010.0 + 1.0 / rate, 1e-3);
  EXPECT_EQ(m.refinements, 2);
}

TEST(SearchEvents, ACrossingInTheIntervalReachingTheFinalTimeIsNotProcessed) {
  struct Case {
    double root;
    std::size_t reports;
  };
  // Final time 7000 s, step 600 s: the last interval is [6400, 7000].
  const Case cases[] = {{6399.0, 1}, {6401.0, 0}, {6999.0, 0}};
  for (const auto& c : cases) {
    auto m = modelOf([&c](double t) { return t - c.root; });
    runSearch(m, settingsFor(600.0));
    EXPECT_EQ(m.reports.size(), c.reports) << "root " << c.root;
    EXPECT_EQ(m.refinements, static_cast<int>(c.reports)) << "root " << c.root;
  }
  // A final time between interval ends: the interval passing it is the last.
  auto m = modelOf([](double t) { return t - 6900.0; });
  auto s = settingsFor(600.0);
  s.finalTime = 6950.0;
  runSearch(m, s);
  EXPECT_TRUE(m.reports.empty());
}

// Interval ends come from the epoch and the interval's index: a step that is
// not exact in binary (345.6 s, 25 to the run) still makes the 25th interval
// end on the final time, so it is the last and its crossing is not processed.
// Summed, the 25th end fell a rounding short, its crossing was reported and a
// 26th interval followed.
TEST(SearchEvents, IntervalEndsDoNotDriftFromTheEpoch) {
  struct Recorder : FunctionModel {
    std::vector<double> ends;
    bool advance(double tStart, double tEnd) override {
      ends.push_back(tEnd);
      return FunctionModel::advance(tStart, tEnd);
    }
  };
  Recorder m;
  static_cast<FunctionModel&>(m) = modelOf([](double t) { return t - 53600.0; });
  EventSearchSettings s = settingsFor(345.6);
  s.epochTime = 45000.0;
  s.finalTime = 45000.0 + 8640.0;
  runSearch(m, s);
  ASSERT_EQ(m.ends.size(), 25u);
  for (std::size_t k = 0; k < m.ends.size(); ++k)
    EXPECT_EQ(m.ends[k], s.epochTime + static_cast<double>(k + 1) * s.searchStep) << k;
  EXPECT_EQ(m.ends.back(), s.finalTime);
  EXPECT_TRUE(m.reports.empty());
}

TEST(SearchEvents, ReportIntervalCountsAcceptedEvents) {
  auto sine = [](double t) { return std::sin((t - 1250.0) * 3.14159265358979 / 500.0); };
  struct Case {
    double reportInterval;
    std::vector<double> reports;
  };
  // Roots every 500 s from 1250 s; the last one before the last interval
  // [6940, 7000] is 6750 s.
  const Case cases[] = {
      {1.0, {1250, 1750, 2250, 2750, 3250, 3750, 4250, 4750, 5250, 5750, 6250, 6750}},
      {2.0, {1750, 2750, 3750, 4750, 5750, 6750}},
      {5.0, {3250, 5750}},
      {0.0, {}},
      {-1.0, {}},
  };
  for (const auto& c : cases) {
    auto m = modelOf(sine);
    runSearch(m, settingsFor(60.0, c.reportInterval));
    ASSERT_EQ(m.reports.size(), c.reports.size()) << "interval " << c.reportInterval;
    for (std::size_t i = 0; i < c.reports.size(); ++i)
      EXPECT_NEAR(m.reports[i], c.reports[i], 1e-3);
  }
}

TEST(SearchEvents, StopRequests) {
  auto line = [](double t) { return std::sin((t - 1250.0) * 3.14159265358979 / 1000.0); };
  // Stopped while advancing: the loop ends before looking at the interval.
  auto whileAdvancing = modelOf(line);
  whileAdvancing.stopAtTime = 2000.0;
  runSearch(whileAdvancing, settingsFor(60.0));
  ASSERT_EQ(whileAdvancing.reports.size(), 1u);
  EXPECT_TRUE(whileAdvancing.stopped);
  // Stopped while refining: the refined event is still reported, then the loop ends.
  auto whileRefining = modelOf(line);
  whileRefining.stopDuringRefinement = true;
  runSearch(whileRefining, settingsFor(60.0));
  EXPECT_EQ(whileRefining.refinements, 1);
  ASSERT_EQ(whileRefining.reports.size(), 1u);
  EXPECT_NEAR(whileRefining.reports[0], 1250.0, 1e-3);
}

}  // namespace
}  // namespace tavo
