// Cost of the event geometry: one evaluation of each geometry operation as
// the event search calls it, on a LEO state.

#include <benchmark/benchmark.h>

#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "events/SunMoonGeometry.hpp"
#include "input/RunSettings.hpp"

using namespace tavo;

namespace {

RunSettings benchSettings() {
  RunSettings s;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.flattening = 1.0 / 298.257;
  s.julianDate0 = 2449357.5;
  s.gst0 = 1.79;
  s.siteLatitude = 0.698;
  s.siteLongitude = 4.45;
  s.siteAltitude = 1600.0;
  return s;
}

const StateVector leoState{4000.0, 5000.0, 2000.0, -5.0, 2.5, 4.8};

void BM_ShadowGeometry(benchmark::State& st) {
  const RunSettings s = benchSettings();
  OrbitalElements e;
  e.inclination() = 0.9;
  e.raan() = 0.8;
  ShadowGeometry geo;
  const int code = static_cast<int>(st.range(0));
  double t = 45000.0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(shadowGeometry(t, leoState, e, code, s, geo));
    t += 1.0;
  }
}
BENCHMARK(BM_ShadowGeometry)->Arg(11)->Arg(12);

void BM_SiteGeometry(benchmark::State& st) {
  const RunSettings s = benchSettings();
  SiteGeometry geo;
  double t = 45000.0;
  for (auto _ : st) {
    siteGeometry(t, leoState, s, geo);
    benchmark::DoNotOptimize(geo.elevation);
    t += 1.0;
  }
}
BENCHMARK(BM_SiteGeometry);

void BM_SunMoonGeometry(benchmark::State& st) {
  const RunSettings s = benchSettings();
  SunMoonGeometry geo;
  const int code = static_cast<int>(st.range(0));
  double t = 45000.0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(sunMoonGeometry(t, leoState, code, s, geo));
    t += 1.0;
  }
}
BENCHMARK(BM_SunMoonGeometry)->Arg(14)->Arg(15);

}  // namespace
