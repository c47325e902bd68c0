// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The run's frozen frame taken to the standard frames: the program's own Sun
// rotated into GCRF agrees with ERFA's Sun, and the wrong rotations do not.
#include "frames/FrameRotations.hpp"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "astro/Calendar.hpp"
#include "astro/Ephemeris.hpp"

namespace tavo {
namespace {

constexpr double arcsecondsPerRadian = 206264.80624709636;

double angleBetween(const Vector3& a, const Vector3& b) {
  const Vector3 c = crossProduct(a, b);
  return std::atan2(vectorNorm(c), dotProduct(a, b));
}

// The geocentric Sun of ERFA (eraEpv00: the Earth's heliocentric position,
// BCRS axes, which are GCRF's) at the instant tt.
Vector3 erfaSun(const JulianDate2& tt) {
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt.day, tt.fraction, heliocentric, barycentric);
  return {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
}

// Frame instants far enough from J2000 that precession (50 arcseconds a year)
// separates the right rotation from no rotation, twice a month to sample the
// series' error over the year.
struct Instant {
  double julianDate0;
  UtcEpoch clock;
};
std::vector<Instant> instants() {
  std::vector<Instant> list;
  for (int year : {1962, 1975, 1994, 2016, 2030, 2048, 2080}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 15}) {
        const double jd0 = julianDate(month, day, year, 0.0);
        list.push_back({jd0, *runUtcClock(jd0)});
      }
    }
  }
  return list;
}

// The low-precision Sun (of date) over the first day of a run, against
// ERFA's: the series is good to 15 arcseconds in these years (measured:
// 14.2 at worst), so 20 arcseconds is the bound.
constexpr double sunSeriesBound = 20.0;  // arcseconds

double sunDifference(const Instant& i, double t, const FrameRotation& toGcrf) {
  const SunEphemeris sun = sunPosition(t, i.julianDate0);
  return angleBetween(toGcrf.apply(sun.unitVector), erfaSun(i.clock.ttAt(t))) * arcsecondsPerRadian;
}

TEST(FrameRotationsTest, TheSeriesSunTakenToGcrfAgreesWithErfasSun) {
  for (const Instant& i : instants()) {
    const RunFrame frame(i.clock);
    for (double t : {0.0, 43200.0, 86400.0}) {
      EXPECT_LT(sunDifference(i, t, frame.to(ExchangeFrame::gcrf)), sunSeriesBound) << i.julianDate0 << " " << t;
    }
  }
}

TEST(FrameRotationsTest, WrongRotationsMissErfasSun) {
  for (const Instant& i : instants()) {
    const RunFrame frame(i.clock);
    const FrameRotation right = frame.to(ExchangeFrame::gcrf);
    // The frame read as GCRF; the rotation the wrong way round; the rotation
    // of another instant (a state a year into the run, read in the frame of
    // its own date, as if the frame followed precession).
    const RunFrame yearLater(*runUtcClock(i.julianDate0 + 365.0));
    const FrameRotation wrong[] = {FrameRotation{}, right.inverse(), yearLater.to(ExchangeFrame::gcrf)};
    for (const FrameRotation& w : wrong) EXPECT_GT(sunDifference(i, 0.0, w), sunSeriesBound) << i.julianDate0;
  }
}

