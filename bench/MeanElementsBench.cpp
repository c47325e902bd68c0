// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Cost of one mean-element output point (osculatingToMean) and of its parts,
// for a near-circular orbit (where the classical iteration is followed by the
// non-singular solution) and an eccentric one (classical iteration accepted).

#include <benchmark/benchmark.h>

#include "astro/AngleHelpers.hpp"
#include "orbit/ElementConversions.hpp"
#include "orbit/MeanElements.hpp"

namespace {

tavo::OrbitConstants constants() {
  tavo::OrbitConstants c;
  c.mu = 398600.4415;
  c.earthRadius = 6378.1363;
  c.flattening = 1.0 / 298.257;
  c.j2 = 1.0826266835531514e-3;
  return c;
}

tavo::OrbitalElements orbit(double e) {
  tavo::OrbitalElements el;
  el[1] = 6778.0 / (1.0 - e);
  el[2] = e;
  el[3] = 51.6 * tavo::degreesToRadians;
  el[4] = 1.0;
  el[5] = 2.0;
  el[6] = 0.7;
  return el;
}

void osculatingToMeanPoint(benchmark::State& state) {
  const tavo::OrbitConstants k = constants();
  const tavo::OrbitalElements osc = orbit(static_cast<double>(state.range(0)) * 1e-4);
  tavo::OrbitalElements mean;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavo::osculatingToMean(0.0, osc, k, mean));
    benchmark::DoNotOptimize(mean);
  }
}
// e = 0.0005 (space station) and e = 0.05.
BENCHMARK(osculatingToMeanPoint)->Arg(5)->Arg(500);

void shortPeriodCorrection(benchmark::State& state) {
  const tavo::OrbitConstants k = constants();
  const tavo::WorkingElements x{6778.0, 0.0005, 0.9, 2.0, 1.0, 0.7};
  for (auto _ : state) benchmark::DoNotOptimize(tavo::shortPeriodJ2(x, k));
}
BENCHMARK(shortPeriodCorrection);

}  // namespace
