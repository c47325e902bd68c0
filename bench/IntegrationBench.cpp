// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// One derivative evaluation, and one day of a LEO integrated at tolerance
// 1e-10 in one call, with the J2 field and with the 40 x 40 field.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "dynamics/EquationsOfMotion.hpp"
#include "dynamics/Integrator.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"

#include "BenchData.hpp"
#include "mission/MissionSetup.hpp"

namespace {

using tavo::bench::egm96;

using tavo::GravityTables;
using tavo::RunSettings;
using tavo::StateVector;

// Fields not set here keep the defaults of RunSettings. The tolerance matters to oneDayLeo only,
// since a single derivative evaluation takes no steps.
RunSettings settingsFor(int degree, int order) {
  RunSettings settings;
  settings.mu = 398600.4415;
  settings.earthRadius = 6378.1363;
  settings.gravityMaxDegree = static_cast<std::int16_t>(degree);
  settings.gravityMaxOrder = static_cast<std::int16_t>(order);
  settings.integrationTolerance = 1e-10;
  return settings;
}

// A 400 km circular orbit inclined 51.6 degrees.
StateVector leoStart() {
  // Circular speed sqrt(mu / r), about 7.669 km/s here, and i in radians. The mu must equal the
  // one in settingsFor, or the orbit is no longer circular.
  const double r = 6778.0, v = std::sqrt(398600.4415 / r), i = 0.9006;
  return {r, 0.0, 0.0, 0.0, v * std::cos(i), v * std::sin(i)};
}

void derivativeEvaluation(benchmark::State& state) {
  const RunSettings settings = settingsFor(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
  // Made before the timed loop, so that its setup is not counted. J2 is -C20, hence the minus
  // sign.
  tavo::ForceModel model = tavo::makeForceModel(forceModelsOf(settings, -egm96().c[2][0]), egm96());
  StateVector x = leoStart();
  double t = 0.0;
  for (auto _ : state) {
    StateVector xDot = tavo::derivatives(model, t, x);
    benchmark::DoNotOptimize(xDot);
    // Moves the time on by a second, so that successive calls differ in time while the state stays
    // put.
    t += 1.0;
  }
}
BENCHMARK(derivativeEvaluation)->Args({2, 0})->Args({40, 40});

void oneDayLeo(benchmark::State& state) {
  const RunSettings settings = settingsFor(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
  tavo::ForceModel model = tavo::makeForceModel(forceModelsOf(settings, -egm96().c[2][0]), egm96());
  tavo::IntegrationResult result;
  for (auto _ : state) {
    // Time and state start afresh in each iteration, so that each one integrates the same day.
    double t = 0.0;
    StateVector x = leoStart();
    result = tavo::integrate(model, tavo::integratorSettingsOf(settings), tavo::IntegratorHooks{}, t, 86400.0, x);
    benchmark::DoNotOptimize(x);
  }
  const double iterations = static_cast<double>(state.iterations());
  // The result left over is the last iteration's, so this counts one day, not the whole run.
  state.counters["evaluations"] = static_cast<double>(result.derivativeEvaluations);
  // kIsRate divides by the elapsed time of all iterations, so one day's count is first multiplied
  // by their number: 1000 evaluations a day over 50 iterations in 2 s give 25000 per second.
  state.counters["evaluationsPerSecond"] = benchmark::Counter(
      static_cast<double>(result.derivativeEvaluations) * iterations, benchmark::Counter::kIsRate);
  state.counters["accepted"] = static_cast<double>(result.acceptedSteps);
  state.counters["rejected"] = static_cast<double>(result.rejectedSteps);
}
BENCHMARK(oneDayLeo)->Args({2, 0})->Args({40, 40})->Unit(benchmark::kMillisecond);

}  // namespace