TEST(FrameRotationsTest, RotationsMatchErfaTakenBackAndAgreeBetweenGcrfAndEme2000) {
  const double jd0 = julianDate(1, 5, 1994, 0.0);
  const RunFrame frame(*runUtcClock(jd0));
  // TT of 1994-01-05 0 h UTC: TAI - UTC was 28 s.
  const JulianDate2 tt{2449357.5, (28.0 + 32.184) / 86400.0};
  EXPECT_NEAR((frame.instantTt().value() - tt.value()) * 86400.0, 0.0, 1e-5);
  const StateVector native{1756.188, 5579.678, 3411.113, -6.0713, -0.9051, 4.6090};
  const StateVector gcrf = frame.to(ExchangeFrame::gcrf).apply(native);
  const StateVector eme = frame.to(ExchangeFrame::eme2000).apply(native);
  // Back into the true equator and equinox of the instant with ERFA alone.
  double npb[3][3], pn80[3][3];
  eraPnm06a(tt.day, tt.fraction, npb);
  eraPnm80(tt.day, tt.fraction, pn80);
  for (int part = 0; part < 2; ++part) {
    double g[3], e[3], fromG[3], fromE[3];
    for (int k = 0; k < 3; ++k) g[k] = gcrf[3 * part + k], e[k] = eme[3 * part + k];
    eraRxp(npb, g, fromG);
    eraRxp(pn80, e, fromE);
    for (int k = 0; k < 3; ++k) {
      const double scale = part == 0 ? 7000.0 : 7.5;
      EXPECT_NEAR(fromG[k], native[3 * part + k], 1e-14 * scale) << part << k;
      EXPECT_NEAR(fromE[k], native[3 * part + k], 1e-14 * scale) << part << k;
    }
  }
  // EME2000 and GCRF differ by the frame bias (23 milliarcseconds) and the
  // older models' error (some 20 over six years): a few hundredths of an
  // arcsecond, where leaving out the nutation would make it 17 arcseconds.
  const double apart = angleBetween(positionOf(gcrf), positionOf(eme)) * arcsecondsPerRadian;
  EXPECT_GT(apart, 0.005);
  EXPECT_LT(apart, 0.05);
  // The frame's own name leaves the state as it is.
  EXPECT_EQ(frame.to(ExchangeFrame::trueOfDate).apply(native), native);
}

TEST(FrameRotationsTest, NamesReadBackAndRotationsCompose) {
  for (ExchangeFrame f : {ExchangeFrame::gcrf, ExchangeFrame::eme2000, ExchangeFrame::trueOfDate}) {
    EXPECT_EQ(exchangeFrameNamed(exchangeFrameName(f)), f);
  }
  EXPECT_FALSE(exchangeFrameNamed("gcrf"));
  EXPECT_FALSE(exchangeFrameNamed("ITRF"));
  const RunFrame frame(*runUtcClock(julianDate(7, 1, 2030, 0.0)));
  const FrameRotation there = frame.to(ExchangeFrame::gcrf), back = frame.from(ExchangeFrame::gcrf);
  const FrameRotation identity = back.after(there);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(identity.m[i][j], i == j ? 1.0 : 0.0, 1e-15);
}

TEST(RunUtcClockTest, LabelsShowTheLeapSecondAndEndInZ) {
  const auto clock = runUtcClock(julianDate(12, 31, 2016, 0.0));
  ASSERT_TRUE(clock);
  struct Case {
    double t;
    const char* text;
  } cases[] = {
      {86399.0, "2016-12-31T23:59:59.000Z"},
      {86400.0, "2016-12-31T23:59:60.000Z"},
      {86400.9996, "2017-01-01T00:00:00.000Z"},  // rounds out of the leap second
      {86401.0, "2017-01-01T00:00:00.000Z"},
      {86401.0 + 86400.0, "2017-01-02T00:00:00.000Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(isoUtcTextAt(*clock, c.t, 3), c.text) << c.t;
  EXPECT_EQ(isoUtcTextAt(*clock, 0.5, 1, false), "2016-12-31T00:00:00.5");
  EXPECT_FALSE(runUtcClock(julianDate(12, 31, 1959, 0.0)));
  const auto late = runUtcClock(julianDate(12, 31, 9999, 0.0));
  ASSERT_TRUE(late);
  EXPECT_TRUE(isoUtcTextAt(*late, 86399.0, 0));
  EXPECT_FALSE(isoUtcTextAt(*late, 86401.0, 0));  // the year 10000
  EXPECT_FALSE(isoUtcTextAt(*late, NAN, 0));
}

}  // namespace
}  // namespace tavo
