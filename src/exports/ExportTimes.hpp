#pragma once
// Times of the exported files: ISO 8601 calendar dates of universal time
// ("1994-01-05T13:05:19.123456"), as the ephemeris message and the event
// summaries write them.

#include <string>

#include "propagation/RunPlan.hpp"

namespace tavo {

// Whether the date at simulation time t (s since 0 h UT of the epoch date,
// whose Julian date is julianDate0) has a four-digit year, 0000..9999.
bool hasIsoYear(double julianDate0, double t);

// The ISO text of simulation time t with `decimals` digits of the second
// (0..9), rounded; a time that rounds to midnight is written as 00:00:00 of
// the next day. Needs hasIsoYear.
std::string isoTimeText(double julianDate0, double t, int decimals = 6);

// The same for the labels of a run's plan: under a model set with its own
// time scales (plan.celestial) true UTC, a leap second as 23:59:60.
bool hasIsoYear(const OutputPlan& plan, double t);
std::string isoTimeText(const OutputPlan& plan, double t, int decimals = 6);

// Now, in universal time, whole seconds ("2024-03-01T12:00:00"); the
// environment's SOURCE_DATE_EPOCH (seconds since 1970), when set, stands for
// now, so that a file can be made again byte for byte.
std::string creationTimeText();

}  // namespace tavo
