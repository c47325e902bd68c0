// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Cost of the event geometry: one evaluation of each geometry operation as
// the event search calls it, on a LEO state; and a whole day of ground-site
// pass search (the bundled PASSES.IN: 8x8 field and drag, minimum elevation
// 5 degrees) at several search steps, with the derivative evaluations spent
// per event found.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "input/AtmosphereFile.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "events/SunMoonGeometry.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "input/RunSettings.hpp"
#include "platform/Console.hpp"
#include "shell/RunDriver.hpp"
#include "mission/MissionSetup.hpp"

using namespace tavo;

namespace {

RunSettings benchSettings() {
  RunSettings s;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  s.epochMonth = 1;  // 1994 January 5: Julian date 2449357.5 at 0 h UT
  s.epochDay = 5;
  s.epochYear = 1994;
  s.siteLatitude = 40.0;    // degrees
  s.siteLongitude = 255.0;  // degrees east
  s.siteAltitude = 1600.0;
  return s;
}

const StateVector leoState{4000.0, 5000.0, 2000.0, -5.0, 2.5, 4.8};

void BM_ShadowGeometry(benchmark::State& st) {
  const EarthModel earth = earthModelOf(benchSettings(), 0.0);
  OrbitalElements e;
  e.inclination() = 0.9;
  e.raan() = 0.8;
  ShadowGeometry geo;
  const EventCode code = eventCodeOf(static_cast<std::int16_t>(st.range(0)));
  double t = 45000.0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(shadowGeometry(t, leoState, e, code, earth, geo));
    t += 1.0;
  }
}
BENCHMARK(BM_ShadowGeometry)->Arg(11)->Arg(12);

void BM_SiteGeometry(benchmark::State& st) {
  const RunSettings s = benchSettings();
  const EarthModel earth = earthModelOf(s, 0.0);
  const GroundSite site = groundSiteOf(s);
  SiteGeometry geo;
  double t = 45000.0;
  for (auto _ : st) {
    siteGeometry(t, leoState, earth, site, geo);
    benchmark::DoNotOptimize(geo.elevation);
    t += 1.0;
  }
}
BENCHMARK(BM_SiteGeometry);

void BM_SunMoonGeometry(benchmark::State& st) {
  const EarthModel earth = earthModelOf(benchSettings(), 0.0);
  SunMoonGeometry geo;
  const EventCode code = eventCodeOf(static_cast<std::int16_t>(st.range(0)));
  double t = 45000.0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(sunMoonGeometry(t, leoState, code, earth, geo));
    t += 1.0;
  }
}
BENCHMARK(BM_SunMoonGeometry)->Arg(14)->Arg(15);

// A day of site passes from examples/PASSES.IN, tables off, at a search step
// of range(0) seconds.
void BM_SitePassDay(benchmark::State& st) {
  namespace fs = std::filesystem;
  const fs::path source(TAVO_SOURCE_DIR);
  RunSettings settings;
  GravityField gravity;
  OrbitalElements initial;
  MissionReadOptions readOptions;
  readOptions.currentFolder = source / "examples";
  readOptions.dataPath.folders = {source / "data"};
  if (!readMission("PASSES.IN", settings, gravity, initial, readOptions).ok()) {
    st.SkipWithError("examples/PASSES.IN could not be read");
    return;
  }
  const AtmosphereTableLoad atmosphere = loadAtmosphereTable((source / "data" / "ATMOS76.DAT").string());
  for (auto& file : settings.outputFiles) file.enabled = false;
  settings.searchStep = static_cast<double>(st.range(0));

  long long evaluations = 0;
  long events = 0;
  for (auto _ : st) {
    RunSettings runSettings = settings;
    OrbitalElements osculating = initial, mean;
    HeadlessConsole headless;
    bool abortRequested = false;
    PlotLog plotLog;
    SummaryMemory summaryMemory;
    RunContext context{headless.console, runSettings, gravity,      osculating,
                       mean,             abortRequested, &plotLog, &summaryMemory,
                       &atmosphere.table};
    RunOptions options;
    options.showSummaries = false;
    const RunResult result = runPropagation(context, options);
    evaluations = result.derivativeEvaluations;
    events = result.reportedEvents;
  }
  st.counters["events"] = static_cast<double>(events);
  st.counters["evaluationsPerEvent"] = events > 0 ? static_cast<double>(evaluations) / events : 0.0;
  st.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_SitePassDay)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
