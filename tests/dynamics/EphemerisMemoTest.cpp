// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The Sun and Moon a force model keeps for the times it has seen: the same
// values as the ephemeris itself, and never one kept for other arguments.

#include <gtest/gtest.h>

#include <vector>

#include "astro/Ephemeris.hpp"
#include "astro/EphemerisMemo.hpp"
#include "dynamics/Integrator.hpp"

namespace tavo {
namespace {

void expectSameSun(const SunEphemeris& a, const SunEphemeris& b) {
  EXPECT_EQ(a.distance, b.distance);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.position[i], b.position[i]);
    EXPECT_EQ(a.unitVector[i], b.unitVector[i]);
  }
}

void expectSameMoon(const MoonEphemeris& a, const MoonEphemeris& b) {
  EXPECT_EQ(a.distance, b.distance);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.position[i], b.position[i]);
}

TEST(EphemerisMemo, GivesTheEphemerisOfEveryCallInTheStagePatternOfSteps) {
  // Three steps of 90 s with a rejected attempt between them: the stage
  // times repeat within a step, across steps and in the retry.
  constexpr double jd0 = 2449357.5, radius = 6378.14;
  std::vector<double> times;
  double t0 = 45000.0;
  for (double h : {90.0, 120.0, 60.0, 90.0}) {
    for (double a : fehlberg78.alpha) times.push_back(t0 + a * h);
    if (h != 120.0) t0 += h;  // the 120 s attempt is rejected and retried from t0
  }
  EphemerisMemo memo;
  for (double t : times) {
    SCOPED_TRACE(t);
    expectSameSun(memo.sun(t, jd0), sunPosition(t, jd0));
    expectSameMoon(memo.moon(t, jd0, radius), moonPosition(t, jd0, radius));
  }
}

TEST(EphemerisMemo, AKeptTimeWithOtherArgumentsIsWorkedOutAgain) {
  EphemerisMemo memo;
  const double t = 3600.0;
  memo.sun(t, 2449357.5);
  memo.moon(t, 2449357.5, 6378.14);
  // Another epoch date, another Earth radius for the Moon's distance.
  expectSameSun(memo.sun(t, 2451544.5), sunPosition(t, 2451544.5));
  expectSameMoon(memo.moon(t, 2449357.5, 6378.0), moonPosition(t, 2449357.5, 6378.0));
  expectSameMoon(memo.moon(t, 2451544.5, 6378.14), moonPosition(t, 2451544.5, 6378.14));
}

}  // namespace
}  // namespace tavo
