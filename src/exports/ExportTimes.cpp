// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/ExportTimes.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "astro/Calendar.hpp"
#include "frames/TimeScales.hpp"

namespace tavo {

namespace {

// The whole days since the epoch date and the seconds of that day, rounded
// to `decimals` digits, with a carry into the next day.
struct DayAndSecond {
  // Negative before the epoch date: t = -1 s gives day -1 and, at 0 decimals, 86399 units.
  double day = 0.0;
  long long units = 0;  // 10^-decimals s
};

// Rounding comes before the carry, so a time never shows as 24:00:00: t = 86399.9996 with 3
// decimals rounds to 86400000 units, a full day, and becomes day 1 with 0 units.
DayAndSecond splitTime(double t, int decimals) {
  const long long perSecond = static_cast<long long>(std::llround(std::pow(10.0, decimals)));
  DayAndSecond split;
  split.day = std::floor(t / secondsPerDay);
  split.units = std::llround((t - split.day * secondsPerDay) * static_cast<double>(perSecond));
  const long long perDay = 86400LL * perSecond;
  if (split.units >= perDay) {
    split.units -= perDay;
    split.day += 1.0;
  } else if (split.units < 0) {
    split.units += perDay;
    split.day -= 1.0;
  }
  return split;
}

// The date of a day since the epoch date, from its noon (clear of either midnight).
CalendarDate dateOfDay(double julianDate0, double day) { return calendarDate(julianDate0 + day + 0.5); }

}  // namespace

bool hasIsoYear(double julianDate0, double t) {
  // Infinite, NaN and out-of-calendar times are turned away before any date is computed from them.
  if (!std::isfinite(t) || !withinCalendarYears(julianDateAt(julianDate0, t))) return false;
  const CalendarDate date = dateOfDay(julianDate0, splitTime(t, 9).day);
  return date.year >= 0 && date.year <= 9999;
}

std::string isoTimeText(double julianDate0, double t, int decimals) {
  decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
  const DayAndSecond split = splitTime(t, decimals);
  const CalendarDate date = dateOfDay(julianDate0, split.day);
  long long perSecond = 1;
  for (int k = 0; k < decimals; ++k) perSecond *= 10;
  // With 3 decimals, 45296789 units give 45296 whole seconds, written 12:34:56, and the remainder
  // 789 becomes the fraction, padded with zeros to the digits asked for.
  const long long seconds = split.units / perSecond;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02lld:%02lld:%02lld", date.year, date.month, date.day,
                        seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (decimals > 0) {
    char fraction[32];
    std::snprintf(fraction, sizeof fraction, ".%0*lld", decimals, split.units % perSecond);
    return text + std::string(fraction);
  }
  return text;
}

// Empty in two cases: the epoch date has no UTC clock, or the clock gives no text for t.
std::optional<std::string> runUtcText(double julianDate0, double t, int decimals) {
  const auto clock = runUtcClock(julianDate0);
  if (!clock) return std::nullopt;
  return isoUtcTextAt(*clock, t, decimals);
}

std::string creationTimeText() {
  std::time_t now = std::time(nullptr);
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long value = std::strtoll(fixed, &end, 10);
    // The value counts only when the whole text is a number that is not negative: "12x", "-5" or
    // an empty text leaves the current time in place.
    if (end != fixed && *end == '\0' && value >= 0) now = static_cast<std::time_t>(value);
  }
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return text;
}

}  // namespace tavo
