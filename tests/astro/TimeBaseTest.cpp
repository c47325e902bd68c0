// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/SiderealTime.hpp"

using namespace tavo;

namespace {

struct DateCase {
  std::int16_t month, day, year;
  double utHours;
  double jd;
};

}  // namespace

TEST(JulianDate, ReferenceDates) {
  // Every value here is a whole or half day, exactly representable: compare exactly.
  const DateCase cases[] = {
      {11, 3, 1994, 0.0, 2449659.5},
      {1, 1, 2000, 12.0, 2451545.0},
      {1, 1, -4712, 12.0, 0.0},
      {10, 4, 1582, 0.0, 2299159.5},   // last Julian day ...
      {10, 15, 1582, 0.0, 2299160.5},  // ... and the next day, the first Gregorian one
      {2, 29, 2000, 0.0, 2451603.5},
      {3, 1, 1900, 0.0, 2415079.5},  // 1900 is no Gregorian leap year
      {1, 0, 1900, 12.0, 2415020.0},  // day 0 is the last day of the month before
      {2, 29, 1500, 0.0, 2268991.5},  // ... but 1500 is a Julian leap year
      // Around year 0 the shifted year of January and February turns negative:
      // 4712 Julian years after JD 0, and year -1 (no leap year) before it.
      {1, 1, 0, 0.0, 1721057.5},
      {3, 1, 0, 0.0, 1721117.5},
      {3, 1, -1, 0.0, 1720751.5},
  };
  for (const auto& c : cases) {
    bool gap = true;
    EXPECT_EQ(julianDate(c.month, c.day, c.year, c.utHours, gap), c.jd)
        << c.year << "-" << c.month << "-" << c.day;
    EXPECT_FALSE(gap);
  }
}

TEST(JulianDate, GregorianGapIsFlaggedAndConvertedInTheJulianCalendar) {
  for (std::int16_t day = 5; day <= 14; ++day) {
    bool gap = false;
    const double jd = julianDate(10, day, 1582, 0.0, gap);
    EXPECT_TRUE(gap) << day;
    // The Julian calendar simply continues after October 4.
    EXPECT_EQ(jd, 2299159.5 + (day - 4))
        << day;
  }
  bool gap = false;
  EXPECT_EQ(julianDate(10, 10, 1582, 0.0, gap), 2299165.5);
  const CalendarDate read = calendarDate(2299165.5);
  EXPECT_EQ(read.year, 1582);
  EXPECT_EQ(read.month, 10);
  EXPECT_EQ(read.day, 20);
}

TEST(CalendarDate, ReferenceJulianDates) {
  struct Case {
    double jd;
    std::int16_t month, day, year;
    std::int32_t seconds;
  };
  const Case cases[] = {
      {2451545.0, 1, 1, 2000, 43200},
      // Less than half a second before midnight: 86400 s, same date, no carry.
      {2451545.4999999, 1, 1, 2000, 86400},
      {2451545.5, 1, 2, 2000, 0},
      {2299160.5, 10, 15, 1582, 0},
      {2299159.5, 10, 4, 1582, 0},
      {0.0, 1, 1, -4712, 43200},
      {-0.75, 12, 31, -4713, 64800},  // before JD 0 the fraction is taken from below
  };
  for (const auto& c : cases) {
    const CalendarDate d = calendarDate(c.jd);
    EXPECT_EQ(d.year, c.year) << c.jd;
    EXPECT_EQ(d.month, c.month) << c.jd;
    EXPECT_EQ(d.day, c.day) << c.jd;
    EXPECT_EQ(d.secondsOfDay, c.seconds) << c.jd;
  }
}

// Over the whole calendar, years -32767 to 32767 (before JD -1402, the year
// -4716, the date came back a year late with a negative month).
TEST(CalendarDate, InvertsJulianDateOverTheWholeCalendarInBothCalendars) {
  const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const double hours[] = {0.0, 6.5, 13.25, 23.99};
  for (int year = firstCalendarYear; year <= lastCalendarYear; year += 7) {
    const bool julian = year < 1582;
    const bool leap = julian ? (year % 4 == 0) : (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    for (int month = 1; month <= 12; ++month) {
      const int last = daysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day : {1, 13, last}) {
        if (year == 1582 && month == 10 && day == 13) continue;  // dropped by the reform
        for (double h : hours) {
          bool gap = false;
          const double jd = julianDate(static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                                       static_cast<std::int16_t>(year), h, gap);
          ASSERT_FALSE(gap);
          const CalendarDate d = calendarDate(jd);
          ASSERT_EQ(d.year, year) << jd;
          ASSERT_EQ(d.month, month) << jd;
          ASSERT_EQ(d.day, day) << jd;
          ASSERT_EQ(d.secondsOfDay, std::lround(h * 3600.0)) << jd;
        }
      }
    }
  }
}

