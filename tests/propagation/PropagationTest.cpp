// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Whole runs through the propagation layer alone: a bundled event-mode
// mission read and set up as the program does, propagated with a recording
// observer and no console; the order of what observers are told, the stop
// source, and an observer's failure ending the run.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/ElementConversions.hpp"
#include "propagation/Propagation.hpp"

namespace tavo {
namespace {

// Everything the observer was told, in order.
struct RecordingObserver : RunObserver {
  struct Output {
    double t;
    StateVector state;
    bool lastPrintTime;
  };
  std::vector<std::string> calls;
  std::vector<Output> outputs;
  std::vector<double> events;
  long steps = 0;
  double lastStepTime = 0.0;
  std::optional<RunEnd> end;
  std::string endMessage;
  // Refuses the output point with this number (1-based); 0: none.
  int failAtOutput = 0;

  void runStarting() override { calls.push_back("runStarting"); }
  void initialPoint(const RunPoint&) override { calls.push_back("initialPoint"); }
  std::optional<std::string> openingOutputs(const RunPoint&) override {
    calls.push_back("openingOutputs");
    return std::nullopt;
  }
  void stepAccepted(double t, double) override {
    lastStepTime = t;
    ++steps;
  }
  std::optional<std::string> outputPoint(const RunPoint& p, bool lastPrintTime) override {
    outputs.push_back({p.t, p.state, lastPrintTime});
    if (static_cast<int>(outputs.size()) == failAtOutput) return "the table is full";
    return std::nullopt;
  }
  void eventFound(double t, const std::string& text, bool) override {
    EXPECT_EQ(text, "");  // node crossings have no event-type text
    events.push_back(t);
  }
  void runEnded(RunEnd how, const std::string& message) override {
    EXPECT_FALSE(end.has_value()) << "told twice";
    calls.push_back("runEnded");
    end = how;
    endMessage = message;
  }
};

// Stops at the given attempted step (1-based), or before the outputs.
struct CountingStop : StopSource {
  long stopAtPoll = -1;
  bool beforeOutputs = false;
  long polls = 0;
  bool stopNow() override { return ++polls == stopAtPoll; }
  bool stopBeforeOutputs() override { return beforeOutputs; }
};

// A bundled mission as the program reads it: settings, gravity and orbit.
struct Mission {
  explicit Mission(const char* name) {
    const MissionReadResult read =
        readMission(name, settings, gravity, initial, {TAVO_SOURCE_DIR "/examples", {}});
    EXPECT_TRUE(read.ok()) << read.error->message();
    models = runModelsOf(settings, gravity.j2);
  }
  PropagationResult run(RunObserver& observer, StopSource& stop) const {
    return propagate(models, gravity.tables, nullptr, initial, observer, stop);
  }
  RunSettings settings;
  GravityField gravity;
  OrbitalElements initial;
  RunModels models;
};

TEST(Propagation, EventMissionFindsEveryAscendingNodeOfTheDay) {
  // SSONODE.IN: an 800 km sun-synchronous orbit, code 8 every search step of
  // 60 s over one day, each node reported.
  const Mission m("SSONODE.IN");
  ASSERT_TRUE(m.models.events.eventMode);
  RecordingObserver observer;
  NoStop stop;
  const PropagationResult result = m.run(observer, stop);

  ASSERT_EQ(result.end, RunEnd::finalTime) << result.message;
  ASSERT_TRUE(observer.end.has_value());
  EXPECT_EQ(*observer.end, RunEnd::finalTime);
  EXPECT_EQ(observer.calls, (std::vector<std::string>{"runStarting", "initialPoint", "openingOutputs", "runEnded"}));
  EXPECT_TRUE(result.started);
  EXPECT_GT(observer.steps, 100);
  // Every accepted step, the refinements' included, costs the 13 stages.
  EXPECT_GE(result.derivativeEvaluations, 13 * observer.steps);

  // A day of a 101-minute orbit has 14 ascending nodes after the epoch
  // (which starts on one and does not count it).
  const double period = 2.0 * 3.14159265358979323846 * std::sqrt(std::pow(7178.137, 3) / m.settings.mu);
  ASSERT_EQ(observer.events.size(), 14u);
  EXPECT_EQ(result.reportedEvents, 14);
  ASSERT_EQ(observer.outputs.size(), observer.events.size());
  for (std::size_t k = 0; k < observer.outputs.size(); ++k) {
    const RecordingObserver::Output& o = observer.outputs[k];
    EXPECT_EQ(o.t, observer.events[k]);
    EXPECT_FALSE(o.lastPrintTime);
    // On the equator, northward: the root tolerance of 0.01 s at 7.5 km/s
    // leaves some 0.04 km of height above the equatorial plane.
    EXPECT_LT(std::fabs(o.state[2]), 0.1) << k;
    EXPECT_GT(o.state[5], 0.0) << k;
    // One node per revolution; J2 changes the nodal period by well under 1 %.
    // The epoch is at the northernmost point (u = 90 deg): the first node
    // comes three quarters of a revolution later.
    const double since = k == 0 ? o.t - m.models.output.epochTime : o.t - observer.outputs[k - 1].t;
    EXPECT_NEAR(since, k == 0 ? 0.75 * period : period, 0.01 * period) << k;
  }
  // The run hands back the elements where its search ended, at the final time.
  StateVector end;
  ASSERT_EQ(elementsToState(result.osculating, m.models.forces.earth.orbitConstants(), end), ElementsResult::closedOrbit);
  EXPECT_NEAR(result.osculating.semimajorAxis(), 7178.137, 20.0);
}

TEST(Propagation, AStopEndsTheRunAsEscDoes) {
  const Mission m("SSONODE.IN");
  {
    RecordingObserver observer;
    CountingStop stop;
    stop.stopAtPoll = 50;
    const PropagationResult result = m.run(observer, stop);
    EXPECT_EQ(result.end, RunEnd::aborted);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(stop.polls, 50);  // nothing is integrated after the stop
    ASSERT_TRUE(observer.end.has_value());
    EXPECT_EQ(*observer.end, RunEnd::aborted);
  }
  {
    // Before the outputs: nothing is opened or written.
    RecordingObserver observer;
    CountingStop stop;
    stop.beforeOutputs = true;
    const PropagationResult result = m.run(observer, stop);
    EXPECT_EQ(result.end, RunEnd::notStarted);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(stop.polls, 0);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"runStarting", "initialPoint", "runEnded"}));
    EXPECT_TRUE(observer.outputs.empty());
  }
}

