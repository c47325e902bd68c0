// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The force terms: one Jacchia 1970 density, one derivative evaluation with
// every term on, and a day of a LEO under the full model (40 x 40 field,
// Jacchia drag once per step, Sun, Moon, radiation pressure).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "dynamics/AtmosphereTable.hpp"
#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "dynamics/Jacchia1970.hpp"
#include "input/GravityFile.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"

#include "BenchData.hpp"
#include "mission/MissionSetup.hpp"

namespace {

using namespace tavo;
using tavo::bench::egm96;
using tavo::bench::us1976;

// Everything on; drag by the given model.
RunSettings fullModel(int atmosphereModel) {
  RunSettings s;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  s.gravityMaxDegree = 40;
  s.gravityMaxOrder = 40;
  s.epochMonth = 1;  // 2000 January 1: Julian date 2451544.5 at 0 h UT
  s.epochDay = 1;
  s.epochYear = 2000;
  s.integrationTolerance = 1e-10;
  s.dragEnabled = true;
  s.atmosphereModel = atmosphereModelOf(static_cast<std::int16_t>(atmosphereModel));
  s.dragCoefficient = 2.2;
  s.dragArea = 10.0;
  s.spacecraftMass = 1000.0;
  s.solarFlux = s.solarFluxAverage = 150.0;
  s.geomagneticIndex = 15.0;
  s.srpEnabled = true;
  s.srpCoefficient = 1.3;
  s.srpArea = 10.0;
  s.sunGravityEnabled = true;
  s.moonGravityEnabled = true;
  return s;
}

// A 400 km circular orbit inclined 51.6 degrees.
StateVector leo(double mu) {
  const double r = 6778.1363, v = std::sqrt(mu / r), i = 0.9006;
  return {r, 0.0, 0.0, 0.0, v * std::cos(i), v * std::sin(i)};
}

void BM_Jacchia1970Density(benchmark::State& state) {
  const SolarActivity solar{150.0, 150.0, 15.0};
  double h = 400.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(jacchia1970Density(6, 15, 2000, 13.5, 1.2, 0.6, h, solar));
  }
}
BENCHMARK(BM_Jacchia1970Density);

// With the table model, so that the drag is part of the evaluation.
void BM_DerivativeEveryTermOn(benchmark::State& state) {
  const RunSettings s = fullModel(1);
  ForceModel model = makeForceModel(forceModelsOf(s, -egm96().c[2][0]), egm96(), &us1976());
  const StateVector x = leo(s.mu);
  double t = 100.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(derivatives(model, t, x));
  }
}
BENCHMARK(BM_DerivativeEveryTermOn);

void BM_LeoDayFullModel(benchmark::State& state) {
  const RunSettings s = fullModel(2);
  std::int64_t evaluations = 0;
  for (auto _ : state) {
    ForceModel model = makeForceModel(forceModelsOf(s, -egm96().c[2][0]), egm96(), &us1976());
    double t = 0.0;
    StateVector x = leo(s.mu);
    const IntegrationResult r = integrate(model, integratorSettingsOf(s), IntegratorHooks{}, t, 86400.0, x);
    evaluations += r.derivativeEvaluations;
    benchmark::DoNotOptimize(x);
  }
  state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["evaluations/day"] =
      benchmark::Counter(static_cast<double>(evaluations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LeoDayFullModel)->Unit(benchmark::kMillisecond);

}  // namespace