TEST(CalendarDate, TheEndsOfTheCalendar) {
  const double first = firstCalendarJulianDate();
  const double end = endOfCalendarJulianDate();
  const CalendarDate d0 = calendarDate(first);
  EXPECT_EQ(d0.year, -32767);
  EXPECT_EQ(d0.month, 1);
  EXPECT_EQ(d0.day, 1);
  EXPECT_EQ(d0.secondsOfDay, 0);
  const CalendarDate d1 = calendarDate(end - 1.0 / 86400.0);  // the last second
  EXPECT_EQ(d1.year, 32767);
  EXPECT_EQ(d1.month, 12);
  EXPECT_EQ(d1.day, 31);
  EXPECT_EQ(d1.secondsOfDay, 86399);
  EXPECT_TRUE(withinCalendarYears(first));
  EXPECT_TRUE(withinCalendarYears(end - 1e-3));
  EXPECT_FALSE(withinCalendarYears(end));
  EXPECT_FALSE(withinCalendarYears(first - 1e-3));
  EXPECT_FALSE(withinCalendarYears(std::nan("")));
  // Beyond the ends the year stays at the end's, never a wrapped 16-bit value.
  EXPECT_EQ(calendarDate(end + 400.0).year, 32767);
  EXPECT_EQ(calendarDate(first - 400.0).year, -32767);
}

TEST(SiderealTime, ReferenceValues) {
  // 1987 April 10, 0 h UT: the published values are given to 1e-6 degree.
  const double jd = 2446895.5;
  EXPECT_NEAR(apparentSiderealTime(jd) * radiansToDegrees, 197.692211, 1e-6);
  EXPECT_NEAR(meanSiderealTime(jd) * radiansToDegrees, 197.693195, 1e-6);
  // 1900 January 0, 12 h: T = 0, so only the constant and 15 * 12 h remain.
  EXPECT_NEAR(meanSiderealTime1900(1900, 1, 0, 12.0), mod2pi((99.690983 + 180.0) * degreesToRadians),
              1e-15);
}

TEST(SiderealTime, The1900FormulaAgreesWithTheModernMeanSiderealTime) {
  // Both are Greenwich mean sidereal time; their constants differ by a rate
  // of about 3.5e-4 deg per century, so from 1600 to 2200 they agree to
  // 1.1e-3 deg (measured) at any hour. Its T^2 term alone is 3.5e-3 deg at
  // either end, and a time of day counted once too often or too seldom is
  // degrees.
  for (int year = 1600; year <= 2200; year += 25)
    for (double hours : {0.0, 7.5, 18.25}) {
      const auto y = static_cast<std::int16_t>(year);
      const double gmst1900 = meanSiderealTime1900(y, 3, 15, hours);
      const double gmst = meanSiderealTime(julianDate(3, 15, y, hours));
      EXPECT_LT(std::fabs(std::remainder(gmst1900 - gmst, twoPi)) * radiansToDegrees, 1.5e-3)
          << year << " " << hours;
    }
}

TEST(SiderealTime, AdvancesAtTheEarthRotationRate) {
  // Over one hour the mean sidereal time gains 15.041 degrees; the rate constant
  // of the simulation clock must agree with the formula's rate, to the 1e-12
  // rad/s that rounding of jd near 2.45e6 days allows over an hour.
  const double jd = 2451545.0;
  const double gain = mod2pi(meanSiderealTime(jd + 1.0 / 24.0) - meanSiderealTime(jd));
  EXPECT_NEAR(gain / 3600.0, earthRotationRate, 1e-11);
  EXPECT_NEAR(siderealAngleAt(1.0, 3600.0), 1.0 + earthRotationRate * 3600.0, 1e-15);
  EXPECT_GE(siderealAngleAt(6.0, 86400.0), 0.0);
  EXPECT_LT(siderealAngleAt(6.0, 86400.0), twoPi);
}
