// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Calendar dates with universal time, and Julian dates.
//
// Dates are month 1..12, day, year in astronomical numbering (year 0 is 1 BC);
// dates up to 1582 October 4 are in the Julian calendar, from 1582 October 15
// on in the Gregorian calendar. Julian dates are days (double).

#include <cstdint>

namespace tavo {

// Julian date of a calendar date and universal time.
//   month, day, year: the date; neither month nor day is range-checked, so
//     day 0 is the last day of the month before (1900 January 0 = 1899 Dec 31).
//   utHours: universal time in decimal hours, added as utHours / 24.
//   dateDoesNotExist: set true for 1582 October 5..14, the days the Gregorian
//     reform dropped, false otherwise. Such a date is still converted, in the
//     Julian calendar, so that the caller can tell the user and go on.
// Result: Julian date, days.
double julianDate(std::int16_t month, std::int16_t day, std::int16_t year, double utHours,
                  bool& dateDoesNotExist);
// The same value, for callers that never pass a date in the Gregorian gap.
double julianDate(std::int16_t month, std::int16_t day, std::int16_t year, double utHours);

struct CalendarDate {
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  // Whole seconds since 0 h UT, rounded to nearest (ties to even), 0..86400.
  // 86400 means "less than half a second before midnight": the date is still
  // that of the day that is ending (there is no carry into the next day).
  std::int32_t secondsOfDay = 0;
};

// Calendar date and time of day of a Julian date jd (days); Gregorian from
// JD 2299160.5 (1582 October 15) on, Julian before. jd must lie in the years
// firstCalendarYear..lastCalendarYear (withinCalendarYears), whose years fit
// the 16-bit field; outside them the year is held at the nearer end. jd must
// be finite.
CalendarDate calendarDate(double jd);

// The years a date may have: a 16-bit year, without -32768 (whose negation
// has no 16-bit value).
constexpr int firstCalendarYear = -32767;
constexpr int lastCalendarYear = 32767;
// Julian dates (days) of 0 h UT of the first day of firstCalendarYear and of
// the day after the last day of lastCalendarYear.
double firstCalendarJulianDate();
double endOfCalendarJulianDate();
// Whether jd (days) lies in the years firstCalendarYear..lastCalendarYear:
// firstCalendarJulianDate() <= jd < endOfCalendarJulianDate(). False for NaN.
bool withinCalendarYears(double jd);

// s: the length of a day of universal time; the one definition for every
// conversion between SimTime seconds and days.
constexpr double secondsPerDay = 86400.0;

// Julian date at simulation time t (s since 0 h UT of the epoch date), given
// julianDate0, the Julian date of that 0 h: julianDate0 + t / 86400.
inline double julianDateAt(double julianDate0, double t) { return julianDate0 + t / secondsPerDay; }

// Days elapsed from the epoch time epochTime (s) to the simulation time t (s):
// (t - epochTime) / 86400, as the tables, the plots and the messages of a run
// count them.
inline double daysSinceEpoch(double t, double epochTime) { return (t - epochTime) / secondsPerDay; }

}  // namespace tavo
