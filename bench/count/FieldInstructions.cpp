// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// COUNT evaluations of the field of degree and order DEGREE (EGM96) through a
// force model, at the positions of GeopotentialBench: run under callgrind
// twice with two counts, the difference of the instruction totals over the
// difference of the counts is the cost of one evaluation, free of the
// program's start and of reading the field (tools/measure_performance.sh).
//   field_instructions DEGREE COUNT

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "BenchData.hpp"
#include "dynamics/Geopotential.hpp"
#include "mission/MissionSetup.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: field_instructions DEGREE COUNT\n");
    return 2;
  }
  tavo::RunSettings settings;
  settings.mu = 398600.4415;        // km^3/s^2, EGM96
  settings.earthRadius = 6378.1363;  // km
  settings.gravityMaxDegree = settings.gravityMaxOrder = static_cast<std::int16_t>(std::atoi(argv[1]));
  const long count = std::atol(argv[2]);
  tavo::ForceModel model =
      tavo::makeForceModel(forceModelsOf(settings, -tavo::bench::egm96().c[2][0]), tavo::bench::egm96());
  double sum = 0.0;
  for (long k = 0; k < count; ++k) {
    const double u = 2.0 * M_PI * static_cast<double>(k % 64) / 64.0 + 0.01, r = 6778.0, inclination = 0.9;
    tavo::geopotentialAcceleration(model, 1000.0,
                                   {r * std::cos(u), r * std::sin(u) * std::cos(inclination),
                                    r * std::sin(u) * std::sin(inclination), 0.0, 0.0, 0.0});
    sum += model.geopotentialAccel[0];
  }
  std::printf("%.17g\n", sum);
  return 0;
}
