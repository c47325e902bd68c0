// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Times of the exported files: ISO 8601 calendar dates of UTC, as the
// ephemeris message, the event summaries and the run record write them, and
// of the program's own clock.

#include <optional>
#include <string>

namespace tavo {

// Whether the date at simulation time t (s since 0 h UT of the epoch date,
// whose Julian date is julianDate0) has a four-digit year, 0000..9999.
bool hasIsoYear(double julianDate0, double t);

// The ISO text of simulation time t with `decimals` digits of the second
// (0..9), rounded; a time that rounds to midnight is written as 00:00:00 of
// the next day. Needs hasIsoYear.
std::string isoTimeText(double julianDate0, double t, int decimals = 6);

// The ISO 8601 text of simulation time t in true UTC, with the zone letter:
// "2016-12-31T23:59:60.000Z". The run's clock taken as UTC (runUtcClock):
// simulation time 0 is 0 h UTC of the date of julianDate0 and the run's
// seconds are SI seconds, so that a leap second inside the run shows as
// 23:59:60 and later times keep their second, where isoTimeText (the
// program's clock, the tables') is a second later. Nothing before 1960 (no
// UTC) or past the year 9999.
std::optional<std::string> runUtcText(double julianDate0, double t, int decimals);

// Now, in universal time, whole seconds ("2024-03-01T12:00:00"); the
// environment's SOURCE_DATE_EPOCH (seconds since 1970), when set, stands for
// now, so that a file can be made again byte for byte.
std::string creationTimeText();

}  // namespace tavo
