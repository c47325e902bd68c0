// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The output file browser on a 500 MB table: the time to the first screen,
// to End and back Home, single moves at both ends, and the memory it takes.
//
// The table is synthesised once in the orbital-element table's format (three
// header lines, rows of about 155 bytes ending in CR LF) under the temporary
// folder and kept there for later runs (TAVO_BENCH_TABLE names another
// file). Times are with the file in the page cache, as it is right after a
// run wrote it.
//
// Counters: rssGrowthKiB, how much the process's resident memory grew over
// the benchmark (the viewer's buffer is 32 KiB, whatever the file's length);
// peakRssMiB, the process's peak.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/OutputBrowser.hpp"

namespace {

using namespace tavo;
namespace fs = std::filesystem;

constexpr std::uint64_t tableBytes = 500ull * 1000 * 1000;

fs::path tablePath() {
  if (const char* p = std::getenv("TAVO_BENCH_TABLE")) return p;
  return fs::temp_directory_path() / "tavo_bench_browser" / "BIG.OUT";
}

// Writes the table unless a file of at least tableBytes is there already.
const fs::path& bigTable() {
  static const fs::path path = [] {
    const fs::path p = tablePath();
    std::error_code ec;
    if (fs::file_size(p, ec) >= tableBytes && !ec) return p;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << "  ***** Osculating Orbital Elements *****  Input = BIG.IN        Output = BIG.OUT\r\n"
        << " Calendar   Universal       Time    Semimajor Axis   Eccentricity   Inclination   Arg perigee      "
           "RAAN      True anomaly  Arg latitude  Mean anomaly\r\n"
        << "   Date       Time         (days)       (km)                         (degees)      (degrees)     "
           "(degrees)     (degrees)     (degrees)     (degrees)\r\n";
    std::string chunk;
    char row[256];
    std::uint64_t written = 0;
    for (long i = 0; written < tableBytes; ++i) {
      const double days = i / 144.0;
      const long minutes = 12 * 60 + 30 + i * 10;
      const int n = std::snprintf(row, sizeof row,
                                  " 1/ 5/1994, %02ld:%02ld:00, %13.7f,   %11.6f,  %.10f,  %11.8f,  %11.8f,  %11.8f,  "
                                  "%11.8f,  %11.8f,  %11.8f\r\n",
                                  minutes / 60 % 24, minutes % 60, days, 6778.137 + (i % 97) * 0.01,
                                  0.001 + (i % 13) * 1e-5, 51.6, (i * 7) % 360 + 0.5, (i * 3) % 360 + 0.25,
                                  (i * 11) % 360 + 0.125, (i * 5) % 360 + 0.75, (i * 13) % 360 + 0.375);
      chunk.append(row, static_cast<std::size_t>(n));
      written += static_cast<std::uint64_t>(n);
      if (chunk.size() > (1u << 20)) {
        out << chunk;
        chunk.clear();
      }
    }
    out << chunk;
    return p;
  }();
  return path;
}

long residentKiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void memoryCounters(benchmark::State& state, long before) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["rssGrowthKiB"] = static_cast<double>(residentKiB() - before);
  state.counters["peakRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<DosByteFile> openTable() {
  auto file = DosByteFile::open(bigTable().string());
  if (!file) std::fprintf(stderr, "cannot open %s\n", bigTable().c_str());
  return file;
}

// Opening the file and drawing the first page.
void BM_BrowserFirstScreen(benchmark::State& state) {
  bigTable();
  const long before = residentKiB();
  TextScreen screen;
  for (auto _ : state) {
    auto file = openTable();
    TextView view(*file, browserWindow);
    view.draw(screen);
    benchmark::DoNotOptimize(screen.cells.data());
  }
  memoryCounters(state, before);
}
BENCHMARK(BM_BrowserFirstScreen)->Unit(benchmark::kMicrosecond)->UseRealTime();

// End and its drawing, then Home and its drawing.
void BM_BrowserEndThenHome(benchmark::State& state) {
  auto file = openTable();
  TextView view(*file, browserWindow);
  TextScreen screen;
  view.draw(screen);
  const long before = residentKiB();
  for (auto _ : state) {
    view.handleKey(keyEnd);
    view.draw(screen);
    view.handleKey(keyHome);
    view.draw(screen);
  }
  memoryCounters(state, before);
}
BENCHMARK(BM_BrowserEndThenHome)->Unit(benchmark::kMicrosecond)->UseRealTime();

// End in a file that cannot tell its length: Down is repeated through the
// whole file, 16 kB read at a time, as it also is when reading fails before
// the end. (For a file that can tell its length End goes there at once.)
class LengthUnknown : public ByteFile {
 public:
  explicit LengthUnknown(ByteFile& f) : file_(f) {}
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override { return file_.readAt(offset, into); }
  std::optional<std::uint64_t> length() override { return std::nullopt; }

 private:
  ByteFile& file_;
};

void BM_BrowserEndByScanning(benchmark::State& state) {
  auto file = openTable();
  LengthUnknown unknown(*file);
  TextView view(unknown, browserWindow);
  TextScreen screen;
  for (auto _ : state) {
    view.handleKey(keyEnd);
    view.draw(screen);
    view.handleKey(keyHome);
    view.draw(screen);
  }
}
BENCHMARK(BM_BrowserEndByScanning)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One key and its drawing, at the top of the file (argument 0) or at its
// end (1): Down and Up, or PgDn and PgUp.
template <std::int16_t forward, std::int16_t back>
void BM_BrowserMove(benchmark::State& state) {
  auto file = openTable();
  TextView view(*file, browserWindow);
  TextScreen screen;
  if (state.range(0) == 1) {
    view.handleKey(keyEnd);
    view.handleKey(keyPgUp);
    view.handleKey(keyPgUp);
  }
  view.draw(screen);
  for (auto _ : state) {
    view.handleKey(forward);
    view.draw(screen);
    view.handleKey(back);
    view.draw(screen);
  }
  state.SetItemsProcessed(2 * state.iterations());  // keys
}
BENCHMARK_TEMPLATE(BM_BrowserMove, keyDown, keyUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BrowserMove, keyPgDn, keyPgUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole browser as menu action 2 runs it: the file selection (Enter),
// the first screen, End, Home, Esc.
void BM_BrowseOutputFileSession(benchmark::State& state) {
  const fs::path folder = bigTable().parent_path();
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  const long before = residentKiB();
  for (auto _ : state) {
    HeadlessConsole pc("\r");
    for (std::int16_t k : {keyEnd, keyHome, keyEsc}) pc.keys.add(k);
    browseOutputFile(pc.console);
    benchmark::DoNotOptimize(pc.console.screen.cells.data());
  }
  fs::current_path(previous);
  memoryCounters(state, before);
}
BENCHMARK(BM_BrowseOutputFileSession)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
