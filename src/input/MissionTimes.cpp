// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/MissionTimes.hpp"

#include "astro/Calendar.hpp"

namespace tavo {

// The time of day stays out of the Julian date and enters finalTime through epochTime: 06:30:15
// and 1.5 days give 23415 s and 129600 + 23415 = 153015 s.
MissionTimes missionTimesOf(const RunSettings& s, bool& dateDoesNotExist) {
  MissionTimes times;
  times.epochTime = 3600.0 * s.epochHours + 60.0 * s.epochMinutes + s.epochSecondsOfMinute;
  times.julianDate0 = julianDate(s.epochMonth, s.epochDay, s.epochYear, 0.0, dateDoesNotExist);
  times.finalTime = secondsPerDay * s.durationDays + times.epochTime;
  times.printStep = 60.0 * s.printStepMinutes;
  return times;
}

// Drops the date flag for callers that need only the times.
MissionTimes missionTimesOf(const RunSettings& s) {
  bool dateDoesNotExist = false;
  return missionTimesOf(s, dateDoesNotExist);
}

}  // namespace tavo
