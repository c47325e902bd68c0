// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Whole runs of the bundled one-day LEO mission (40 x 40 field, drag, Sun,
// Moon, radiation pressure, all six tables) in batch mode, and the same run
// on the interactive path with a headless console, whose status lines are
// written to the screen model after every accepted step: the two must cost
// the same, the display must not slow the run. And the same mission at
// tolerance 1e-12 on the batch path, with its derivative count and the cost
// of one derivative evaluation of its own force model at its own states, so
// that the share of the run spent outside the derivatives (integrator,
// output tables, bookkeeping) is read off one run; the same for a 30-day
// event run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "shell/Batch.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/ProgramContext.hpp"
#include "shell/RunDriver.hpp"
#include "mission/MissionSetup.hpp"
#include "support/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;

// A current scratch folder holding a copy of the mission.
struct MissionFolder : tavo::testing::CurrentScratchFolder {
  explicit MissionFolder(const char* mission, const char* tolerance = nullptr) {
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / mission, path() / mission);
    if (tolerance != nullptr) setLine(path() / mission, toleranceLine, tolerance);
  }
  // Line numbers of a mission file: the length of the run in days, the
  // integration tolerance, the largest degree and order of the field.
  static constexpr int durationLine = 17;
  static constexpr int toleranceLine = 50;
  static constexpr int degreeLine = 97;
  static constexpr int orderLine = 100;
  // Replaces the text of line number (1-based) of the file, keeping its CR LF.
  static void setLine(const fs::path& file, int number, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    lines.at(static_cast<std::size_t>(number - 1)) = text + "\r";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
  }
};

// One derivative of the mission's own force model (s), timed apart from the
// run: at the states of its output points and at the times of the stages of
// consecutive 60 s steps (the force model reuses the Sun and Moon of a time it
// has seen, and the stages of a step come back to earlier times, so fixed
// times would be too cheap and unrelated ones too dear).
double secondsPerDerivative(const tavo::ProgramContext& context,
                            const std::vector<std::pair<double, tavo::StateVector>>& points) {
  tavo::ForceModel model =
      tavo::makeForceModel(forceModelsOf(context.settings, context.gravity.j2), context.gravity.tables, &context.atmosphere);
  constexpr int steps = 1500;
  constexpr double stepSize = 60.0;  // s
  const auto& alpha = tavo::fehlberg78.alpha;
  tavo::StateVector sink{};
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < steps; ++k) {
    const tavo::StateVector& x = points[static_cast<std::size_t>(k) % points.size()].second;
    const double t0 = points.front().first + stepSize * k;
    for (double a : alpha) {
      const tavo::StateVector xDot = tavo::derivatives(model, t0 + a * stepSize, x);
      for (int i = 0; i < 6; ++i) sink[i] += xDot[i];
    }
  }
  benchmark::DoNotOptimize(sink);
  constexpr int samples = steps * tavo::fehlbergStages;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / samples;
}