TEST(Propagation, AnObserversFailureEndsTheRunWithItsMessage) {
  const Mission m("SSONODE.IN");
  RecordingObserver observer;
  observer.failAtOutput = 3;
  NoStop stop;
  const PropagationResult result = m.run(observer, stop);
  EXPECT_EQ(result.end, RunEnd::failed);
  EXPECT_EQ(result.message, "the table is full");
  EXPECT_EQ(observer.endMessage, "the table is full");
  EXPECT_EQ(observer.outputs.size(), 3u);
  EXPECT_EQ(observer.events.size(), 2u);  // the refused point is no event found
  EXPECT_EQ(result.reportedEvents, 2);
}

TEST(Propagation, FixedStepMissionMarksItsLastPrintTime) {
  // SSONODE.IN in fixed-step mode: an output point every 10 minutes of the day.
  Mission m("SSONODE.IN");
  m.models.events.eventMode = false;
  m.models.output.printStep = 600.0;
  RecordingObserver observer;
  NoStop stop;
  const PropagationResult result = m.run(observer, stop);
  ASSERT_EQ(result.end, RunEnd::finalTime) << result.message;
  ASSERT_EQ(observer.outputs.size(), 144u);
  for (std::size_t k = 0; k < observer.outputs.size(); ++k) {
    EXPECT_EQ(observer.outputs[k].t, m.models.output.epochTime + 600.0 * static_cast<double>(k + 1));
    EXPECT_EQ(observer.outputs[k].lastPrintTime, k + 1 == observer.outputs.size());
  }
  EXPECT_TRUE(observer.events.empty());
}

TEST(Propagation, ACarriedStepRestartsNoPrintInterval) {
  // SSONODE.IN printed every 10 minutes at a tolerance of 1e-12: restarting
  // from 180 s at every print time costs a rejected step each time; carrying
  // the step across them costs none, and gives the same orbit.
  Mission restart("SSONODE.IN");
  restart.models.events.eventMode = false;
  restart.models.output.printStep = 600.0;
  restart.models.integrator.tolerance = 1e-12;
  Mission carried = restart;
  carried.models.integrator.carryStep = true;
  RecordingObserver a, b;
  NoStop stop;
  const PropagationResult ra = restart.run(a, stop);
  const PropagationResult rb = carried.run(b, stop);
  ASSERT_EQ(ra.end, RunEnd::finalTime);
  ASSERT_EQ(rb.end, RunEnd::finalTime);
  EXPECT_GE(ra.rejectedSteps, 144);
  EXPECT_LE(rb.rejectedSteps, 10);  // the control's own, a few a day
  EXPECT_LT(rb.derivativeEvaluations, ra.derivativeEvaluations - 13 * 144);
  ASSERT_EQ(a.outputs.size(), b.outputs.size());
  for (std::size_t k = 0; k < a.outputs.size(); ++k) {
    EXPECT_EQ(a.outputs[k].t, b.outputs[k].t);
    // km: both at 1e-12 over a day.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.outputs[k].state[i], b.outputs[k].state[i], 1e-3) << k;
  }
}

TEST(Propagation, APlanThatCannotRunIsRefusedBeforeAnythingIsTold) {
  Mission m("SSONODE.IN");
  m.models.events.searchStep = 0.0;
  RecordingObserver observer;
  NoStop stop;
  const PropagationResult result = m.run(observer, stop);
  EXPECT_EQ(result.end, RunEnd::failed);
  EXPECT_EQ(result.message, "The event search step must be greater than 0.");
  EXPECT_TRUE(observer.calls.empty());
  // Models the set-up could not build (the modern set for an epoch before
  // 1960) are refused the same way, with the set-up's reason.
  Mission early("SSONODE.IN");
  early.settings.epochYear = 1959;
  early.models = runModelsOf(early.settings, early.gravity.j2, ModelChoice{ModelSet::modern, nullptr, {}});
  RecordingObserver none;
  const PropagationResult refused = early.run(none, stop);
  EXPECT_EQ(refused.end, RunEnd::failed);
  EXPECT_EQ(refused.message.rfind("The modern models count time in UTC, which begins in 1960", 0), 0u);
  EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace tavo
