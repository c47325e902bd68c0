// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// What a process of the program costs to start and end, in CPU (user and
// system, of the child, from its resource usage): an empty C++ program,
// `tavo --version`, and `tavo run` of a mission of zero length (LEO40.IN
// with its length set to 0: the mission, its 40 x 40 gravity file and the
// atmosphere table read, the six tables opened and given their first rows).
// Wall time is that of the parent waiting for the child.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double cpuSeconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Runs argv in the current folder, output to /dev/null, and waits; false if
// it could not start or did not end with status 0.
bool runToEnd(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& argv) {
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  for (auto _ : state) {
    if (!runToEnd(argv)) {
      state.SkipWithError(("could not run " + argv[0]).c_str());
      return;
    }
  }
  getrusage(RUSAGE_CHILDREN, &after);
  state.counters["cpuMs"] =
      benchmark::Counter(1e3 * (cpuSeconds(after) - cpuSeconds(before)), benchmark::Counter::kAvgIterations);
}

void emptyCppProgram(benchmark::State& state) { timeProcess(state, {TAVO_BINARY_DIR "/bench/empty_program"}); }
BENCHMARK(emptyCppProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void tavoVersion(benchmark::State& state) { timeProcess(state, {TAVO_BINARY_DIR "/tavo", "--version"}); }
BENCHMARK(tavoVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

// Line 17 of a mission file is the length of the run in days.
void tavoRunZeroLength(benchmark::State& state) {
  tavo::testing::CurrentScratchFolder scratch;
  const fs::path examples = fs::path(TAVO_SOURCE_DIR) / "examples";
  for (const char* f : {"EGM96.GRV", "ATMOS76.DAT"}) fs::copy_file(examples / f, scratch.path() / f);
  std::ifstream in(examples / "LEO40.IN", std::ios::binary);
  std::ofstream out(scratch.path() / "ZERO.IN", std::ios::binary);
  int number = 0;
  for (std::string line; std::getline(in, line);) out << (++number == 17 ? std::string("0.0\r") : line) << '\n';
  out.close();
  timeProcess(state, {TAVO_BINARY_DIR "/tavo", "run", "ZERO.IN"});
}
BENCHMARK(tavoRunZeroLength)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