void BM_BatchRunLeo40OneDay(benchmark::State& state) {
  MissionFolder scratch("LEO40.IN");
  tavo::BatchRequest request;
  request.missions = {"LEO40.IN"};
  request.jobs = 1;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (tavo::runBatch(request, out, err) != tavo::batchSucceeded) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
}
BENCHMARK(BM_BatchRunLeo40OneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's records with the atmosphere table and a mission of the
// current folder read, as the menu's run action leaves them.
bool readMission(tavo::ProgramContext& context, const char* mission) {
  tavo::loadStartupAtmosphere(context);
  return tavo::readMissionForRun(context, mission);
}

void BM_InteractiveRunLeo40OneDay(benchmark::State& state) {
  MissionFolder scratch("LEO40.IN");
  long steps = 0;
  long long evaluations = 0;
  for (auto _ : state) {
    tavo::HeadlessConsole headless("CC");  // the initial summary's two pages
    tavo::ProgramContext context(headless.console);
    if (!readMission(context, "LEO40.IN")) {
      state.SkipWithError("LEO40.IN could not be read");
      return;
    }
    tavo::RunContext run = tavo::runContextOf(context);
    tavo::RunOptions options;
    options.stepAccepted = [&steps](double) { ++steps; };
    const tavo::RunResult result = tavo::runPropagation(run, options);
    if (result.end != tavo::RunEnd::finalTime) {
      state.SkipWithError(result.message.c_str());
      return;
    }
    evaluations += result.derivativeEvaluations;
  }
  state.counters["derivatives"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
  state.counters["derivativesPerSecond"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["acceptedSteps"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InteractiveRunLeo40OneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs mission (in the current folder) on the batch path once per
// iteration and sets the counters: derivatives per run, nsPerDerivative
// (secondsPerDerivative at the states of its output points),
// outsideDerivatives, the share of the run's time not explained by
// derivatives x nsPerDerivative, and runOverDerivatives, the run's time over
// that product; for event runs also events per run and derivativesPerEvent.
void timeBatchPathRuns(benchmark::State& state, const char* mission, bool eventRun) {
  long long evaluations = 0, events = 0;
  std::vector<std::pair<double, tavo::StateVector>> points;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    tavo::HeadlessConsole headless;
    tavo::ProgramContext context(headless.console);
    if (!readMission(context, mission)) {
      state.SkipWithError("the mission could not be read");
      return;
    }
    tavo::RunContext run = tavo::runContextOf(context);
    tavo::RunOptions options;
    options.showSummaries = false;
    options.showStatus = false;
    options.holdTableRows = true;  // as a batch writes them
    points.clear();
    options.outputPoint = [&points](double t, const tavo::StateVector& x) { points.emplace_back(t, x); };
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const tavo::RunResult result = tavo::runPropagation(run, options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.end != tavo::RunEnd::finalTime || (eventRun && result.reportedEvents == 0)) {
      state.SkipWithError(result.message.empty() ? "no event was found" : result.message.c_str());
      return;
    }
    evaluations += result.derivativeEvaluations;
    events += result.reportedEvents;
  }
  tavo::HeadlessConsole headless;
  tavo::ProgramContext context(headless.console);
  readMission(context, mission);
  const double perEvaluation = secondsPerDerivative(context, points);

  const double runs = static_cast<double>(state.iterations());
  const double perRun = static_cast<double>(evaluations) / runs;
  state.counters["derivatives"] = perRun;
  state.counters["nsPerDerivative"] = perEvaluation * 1e9;
  state.counters["outsideDerivatives"] = 1.0 - perRun * perEvaluation / (seconds / runs);
  state.counters["runOverDerivatives"] = (seconds / runs) / (perRun * perEvaluation);
  if (eventRun) {
    state.counters["events"] = static_cast<double>(events) / runs;
    state.counters["derivativesPerEvent"] = static_cast<double>(evaluations) / static_cast<double>(events);
  }
}

// The one-day mission at tolerance 1e-12.
void BM_BatchPathLeo40OneDayTolerance1e12(benchmark::State& state) {
  MissionFolder scratch("LEO40.IN", "1e-12");
  timeBatchPathRuns(state, "LEO40.IN", false);
}
BENCHMARK(BM_BatchPathLeo40OneDayTolerance1e12)->Unit(benchmark::kMillisecond)->UseRealTime();

// Event mode over 30 days: ECLIPSE.IN (a 700 km sun-synchronous orbit, Earth
// shadow entrances and exits, 60 s search step, Sun and Moon gravity) with
// the 40 x 40 field.
void BM_EventRunEclipse30Days40x40(benchmark::State& state) {
  MissionFolder scratch("ECLIPSE.IN");
  MissionFolder::setLine(scratch.path() / "ECLIPSE.IN", MissionFolder::durationLine, "30.0");
  MissionFolder::setLine(scratch.path() / "ECLIPSE.IN", MissionFolder::degreeLine, "40");
  MissionFolder::setLine(scratch.path() / "ECLIPSE.IN", MissionFolder::orderLine, "40");
  timeBatchPathRuns(state, "ECLIPSE.IN", true);
}
BENCHMARK(BM_EventRunEclipse30Days40x40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
