// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// One position of the Moon and of the Sun: the program's series (each
// fundamental argument's sine and cosine once, the combinations by angle
// addition) against the frozen term-by-term transcription it replaced, in
// one binary so that their ratio is read off one run. And both bodies at one
// time from the arguments they share, as the force model's memo works them
// out at a time where a run needs both.

#include <benchmark/benchmark.h>

#include "../tests/astro/EphemerisReference.hpp"
#include "astro/Ephemeris.hpp"

namespace {

constexpr double julianDate0 = 2460310.5;  // 2024 January 1
constexpr double earthRadius = 6378.1363;   // km

// Times 37 s apart, so that no call sees the arguments of the one before.
double nextTime(double& t) {
  t += 37.0;
  if (t > 86400.0) t -= 86400.0;
  return t;
}

void moonSeries(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(tavo::moonPosition(nextTime(t), julianDate0, earthRadius));
}
BENCHMARK(moonSeries);

void moonPlain(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavo::reference::plainMoonPosition(nextTime(t), julianDate0, earthRadius));
  }
}
BENCHMARK(moonPlain);

void sunSeries(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(tavo::sunPosition(nextTime(t), julianDate0));
}
BENCHMARK(sunSeries);

void sunPlain(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(tavo::reference::plainSunPosition(nextTime(t), julianDate0));
}
BENCHMARK(sunPlain);

void sunAndMoonSeries(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) {
    const tavo::EphemerisArguments a = tavo::ephemerisArguments(nextTime(t), julianDate0);
    benchmark::DoNotOptimize(tavo::sunPosition(a));
    benchmark::DoNotOptimize(tavo::moonPosition(a, earthRadius));
  }
}
BENCHMARK(sunAndMoonSeries);

void sunAndMoonPlain(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) {
    const double time = nextTime(t);
    benchmark::DoNotOptimize(tavo::reference::plainSunPosition(time, julianDate0));
    benchmark::DoNotOptimize(tavo::reference::plainMoonPosition(time, julianDate0, earthRadius));
  }
}
BENCHMARK(sunAndMoonPlain);

}  // namespace
