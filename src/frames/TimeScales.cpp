// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "frames/TimeScales.hpp"

#include <erfa.h>

#include <cmath>
#include <cstdio>

#include "astro/Calendar.hpp"

namespace tavo {

namespace {

// ERFA's status: negative is an error; +1 says "dubious year" (a date past
// the last year the leap-second table was sure of, or before 1960 for some
// routines, which are refused by their own negative status): the result is
// still the table's best, the offset in force since the last leap second.
bool usable(int status) { return status >= 0; }

JulianDate2 normalised(double a, double b) {
  // Whole days in the first part (ERFA's routines accept any split, but a
  // large second part would lose precision when seconds are added to it).
  const double whole = std::floor(b);
  return {a + whole, b - whole};
}

}  // namespace

std::optional<JulianDate2> utcFromCalendar(const UtcDateTime& utc) {
  if (utc.year < 1960) return std::nullopt;
  double d1 = 0, d2 = 0;
  // 0 is a valid time, +1 a valid one past the leap-second table's sure
  // years; +2 and +3 say the time lies past the end of its day (a second of
  // 60 on a day without a leap second), and negative values are fields
  // outside their ranges.
  const int status = eraDtf2d("UTC", utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, &d1, &d2);
  if (status != 0 && status != 1) return std::nullopt;
  return JulianDate2{d1, d2};
}

std::optional<UtcDateTime> calendarFromUtc(const JulianDate2& utc, int decimals) {
  int y = 0, m = 0, d = 0, hmsf[4] = {0, 0, 0, 0};
  if (decimals < 0 || decimals > 9) return std::nullopt;
  if (!usable(eraD2dtf("UTC", decimals, utc.day, utc.fraction, &y, &m, &d, hmsf))) return std::nullopt;
  if (y < 1960) return std::nullopt;
  const double scale = std::pow(10.0, decimals);
  return UtcDateTime{y, m, d, hmsf[0], hmsf[1], hmsf[2] + hmsf[3] / scale};
}

std::optional<JulianDate2> uniformFromCalendar(const UtcDateTime& calendar) {
  double d1 = 0, d2 = 0;
  // Any scale name but "UTC" is taken as one of uniform days; only 0 is a valid time.
  if (eraDtf2d("TAI", calendar.year, calendar.month, calendar.day, calendar.hour, calendar.minute, calendar.second,
               &d1, &d2) != 0) {
    return std::nullopt;
  }
  return normalised(d1, d2);
}

std::optional<UtcDateTime> calendarFromUniform(const JulianDate2& instant, int decimals) {
  int y = 0, m = 0, d = 0, hmsf[4] = {0, 0, 0, 0};
  if (decimals < 0 || decimals > 9) return std::nullopt;
  if (eraD2dtf("TAI", decimals, instant.day, instant.fraction, &y, &m, &d, hmsf) != 0) return std::nullopt;
  const double scale = std::pow(10.0, decimals);
  return UtcDateTime{y, m, d, hmsf[0], hmsf[1], hmsf[2] + hmsf[3] / scale};
}

std::optional<double> taiMinusUtcSeconds(const UtcDateTime& utc) {
  const double fractionOfDay = (utc.hour * 3600.0 + utc.minute * 60.0 + utc.second) / 86400.0;
  double deltaT = 0;
  if (utc.year < 1960) return std::nullopt;
  if (!usable(eraDat(utc.year, utc.month, utc.day, fractionOfDay < 1 ? fractionOfDay : 0.0, &deltaT)))
    return std::nullopt;
  return deltaT;
}

std::optional<JulianDate2> taiFromUtc(const JulianDate2& utc) {
  double a = 0, b = 0;
  if (!usable(eraUtctai(utc.day, utc.fraction, &a, &b))) return std::nullopt;
  return normalised(a, b);
}

std::optional<JulianDate2> utcFromTai(const JulianDate2& tai) {
  double a = 0, b = 0;
  if (!usable(eraTaiutc(tai.day, tai.fraction, &a, &b))) return std::nullopt;
  return JulianDate2{a, b};
}

JulianDate2 ttFromTai(const JulianDate2& tai) {
  double a = 0, b = 0;
  eraTaitt(tai.day, tai.fraction, &a, &b);
  return normalised(a, b);
}

JulianDate2 taiFromTt(const JulianDate2& tt) {
  double a = 0, b = 0;
  eraTttai(tt.day, tt.fraction, &a, &b);
  return normalised(a, b);
}

std::optional<JulianDate2> ut1FromUtc(const JulianDate2& utc, double ut1MinusUtcSeconds) {
  double a = 0, b = 0;
  if (!usable(eraUtcut1(utc.day, utc.fraction, ut1MinusUtcSeconds, &a, &b))) return std::nullopt;
  return normalised(a, b);
}

JulianDate2 addSeconds(const JulianDate2& instant, double seconds) {
  const double days = seconds / 86400.0;
  const double whole = std::trunc(days);
  // The whole days are added exactly; the rest of the seconds again in
  // seconds so that no rounding of `days` reaches the fraction.
  const double rest = (seconds - whole * 86400.0) / 86400.0;
  return normalised(instant.day + whole, instant.fraction + rest);
}

double secondsBetween(const JulianDate2& a, const JulianDate2& b) {
  return ((b.day - a.day) + (b.fraction - a.fraction)) * 86400.0;
}

std::string isoUtcText(const UtcDateTime& utc, int decimals, bool zone) {
  char text[64];
  const int whole = static_cast<int>(std::floor(utc.second));
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", utc.year, utc.month, utc.day,
                             utc.hour, utc.minute, whole);
  if (decimals > 0) {
    const double scale = std::pow(10.0, decimals);
    const long long digits = std::llround((utc.second - whole) * scale);
    length += std::snprintf(text + length, sizeof text - length, ".%0*lld", decimals, digits);
  }
  std::string result(text, static_cast<std::size_t>(length));
  if (zone) result += 'Z';
  return result;
}

std::optional<UtcEpoch> UtcEpoch::at(const UtcDateTime& epoch) {
  const auto utc = utcFromCalendar(epoch);
  if (!utc) return std::nullopt;
  const auto tai = taiFromUtc(*utc);
  if (!tai) return std::nullopt;
  return UtcEpoch(*tai);
}

std::optional<JulianDate2> UtcEpoch::utcAt(double elapsedSeconds) const {
  return utcFromTai(taiAt(elapsedSeconds));
}

std::optional<UtcDateTime> UtcEpoch::calendarAt(double elapsedSeconds, int decimals) const {
  const auto utc = utcAt(elapsedSeconds);
  if (!utc) return std::nullopt;
  return calendarFromUtc(*utc, decimals);
}

std::optional<UtcEpoch> runUtcClock(double julianDate0) {
  if (!withinCalendarYears(julianDate0)) return std::nullopt;
  const CalendarDate date = calendarDate(julianDate0);
  return UtcEpoch::at(UtcDateTime{date.year, date.month, date.day, 0, 0, 0.0});
}

std::optional<std::string> isoUtcTextAt(const UtcEpoch& clock, double elapsedSeconds, int decimals, bool zone) {
  if (!std::isfinite(elapsedSeconds)) return std::nullopt;
  const auto calendar = clock.calendarAt(elapsedSeconds, decimals);
  if (!calendar || calendar->year > 9999) return std::nullopt;
  return isoUtcText(*calendar, decimals, zone);
}

}  // namespace tavo
