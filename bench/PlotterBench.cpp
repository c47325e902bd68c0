// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The plotter reading a 195 MB element table to its end (a time window that
// starts after its last row, so that every row is read and none kept): the
// rate of the reader and the row parser, with the row count on the screen
// brought up to date at every row through a presenter that throttles as the
// terminal's does (a clock read per call, a frame every 1/30 s).
//
// The table is written once by the program's own table writer under the
// temporary folder and kept there for later runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "mission/MissionSetup.hpp"
#include "plotter/Plotter.hpp"
#include "reports/OutputTables.hpp"
#include "reports/TableSettings.hpp"

namespace {

using namespace tavo;
namespace fs = std::filesystem;

constexpr std::uintmax_t tableBytes = 195ull * 1000 * 1000;

const fs::path& elementTable() {
  static const fs::path path = [] {
    const fs::path p = fs::temp_directory_path() / "tavo_bench_plotter" / "BIG.OUT";
    std::error_code ec;
    if (fs::file_size(p, ec) >= tableBytes && !ec) return p;
    fs::create_directories(p.parent_path());
    RunSettings s = testing::tableSettings();
    for (OutputFile& f : s.outputFiles) f.enabled = false;
    s.outputFiles[tableIndex(OutputTable::elements)] = {true, "BIG.OUT"};
    const RunModels models = runModelsOf(s, 0.0);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << outputHeaderLines(OutputTable::elements, tablePlanOf(s), models);
    OrbitalElements e;
    AuxiliaryGeometry geometry;
    for (long i = 0; static_cast<std::uintmax_t>(out.tellp()) < tableBytes; ++i) {
      e.semimajorAxis() = 6778.137 + (i % 97) * 0.01;
      e.eccentricity() = 0.001 + (i % 13) * 1e-5;
      e.inclination() = 0.9;
      e.raan() = (i % 360) * 0.017;
      out << outputDataRow(OutputTable::elements, models, models.output.epochTime + 60.0 * i, e, geometry);
    }
    return p;
  }();
  return path;
}

class ThrottledPresenter : public HeadlessPresenter {
 public:
  void present(const TextScreen&, const Framebuffer&, bool force) override {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - last_ < std::chrono::milliseconds(33)) return;
    last_ = now;
    ++frames;
  }
  long frames = 0;

 private:
  std::chrono::steady_clock::time_point last_{};
};

void BM_PlotterReadsWholeTable(benchmark::State& state) {
  const fs::path& table = elementTable();
  ScriptedKeySource keys("");
  ManualClock clock;
  ThrottledPresenter presenter;
  Console console{keys, clock, presenter};
  PlotLog log;
  const PlotterFile file{&outputTableKind(OutputTable::elements), false};
  long long rows = 0;
  for (auto _ : state) {
    DosTextReader reader(tableTextOptions);
    reader.open(table);
    DosLine header;
    for (int i = 0; i < 3; ++i) reader.nextLine(header);
    const PlotReading r = readPlotData(console, reader, file, 1, 2, {1e9, 2e9}, log);
    rows = r.rows;
    benchmark::DoNotOptimize(log.plotPointCount);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["frames"] = static_cast<double>(presenter.frames) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(table)));
}
BENCHMARK(BM_PlotterReadsWholeTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
