// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "astro/Calendar.hpp"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// The day number of the Julian calendar's origin in the formula below.
constexpr double julianDayOffset = 1720994.5;
// First whole Julian day number of the Gregorian calendar (1582 October 15).
constexpr double firstGregorianDay = 2299161.0;

}  // namespace

double julianDate(std::int16_t month, std::int16_t day, std::int16_t year, double utHours,
                  bool& dateDoesNotExist) {
  double y = year;
  double m = month;
  double b = 0.0;
  double c = 0.0;
  if (m <= 2.0) {
    y -= 1.0;
    m += 12.0;
  }
  // Makes the truncation below act as floor for negative years.
  if (y < 0.0) c = -0.75;

  // The calendar is chosen on the date as given, not on the shifted y and m.
  dateDoesNotExist = false;
  bool gregorian = false;
  if (year > 1582) {
    gregorian = true;
  } else if (year == 1582) {
    if (month > 10) {
      gregorian = true;
    } else if (month == 10) {
      if (day > 14) {
        gregorian = true;
      } else if (day > 4) {
        dateDoesNotExist = true;  // computed in the Julian calendar
      }
    }
  }
  if (gregorian) {
    const double a = std::trunc(y / 100.0);
    b = 2.0 - a + std::trunc(a / 4.0);
  }
  return day + std::trunc(365.25 * y + c) + std::trunc(30.6001 * (m + 1.0)) + b + julianDayOffset +
         utHours / 24.0;
}

double julianDate(std::int16_t month, std::int16_t day, std::int16_t year, double utHours) {
  bool ignored = false;
  return julianDate(month, day, year, utHours, ignored);
}

CalendarDate calendarDate(double jd) {
  double z = std::trunc(jd + 0.5);
  double f = 0.5 - z + jd;
  if (f < 0.0) {  // only for jd < -0.5, where trunc rounded up
    f += 1.0;
    z -= 1.0;
  }
  double a = z;
  if (z >= firstGregorianDay) {
    const double alpha = std::trunc((z - 1867216.25) / 36524.25);
    a = z + 1.0 + alpha - std::trunc(alpha / 4.0);
  }
  const double b = a + 1524.0;
  // Whole years and their days counted down from the origin of the formula:
  // floor, not truncation toward zero, which is the same from JD -1402 on but
  // before it (years before -4716) gave the year after and a negative month.
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::trunc((b - d) / 30.6001);

  const double day = b - d - std::trunc(30.6001 * e);
  const double month = e < 13.5 ? e - 1.0 : e - 13.0;
  const double year = month > 2.5 ? c - 4716.0 : c - 4715.0;

  CalendarDate out;
  // All three are whole numbers already; nearbyint is the program's
  // round-to-nearest-even store into an integer. A year outside the calendar
  // (a force evaluated within the step that passes its end) is held at the
  // nearest end rather than stored out of range.
  out.month = static_cast<std::int16_t>(std::nearbyint(month));
  out.day = static_cast<std::int16_t>(std::nearbyint(day));
  out.year = static_cast<std::int16_t>(
      std::nearbyint(std::clamp(year, double(firstCalendarYear), double(lastCalendarYear))));
  out.secondsOfDay = static_cast<std::int32_t>(std::nearbyint(secondsPerDay * f));
  return out;
}

double firstCalendarJulianDate() { return julianDate(1, 1, firstCalendarYear, 0.0); }

// Day 32 of December: the day is used unchanged, so this is 1 January of the
// year after, which has no 16-bit value of its own.
double endOfCalendarJulianDate() { return julianDate(12, 32, lastCalendarYear, 0.0); }

bool withinCalendarYears(double jd) {
  return jd >= firstCalendarJulianDate() && jd < endOfCalendarJulianDate();
}

}  // namespace tavo
