// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// tavo sweep over the bundled LEO40.IN: the time per row for tables of 2 000
// and 20 000 rows, into a new folder and again with --force over the
// missions of the first (which reads every mission it replaces), and the
// memory it takes. Every mission is flushed to the disk before it takes its
// name, so the times depend on the disk.
//
// Counters: rowsPerSecond; peakRssMiB, the process's peak resident memory,
// which the streamed rows keep at the program's own plus the names of the
// missions whatever the length of the table.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/Sweep.hpp"
#include "support/ScratchFolder.hpp"

namespace {

using namespace tavo;
namespace fs = std::filesystem;

// A folder with the template and a table of rows rows, made the current one.
void prepareFolder(const fs::path& folder, long rows) {
  fs::create_directories(folder);
  fs::current_path(folder);
  fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / "LEO40.IN", "LEO40.IN");
  std::ofstream csv("P.csv", std::ios::binary);
  csv << "eccentricity,durationDays\n";
  for (long r = 1; r <= rows; ++r) csv << 0.001 + r * 1e-7 << ",0.1\n";
}

void sweepRows(benchmark::State& state, bool force) {
  const long rows = state.range(0);
  const testing::CurrentScratchFolder scratch;
  const SweepRequest request{"LEO40.IN", "P.csv", force, false};
  std::ostringstream out, err;
  int folders = 0;
  if (force) {
    prepareFolder(scratch.path() / "force", rows);
    if (runSweep(request, out, err) != sweepSucceeded) state.SkipWithError("the first sweep failed");
  }
  for (auto _ : state) {
    state.PauseTiming();
    out.str("");
    // A new folder each time, as a sweep is made: a folder where thousands of
    // files were just removed makes the file system slower to create more.
    if (!force) prepareFolder(scratch.path() / std::to_string(++folders), rows);
    state.ResumeTiming();
    if (runSweep(request, out, err) != sweepSucceeded) state.SkipWithError(err.str().c_str());
  }
  fs::current_path(scratch.path());
  state.counters["rowsPerSecond"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peakRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SweepIntoAFreshFolder(benchmark::State& state) { sweepRows(state, false); }
void BM_SweepWithForceOverItsMissions(benchmark::State& state) { sweepRows(state, true); }

BENCHMARK(BM_SweepIntoAFreshFolder)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SweepWithForceOverItsMissions)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
