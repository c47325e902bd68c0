// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// One evaluation of the Earth's field at cycling LEO positions: this
// program's unnormalised expansion against the plain transcription it was
// tuned from and against GeographicLib's Clenshaw sum of the same EGM96 field
// in full normalisation, at the same degrees, in one binary so that their
// ratios are read off one run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/dynamics/GeopotentialReference.hpp"
#include "dynamics/Geopotential.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"

#ifdef TAVO_HAVE_GEOGRAPHICLIB
#include <GeographicLib/SphericalHarmonic.hpp>
#endif

#include "BenchData.hpp"
#include "mission/MissionSetup.hpp"

namespace {

using tavo::bench::egm96;

using tavo::GravityTables;
using tavo::RunSettings;
using tavo::Vector3;

constexpr double mu = 398600.4415;       // km^3/s^2, EGM96
constexpr double radius = 6378.1363;     // km, EGM96
constexpr double sampleTime = 1000.0;    // s

double egm96J2() { return -egm96().c[2][0]; }

RunSettings settingsFor(int degree, int order) {
  RunSettings settings;
  settings.mu = mu;
  settings.earthRadius = radius;
  settings.gravityMaxDegree = static_cast<std::int16_t>(degree);
  settings.gravityMaxOrder = static_cast<std::int16_t>(order);
  return settings;
}

// 64 positions around an inclined circular LEO (400 km altitude).
const std::vector<Vector3>& positions() {
  static const std::vector<Vector3> points = [] {
    std::vector<Vector3> p;
    const double r = 6778.0, inclination = 0.9;
    for (int k = 0; k < 64; ++k) {
      const double u = 2.0 * M_PI * k / 64.0 + 0.01;
      p.push_back({r * std::cos(u), r * std::sin(u) * std::cos(inclination),
                   r * std::sin(u) * std::sin(inclination)});
    }
    return p;
  }();
  return points;
}

void tavoField(benchmark::State& state) {
  const tavo::GravityModel field = tavo::gravityModelOf(settingsFor(static_cast<int>(state.range(0)),
                                                                     static_cast<int>(state.range(1))), egm96J2());
  const auto& points = positions();
  std::size_t k = 0;
  for (auto _ : state) {
    Vector3 a = tavo::earthGravity(field, egm96(), sampleTime, points[k]);
    benchmark::DoNotOptimize(a);
    k = (k + 1) % points.size();
  }
}
BENCHMARK(tavoField)->Args({2, 0})->Args({2, 2})->Args({8, 8})->Args({20, 20})->Args({40, 40});

// The same through a force model, as the equations of motion call it: with
// the coefficient pairs made when the model is.
void tavoFieldModel(benchmark::State& state) {
  const RunSettings settings = settingsFor(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
  tavo::ForceModel model = tavo::makeForceModel(forceModelsOf(settings, egm96J2()), egm96());
  const auto& points = positions();
  std::size_t k = 0;
  for (auto _ : state) {
    const Vector3& r = points[k];
    tavo::geopotentialAcceleration(model, sampleTime, {r[0], r[1], r[2], 0.0, 0.0, 0.0});
    benchmark::DoNotOptimize(model.geopotentialAccel);
    k = (k + 1) % points.size();
  }
}
BENCHMARK(tavoFieldModel)->Args({2, 2})->Args({8, 8})->Args({20, 20})->Args({40, 40});

void plainField(benchmark::State& state) {
  const RunSettings settings = settingsFor(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
  const auto& points = positions();
  std::size_t k = 0;
  for (auto _ : state) {
    Vector3 a = tavo::reference::plainEarthGravity(settings, egm96(), sampleTime, points[k]);
    benchmark::DoNotOptimize(a);
    k = (k + 1) % points.size();
  }
}
BENCHMARK(plainField)->Args({2, 2})->Args({8, 8})->Args({20, 20})->Args({40, 40});

#ifdef TAVO_HAVE_GEOGRAPHICLIB

// The unnormalised coefficients of this program turned into GeographicLib's
// full normalisation, Cbar = C / sqrt((2 - delta_m0)(2n + 1)(n - m)!/(n + m)!),
// in its column-major layout, with C00 = 1 so that its sum includes the
// central term as ours does.
struct NormalisedField {
  std::vector<double> c, s;
  int degree = 0;
};

NormalisedField normalisedField(int degree) {
  NormalisedField f;
  f.degree = degree;
  const int n1 = degree + 1;
  f.c.assign(static_cast<std::size_t>(n1 * (n1 + 1) / 2), 0.0);
  f.s.assign(static_cast<std::size_t>(degree * n1 / 2), 0.0);
  for (int m = 0; m <= degree; ++m) {
    for (int n = m; n <= degree; ++n) {
      long double ratio = 1.0L;  // (n - m)! / (n + m)!
      for (int k = n - m + 1; k <= n + m; ++k) ratio /= k;
      const long double factor =
          std::sqrt((m == 0 ? 1.0L : 2.0L) * (2 * n + 1) * ratio);
      const int index = m * degree - m * (m - 1) / 2 + n;
      const double c = n == 0 ? 1.0 : egm96().c[n][m];
      f.c[static_cast<std::size_t>(index)] = static_cast<double>(c / factor);
      if (m > 0) {
        f.s[static_cast<std::size_t>(index - n1)] = static_cast<double>(egm96().s[n][m] / factor);
      }
    }
  }
  return f;
}

// Gravity (km/s^2, inertial) by GeographicLib: rotate into the Earth-fixed
// frame, take (mu/a) grad of the sum of q^(n+1) terms, rotate back.
Vector3 geographicLibGravity(const GeographicLib::SphericalHarmonic& harmonic, double theta,
                             const Vector3& r) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double xf = c * r[0] + s * r[1];
  const double yf = -s * r[0] + c * r[1];
  double gx = 0.0, gy = 0.0, gz = 0.0;
  harmonic(xf, yf, r[2], gx, gy, gz);
  const double k = mu / radius;
  return {k * (c * gx - s * gy), k * (s * gx + c * gy), k * gz};
}

void geographicLibField(benchmark::State& state) {
  const int degree = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  const NormalisedField field = normalisedField(degree);
  const GeographicLib::SphericalHarmonic harmonic(field.c, field.s, degree, degree, order, radius);
  // The two must be the same field: report their largest difference.
  const RunSettings settings = settingsFor(degree, order);
  const double gst0 = tavo::gravityModelOf(settings, egm96J2()).gst0;  // rad
  const double theta = std::fmod(gst0 + tavo::earthRotationRate * sampleTime, 2.0 * M_PI);
  const auto& points = positions();

  double worst = 0.0;
  for (const Vector3& p : points) {
    const Vector3 a = tavo::earthGravity(gravityModelOf(settings, egm96J2()), egm96(), sampleTime, p);
    const Vector3 b = geographicLibGravity(harmonic, theta, p);
    const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                               (a[2] - b[2]) * (a[2] - b[2]));
    worst = std::fmax(worst, d / std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]));
  }
  state.counters["relDiffToTavo"] = worst;

  std::size_t k = 0;
  for (auto _ : state) {
    Vector3 a = geographicLibGravity(harmonic, theta, points[k]);
    benchmark::DoNotOptimize(a);
    k = (k + 1) % points.size();
  }
}
BENCHMARK(geographicLibField)->Args({2, 0})->Args({8, 8})->Args({20, 20})->Args({40, 40});

#endif

}  // namespace
