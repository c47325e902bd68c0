// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The Sun and Moon series as the program evaluates them (each fundamental
// argument's sine and cosine once, the combinations by angle addition, the
// vectors turned through the obliquity) against the frozen plain
// transcription, term by term.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "EphemerisReference.hpp"
#include "astro/Ephemeris.hpp"
#include "astro/Vector3.hpp"

namespace tavo {
namespace {

double relativeDifference(const Vector3& a, const Vector3& b) {
  const Vector3 d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return vectorNorm(d) / vectorNorm(b);
}

// 3000 times: whole epoch dates from 1500 to 2500 and a few at the ends of
// the years a mission may give (about -32767 and 32767, where the day count
// is 1.2e7 and the revolutions of the Moon's arguments 4e5), at any second of
// up to ten days after the epoch date. A linear congruential sequence keeps
// them the same on every machine.
struct Dates {
  std::uint64_t state = 12345;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
  }
};

// 1e-13 of the vector is 40 micrometres for the Moon, 15 m for the Sun;
// the two evaluations differ in rounding only, some 1e-16 of the vector,
// while a term lost or misplaced moves the Moon by at least 2 arcseconds
// (1e-5 of its vector) and the Sun by 3 (1.5e-5).
TEST(EphemerisAgainstPlain, SunAndMoonAgreeWithTheTermByTermSeriesOver3000Dates) {
  constexpr double tolerance = 1e-13;
  constexpr double earthRadius = 6378.14;
  Dates dates;
  double worstSun = 0.0, worstMoon = 0.0;
  for (int k = 0; k < 3000; ++k) {
    double days = (dates.next() - 0.5) * 365250.0;  // 1500 to 2500
    if (k % 100 == 0) days = (k % 200 == 0 ? -1.0 : 1.0) * 1.19e7 + dates.next() * 3650.0;
    const double julianDate0 = std::floor(2451545.0 + days) + 0.5;
    const double t = std::floor(dates.next() * 864000.0) + 0.25 * std::floor(dates.next() * 4.0);
    SCOPED_TRACE(testing::Message() << "t = " << t << " s, julianDate0 = " << julianDate0);

    const SunEphemeris sun = sunPosition(t, julianDate0);
    const SunEphemeris plainSun = reference::plainSunPosition(t, julianDate0);
    const double sunDifference = relativeDifference(sun.position, plainSun.position);
    EXPECT_LT(sunDifference, tolerance);
    EXPECT_LT(relativeDifference(sun.unitVector, plainSun.unitVector), tolerance);
    EXPECT_NEAR(sun.distance, plainSun.distance, tolerance * plainSun.distance);
    worstSun = std::fmax(worstSun, sunDifference);

    const MoonEphemeris moon = moonPosition(t, julianDate0, earthRadius);
    // The copy for any processor gives the same doubles as the one this
    // processor takes.
    const EphemerisArguments arguments = ephemerisArguments(t, julianDate0);
    const SunEphemeris portableSun = sunPositionPortable(arguments);
    const MoonEphemeris portableMoon = moonPositionPortable(arguments, earthRadius);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(portableSun.position[i], sun.position[i]);
      EXPECT_EQ(portableMoon.position[i], moon.position[i]);
    }
    const MoonEphemeris plainMoon = reference::plainMoonPosition(t, julianDate0, earthRadius);
    const double moonDifference = relativeDifference(moon.position, plainMoon.position);
    EXPECT_LT(moonDifference, tolerance);
    EXPECT_NEAR(moon.distance, plainMoon.distance, tolerance * plainMoon.distance);
    worstMoon = std::fmax(worstMoon, moonDifference);
  }
  RecordProperty("worstSun", testing::PrintToString(worstSun));
  RecordProperty("worstMoon", testing::PrintToString(worstMoon));
  std::printf("largest relative differences: Sun %.3g, Moon %.3g\n", worstSun, worstMoon);
}

// Where the plain transcription is wrong: atan2Positive sets a right
// ascension within 1e-8 rad of an axis exactly on the axis, so its Sun
// stepped by up to 1.5 km for a tenth of a second around the equinox
// direction. The rotation through the obliquity has no such band: just after
// the Sun's y coordinate passes zero it grows as the Sun moves (about
// 1.8e-7 of the unit vector a second), where the plain one holds it at zero.
TEST(EphemerisAgainstPlain, TheSunMovesOnThroughTheEquinoxDirection) {
  constexpr double julianDate0 = 2451623.5;  // 2000 March 20, the equinox that day
  const auto y = [&](double t) { return sunPosition(t, julianDate0).unitVector[1]; };
  double before = 0.0, after = 86400.0;
  ASSERT_LT(y(before), 0.0);
  ASSERT_GT(y(after), 0.0);
  while (after - before > 1e-6) (y(0.5 * (before + after)) < 0.0 ? before : after) = 0.5 * (before + after);
  const double rate = (y(after + 10.0) - y(after)) / 10.0;  // per second
  EXPECT_NEAR(rate, 1.8e-7, 0.2e-7);
  for (double dt : {0.01, 0.03}) {
    EXPECT_NEAR(y(after + dt), rate * dt, 0.05 * rate * dt) << dt;
    EXPECT_EQ(reference::plainSunPosition(after + dt, julianDate0).unitVector[1], 0.0) << dt;
  }
}

}  // namespace
}  // namespace tavo
