// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Time scales of today's models, through ERFA: UTC with its leap seconds,
// TAI, TT, and UT1 from a given UT1 - UTC.
//
// An instant is a two-part Julian date in one scale, as ERFA keeps it: the
// sum of the two parts is the Julian date (days), and splitting it keeps the
// precision of a double (whole days in `day`, the rest in `fraction`). A UTC
// instant is ERFA's quasi Julian date, whose days are 86 400 s long except
// a day that ends with a leap second (86 401 s), so it cannot be advanced by
// adding seconds: go through TAI for that (`UtcEpoch`).
//
// Leap seconds come from ERFA's table (eraDat): dates before 1960 have no
// UTC and are refused; dates after the table's last entry keep its last
// offset, which is what every later announcement up to now has said.

#include <optional>
#include <string>

namespace tavo {

struct JulianDate2 {
  double day = 0;       // days; a whole or half day
  double fraction = 0;  // days, added to `day`
  double value() const { return day + fraction; }
};

// A UTC date and time of day. Inside a leap second `second` runs from 60 to
// 61; otherwise from 0 to 60.
struct UtcDateTime {
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  double second = 0;
};

// TAI - TT is fixed: TT = TAI + 32.184 s.
constexpr double ttMinusTaiSeconds = 32.184;

// The UTC instant of a calendar date and time of day; nothing for a date
// before 1960 or outside the calendar, or a time of day that does not exist
// that day (23:59:60 on a day without a leap second).
std::optional<JulianDate2> utcFromCalendar(const UtcDateTime& utc);

// The calendar date and time of day of a UTC instant, the second rounded to
// `decimals` digits (0..9) with the carry into minutes, days and years done
// as UTC does it (23:59:60.5 stays in the leap second). Nothing before 1960.
std::optional<UtcDateTime> calendarFromUtc(const JulianDate2& utc, int decimals);

// The same for a uniform scale (TAI, TT, or any scale with days of 86 400
// s): its calendar date and time of day, where a second of 60 never exists.
std::optional<JulianDate2> uniformFromCalendar(const UtcDateTime& calendar);
std::optional<UtcDateTime> calendarFromUniform(const JulianDate2& instant, int decimals);

// TAI - UTC, s, at a UTC date and time of day; nothing before 1960.
std::optional<double> taiMinusUtcSeconds(const UtcDateTime& utc);

std::optional<JulianDate2> taiFromUtc(const JulianDate2& utc);
std::optional<JulianDate2> utcFromTai(const JulianDate2& tai);
JulianDate2 ttFromTai(const JulianDate2& tai);
JulianDate2 taiFromTt(const JulianDate2& tt);
// UT1 of a UTC instant, given UT1 - UTC in seconds (|value| < 1 s as the
// IERS keeps it; 0 when no Earth orientation data are given).
std::optional<JulianDate2> ut1FromUtc(const JulianDate2& utc, double ut1MinusUtcSeconds);

// `seconds` SI seconds after `instant` in a uniform scale (TAI, TT): the
// whole days go to the first part, so long runs keep their precision.
JulianDate2 addSeconds(const JulianDate2& instant, double seconds);

// b - a in seconds, for two instants of one uniform scale, without the loss
// of precision that subtracting the sums would bring (a Julian date's double
// resolves only about 40 us).
double secondsBetween(const JulianDate2& a, const JulianDate2& b);

// ISO 8601 text of a UTC date and time: "2016-12-31T23:59:60.000Z" with
// `decimals` digits of the second (none and no point when 0), and the zone
// letter Z when `zone` is true. The fields are written as they stand (round
// with calendarFromUtc first).
std::string isoUtcText(const UtcDateTime& utc, int decimals, bool zone = true);

// A run's clock as true UTC: the epoch, a UTC date and time of day, taken as
// one instant, and the seconds of the run counted from it as SI seconds. So a
// leap second inside the run shows as 23:59:60 and every later label keeps
// its second, where the program's own clock (which counts days of 86 400 s)
// would be a second off.
class UtcEpoch {
 public:
  // Nothing for an epoch that has no UTC (before 1960, or not a date).
  static std::optional<UtcEpoch> at(const UtcDateTime& epoch);
  // The TAI and TT instants `elapsed` seconds after the epoch.
  JulianDate2 taiAt(double elapsedSeconds) const { return addSeconds(tai_, elapsedSeconds); }
  JulianDate2 ttAt(double elapsedSeconds) const { return ttFromTai(taiAt(elapsedSeconds)); }
  // The UTC instant, and its calendar with the second rounded to `decimals`;
  // nothing only for an instant before 1960 (far before the epoch).
  std::optional<JulianDate2> utcAt(double elapsedSeconds) const;
  std::optional<UtcDateTime> calendarAt(double elapsedSeconds, int decimals) const;

 private:
  explicit UtcEpoch(const JulianDate2& tai) : tai_(tai) {}
  JulianDate2 tai_;
};

// The clock of a run of the classic models as true UTC: its simulation time
// 0, 0 h of the epoch date (Julian date julianDate0, a midnight), taken as
// 0 h UTC of that date, and its seconds as SI seconds. Nothing for a date
// before 1960.
std::optional<UtcEpoch> runUtcClock(double julianDate0);

// The ISO 8601 text of the instant `elapsedSeconds` on `clock`, the second
// rounded to `decimals` digits (isoUtcText); nothing before 1960 or past the
// year 9999, which four digits cannot write.
std::optional<std::string> isoUtcTextAt(const UtcEpoch& clock, double elapsedSeconds, int decimals,
                                        bool zone = true);

}  // namespace tavo
