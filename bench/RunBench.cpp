// Whole runs of the bundled one-day LEO mission (40 x 40 field, drag, Sun,
// Moon, radiation pressure, all six tables) in batch mode, and the same run
// on the interactive path with a headless console, whose status lines are
// written to the screen model after every accepted step: the two must cost
// the same, the display must not slow the run. And the same mission at
// tolerance 1e-12 on the batch path, with its derivative count and the cost
// of one derivative evaluation of its own force model at its own states, so
// that the share of the run spent outside the derivatives (integrator,
// output tables, bookkeeping) is read off one run.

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
  // Line 50 of a mission file is the integration tolerance.
  static constexpr int toleranceLine = 50;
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

// The program's records with the atmosphere table and LEO40.IN of the
// current folder read, as the menu's run action leaves them.
bool readLeo40(tavo::ProgramContext& context) {
  tavo::loadStartupAtmosphere(context);
  return tavo::readMissionForRun(context, "LEO40.IN");
}

void BM_InteractiveRunLeo40OneDay(benchmark::State& state) {
  MissionFolder scratch("LEO40.IN");
  long steps = 0;
  long long evaluations = 0;
  for (auto _ : state) {
    tavo::HeadlessConsole headless("CC");  // the initial summary's two pages
    tavo::ProgramContext context(headless.console);
    if (!readLeo40(context)) {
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

// The run of batch mode (no summary pages, headless console) at tolerance
// 1e-12. Counters: derivatives per run; nsPerDerivative, one evaluation of
// the mission's own force model, timed apart, at the states of its output
// points and at the times of the stages of consecutive 60 s steps (the force
// model reuses the Sun and Moon of a time it has seen, and the stages of a
// step come back to earlier times, so fixed times would be too cheap and
// unrelated ones too dear); outsideDerivatives, the share of the run's time
// not explained by derivatives x nsPerDerivative.
void BM_BatchPathLeo40OneDayTolerance1e12(benchmark::State& state) {
  MissionFolder scratch("LEO40.IN", "1e-12");
  long long evaluations = 0;
  std::vector<std::pair<double, tavo::StateVector>> points;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    tavo::HeadlessConsole headless;
    tavo::ProgramContext context(headless.console);
    if (!readLeo40(context)) {
      state.SkipWithError("LEO40.IN could not be read");
      return;
    }
    tavo::RunContext run = tavo::runContextOf(context);
    tavo::RunOptions options;
    options.showSummaries = false;
    points.clear();
    options.outputPoint = [&points](double t, const tavo::StateVector& x) {
      points.emplace_back(t, x);
    };
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const tavo::RunResult result = tavo::runPropagation(run, options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.end != tavo::RunEnd::finalTime) {
      state.SkipWithError(result.message.c_str());
      return;
    }
    evaluations += result.derivativeEvaluations;
  }

  // One derivative of the same force model at the states of the output points
  // and the stage times of consecutive steps.
  tavo::HeadlessConsole headless;
  tavo::ProgramContext context(headless.console);
  readLeo40(context);
  tavo::ForceModel model =
      tavo::makeForceModel(forceModelsOf(context.settings), context.gravity, &context.atmosphere);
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
  constexpr int samples = steps * tavo::fehlbergStages;
  const double perEvaluation =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / samples;
  benchmark::DoNotOptimize(sink);

  const double runs = static_cast<double>(state.iterations());
  const double perRun = static_cast<double>(evaluations) / runs;
  state.counters["derivatives"] = perRun;
  state.counters["nsPerDerivative"] = perEvaluation * 1e9;
  state.counters["outsideDerivatives"] = 1.0 - perRun * perEvaluation / (seconds / runs);
}
BENCHMARK(BM_BatchPathLeo40OneDayTolerance1e12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
