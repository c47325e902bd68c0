// Whole runs of the bundled one-day LEO mission (40 x 40 field, drag, Sun,
// Moon, radiation pressure, all six tables) in batch mode, and the same run
// on the interactive path with a headless console, whose status lines are
// written to the screen model after every accepted step: the two must cost
// the same, the display must not slow the run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "shell/Batch.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/ProgramContext.hpp"
#include "shell/RunDriver.hpp"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding a copy of the mission, current while it lives.
struct ScratchFolder {
  explicit ScratchFolder(const char* mission) {
    previous = fs::current_path();
    folder = fs::temp_directory_path() / ("tavo_runbench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / mission, folder / mission,
                  fs::copy_options::overwrite_existing);
    fs::current_path(folder);
  }
  ~ScratchFolder() {
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  fs::path previous, folder;
};

void BM_BatchRunLeo40OneDay(benchmark::State& state) {
  ScratchFolder scratch("LEO40.IN");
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

void BM_InteractiveRunLeo40OneDay(benchmark::State& state) {
  ScratchFolder scratch("LEO40.IN");
  long steps = 0;
  long long evaluations = 0;
  for (auto _ : state) {
    tavo::HeadlessConsole headless("CC");  // the initial summary's two pages
    tavo::ProgramContext context(headless.console);
    tavo::loadStartupAtmosphere(context);
    if (!tavo::readMissionForRun(context, "LEO40.IN")) {
      state.SkipWithError("LEO40.IN could not be read");
      return;
    }
    tavo::RunContext run{context.console,    context.settings,       context.gravity,
                         context.osculatingElements, context.meanElements, context.abortRequested,
                         context.plotLog,    context.summaryMemory,  &context.atmosphere};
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

}  // namespace
