// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The times of a run, derived from the mission record: the reader checks
// them, the set-up puts them into the output plan. Times are SimTime seconds
// (seconds since 0 h UT of the epoch date).

#include "input/RunSettings.hpp"

namespace tavo {

struct MissionTimes {
  double epochTime = 0.0;    // s: 3600 h + 60 min + s of the epoch
  double julianDate0 = 0.0;  // days, Julian date of 0 h UT of the epoch date
  double finalTime = 0.0;    // s: 86400 durationDays + epochTime
  double printStep = 0.0;    // s: 60 printStepMinutes
};

// The times of settings. dateDoesNotExist is set to whether the epoch date
// falls in the days the Gregorian reform dropped (it is still converted).
MissionTimes missionTimesOf(const RunSettings& settings, bool& dateDoesNotExist);
MissionTimes missionTimesOf(const RunSettings& settings);

}  // namespace tavo
