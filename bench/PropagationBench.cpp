// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Event runs built on the propagation layer alone, as a test or a tool would
// build them: a bundled event mission read and set up, propagated with an
// observer that only counts and no console. SSONODE.IN (ascending nodes of a
// sun-synchronous orbit, 8 x 8 field, search step 60 s) and PASSES.IN
// (ground-site passes, 8 x 8 field and drag). Counters: events found, and the
// derivative evaluations of a run.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "input/AtmosphereFile.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "propagation/Propagation.hpp"

namespace {

using namespace tavo;

struct CountingObserver : RunObserver {
  long events = 0;
  long steps = 0;
  void stepAccepted(double, double) override { ++steps; }
  void eventFound(double, const std::string&, bool) override { ++events; }
};

const char* const missions[] = {"SSONODE.IN", "PASSES.IN"};

void BM_PropagateEventMission(benchmark::State& st) {
  namespace fs = std::filesystem;
  const fs::path source(TAVO_SOURCE_DIR);
  const char* name = missions[st.range(0)];
  st.SetLabel(name);
  RunSettings settings;
  GravityField gravity;
  OrbitalElements initial;
  if (!readMission(name, settings, gravity, initial, {source / "examples", {{source / "data"}}}).ok()) {
    st.SkipWithError("the mission could not be read");
    return;
  }
  const AtmosphereTableLoad atmosphere = loadAtmosphereTable((source / "data" / "ATMOS76.DAT").string());
  const RunModels models = runModelsOf(settings, gravity.j2);

  long events = 0;
  long long evaluations = 0;
  for (auto _ : st) {
    CountingObserver observer;
    NoStop stop;
    const PropagationResult result = propagate(models, gravity.tables, &atmosphere.table, initial, observer, stop);
    if (result.end != RunEnd::finalTime) {
      st.SkipWithError(result.message.c_str());
      return;
    }
    events = observer.events;
    evaluations = result.derivativeEvaluations;
  }
  st.counters["events"] = static_cast<double>(events);
  st.counters["derivatives"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_PropagateEventMission)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
