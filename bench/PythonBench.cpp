// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The Python package's overhead on the main job: LEO40.IN over one day with
// its six tables written, as `tavo run LEO40.IN` does it (runBatch, in this
// process) and as `import tavo` does it (tavo.run(tavo.Mission.read(...))
// then run.write_tables(), in an embedded interpreter). Each iteration runs
// both, one after the other, and times each by the CPU time of this thread
// (the run goes on in it with the GIL released), which the load of other
// processes does not change as it changes the wall clock. Counters: the CPU
// milliseconds of each and pythonOverBatch, the ratio of the sums.
// BM_PythonRunAndArraysLeo40OneDay: the run without the tables, its arrays
// read instead (states, elements, ground track, events).

#include <benchmark/benchmark.h>
#include <pybind11/embed.h>
#include <time.h>

#include <filesystem>
#include <sstream>

#include "shell/Batch.hpp"
#include "support/ScratchFolder.hpp"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace {

double threadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The interpreter, started once, with the build's package first on its path.
py::module_& tavoPackage() {
  static py::scoped_interpreter interpreter;
  static py::module_ tavo = [] {
    py::module_::import("sys").attr("path").attr("insert")(0, TAVO_PYTHON_PACKAGE_DIR);
    return py::module_::import("tavo");
  }();
  return tavo;
}

struct Leo40Folder : tavo::testing::CurrentScratchFolder {
  Leo40Folder() { fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / "LEO40.IN", path() / "LEO40.IN"); }
};

bool batchRun(benchmark::State& state) {
  tavo::BatchRequest request;
  request.missions = {"LEO40.IN"};
  request.jobs = 1;
  std::ostringstream out, err;
  if (tavo::runBatch(request, out, err) == tavo::batchSucceeded) return true;
  state.SkipWithError(err.str().c_str());
  return false;
}

void BM_PythonOverBatchLeo40OneDay(benchmark::State& state) {
  Leo40Folder scratch;
  py::module_& tavo = tavoPackage();
  double batchSeconds = 0.0, pythonSeconds = 0.0;
  for (auto _ : state) {
    double start = threadCpuSeconds();
    if (!batchRun(state)) return;
    batchSeconds += threadCpuSeconds() - start;
    start = threadCpuSeconds();
    py::object run = tavo.attr("run")(tavo.attr("Mission").attr("read")("LEO40.IN"));
    py::list written = run.attr("write_tables")();
    pythonSeconds += threadCpuSeconds() - start;
    if (written.size() != 6) {
      state.SkipWithError("the Python run did not write six tables");
      return;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["batchCpuMs"] = 1e3 * batchSeconds / runs;
  state.counters["pythonCpuMs"] = 1e3 * pythonSeconds / runs;
  state.counters["pythonOverBatch"] = pythonSeconds / batchSeconds;
}
BENCHMARK(BM_PythonOverBatchLeo40OneDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_PythonRunAndArraysLeo40OneDay(benchmark::State& state) {
  Leo40Folder scratch;
  py::module_& tavo = tavoPackage();
  py::object mission = tavo.attr("Mission").attr("read")("LEO40.IN");
  for (auto _ : state) {
    py::object run = tavo.attr("run")(mission);
    for (const char* name : {"states", "elements", "ground_track", "events"}) benchmark::DoNotOptimize(run.attr(name).ptr());
  }
}
BENCHMARK(BM_PythonRunAndArraysLeo40OneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
