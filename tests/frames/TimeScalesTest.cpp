// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// UTC with its leap seconds, TAI and TT, and a run's clock as true UTC.
#include "frames/TimeScales.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

UtcDateTime utc(int y, int mo, int d, int h, int mi, double s) { return {y, mo, d, h, mi, s}; }

TEST(TimeScalesTest, TaiMinusUtcFollowsTheLeapSecondTable) {
  struct Case {
    UtcDateTime when;
    double expected;  // s
  } cases[] = {
      {utc(1994, 6, 30, 23, 59, 59), 28.0},
      {utc(1994, 7, 1, 0, 0, 0), 29.0},
      {utc(2016, 12, 31, 12, 0, 0), 36.0},
      {utc(2017, 1, 1, 0, 0, 0), 37.0},
      {utc(2026, 12, 31, 0, 0, 0), 37.0},
      // Past the table's sure years the last offset holds.
      {utc(2040, 1, 1, 0, 0, 0), 37.0},
  };
  for (const auto& c : cases) {
    const auto offset = taiMinusUtcSeconds(c.when);
    ASSERT_TRUE(offset.has_value()) << c.when.year;
    EXPECT_DOUBLE_EQ(*offset, c.expected) << c.when.year << "-" << c.when.month << "-" << c.when.day;
  }
  EXPECT_FALSE(taiMinusUtcSeconds(utc(1959, 12, 31, 0, 0, 0)).has_value());
}

TEST(TimeScalesTest, ASecondOfSixtyExistsOnlyOnADayWithALeapSecond) {
  EXPECT_TRUE(utcFromCalendar(utc(2016, 12, 31, 23, 59, 60.5)).has_value());
  EXPECT_FALSE(utcFromCalendar(utc(2016, 12, 30, 23, 59, 60.5)).has_value());
  EXPECT_FALSE(utcFromCalendar(utc(2016, 2, 30, 0, 0, 0)).has_value());
  EXPECT_FALSE(utcFromCalendar(utc(1959, 6, 1, 0, 0, 0)).has_value());
}

TEST(TimeScalesTest, UtcToTaiToTtAndBack) {
  const auto u = utcFromCalendar(utc(2010, 3, 4, 5, 6, 7.25));
  ASSERT_TRUE(u);
  const auto tai = taiFromUtc(*u);
  ASSERT_TRUE(tai);
  // 34 s in 2010; a day is 86 400 s away from the leap second.
  EXPECT_NEAR(secondsBetween(*u, *tai), 34.0, 1e-9);
  const JulianDate2 tt = ttFromTai(*tai);
  EXPECT_NEAR(secondsBetween(*tai, tt), ttMinusTaiSeconds, 1e-9);
  const auto back = utcFromTai(taiFromTt(tt));
  ASSERT_TRUE(back);
  const auto calendar = calendarFromUtc(*back, 6);
  ASSERT_TRUE(calendar);
  EXPECT_EQ(isoUtcText(*calendar, 6), "2010-03-04T05:06:07.250000Z");
}

TEST(TimeScalesTest, TheRunClockShowsTheLeapSecond) {
  // Elapsed seconds from 2016-12-31 23:59:58 UTC, labels at whole seconds.
  const auto epoch = UtcEpoch::at(utc(2016, 12, 31, 23, 59, 58));
  ASSERT_TRUE(epoch);
  const char* expected[] = {"2016-12-31T23:59:58.000Z", "2016-12-31T23:59:59.000Z", "2016-12-31T23:59:60.000Z",
                            "2017-01-01T00:00:00.000Z", "2017-01-01T00:00:01.000Z"};
  for (int k = 0; k < 5; ++k) {
    const auto label = epoch->calendarAt(k, 3);
    ASSERT_TRUE(label);
    EXPECT_EQ(isoUtcText(*label, 3), expected[k]) << k;
  }
  // A minute step across the leap second: every later label keeps its second.
  const auto minutes = UtcEpoch::at(utc(2016, 12, 31, 23, 58, 0));
  ASSERT_TRUE(minutes);
  EXPECT_EQ(isoUtcText(*minutes->calendarAt(60, 0), 0, false), "2016-12-31T23:59:00");
  EXPECT_EQ(isoUtcText(*minutes->calendarAt(120, 0), 0, false), "2016-12-31T23:59:60");
  EXPECT_EQ(isoUtcText(*minutes->calendarAt(180, 0), 0, false), "2017-01-01T00:00:59");
}

TEST(TimeScalesTest, RoundingCarriesAsUtcDoes) {
  const auto inLeap = utcFromCalendar(utc(2016, 12, 31, 23, 59, 60.9996));
  ASSERT_TRUE(inLeap);
  EXPECT_EQ(isoUtcText(*calendarFromUtc(*inLeap, 3), 3), "2017-01-01T00:00:00.000Z");
  const auto plain = utcFromCalendar(utc(2015, 12, 31, 23, 59, 59.9996));
  ASSERT_TRUE(plain);
  EXPECT_EQ(isoUtcText(*calendarFromUtc(*plain, 3), 3), "2016-01-01T00:00:00.000Z");
}

TEST(TimeScalesTest, LongRunsKeepTheirPrecision) {
  // A thousand days and a fraction of a second: the fraction survives to a
  // microsecond (the sum of the two parts alone would resolve only 40 us).
  const auto epoch = UtcEpoch::at(utc(2000, 1, 1, 12, 0, 0));
  ASSERT_TRUE(epoch);
  const JulianDate2 start = epoch->taiAt(0);
  const JulianDate2 later = epoch->taiAt(1000.0 * 86400.0 + 0.123456);
  EXPECT_NEAR(secondsBetween(start, later) - 1000.0 * 86400.0, 0.123456, 1e-6);
}

TEST(TimeScalesTest, Ut1IsUtcPlusTheGivenOffset) {
  const auto u = utcFromCalendar(utc(2005, 6, 1, 0, 0, 0));
  ASSERT_TRUE(u);
  const auto ut1 = ut1FromUtc(*u, -0.3);
  ASSERT_TRUE(ut1);
  EXPECT_NEAR(secondsBetween(*u, *ut1), -0.3, 1e-9);
}

}  // namespace
}  // namespace tavo
