// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the mission file reader, through a file in a scratch folder
// that also holds a short gravity file under the name the bundled missions
// use, so that the gravity records and the mean-element conversion are
// reached too.
//
// Promises checked: a refused mission changes nothing and its message names
// a file and, for the mission itself, a line of the template; an accepted
// mission has a step that moves the run on and cuts it into no more
// intervals than a run may have, dates from the epoch to the final time that
// the calendar can give, degree and order within the tables and a closed
// initial orbit.

#include <cmath>
#include <string>

#include "FuzzScratch.hpp"
#include "input/MissionTimes.hpp"
#include "propagation/RunPlan.hpp"
#include "astro/Calendar.hpp"
#include "input/MissionTimes.hpp"
#include "propagation/RunPlan.hpp"
#include "input/MissionFile.hpp"
#include "input/MissionTimes.hpp"
#include "propagation/RunPlan.hpp"
#include "mission/MissionLoading.hpp"
#include "input/MissionTimes.hpp"
#include "propagation/RunPlan.hpp"

namespace {

constexpr const char* missionName = "FUZZ.IN";
constexpr int templateLines = 218;

// Degrees 2..4 of a real field: enough for j2 and a few zonal and sectorial terms.
constexpr const char* shortGravityFile =
    "2, 0, -1.0826266835531514E-03, 0.0000000000000000E+00\r\n"
    "2, 1, -2.4140000000013673E-10, 1.5431000000044759E-09\r\n"
    "2, 2, 1.5744603745640352E-06, -9.0380380663855708E-07\r\n"
    "3, 0, 2.5326564853322355E-06, 0.0000000000000000E+00\r\n"
    "3, 1, 2.1926385291685852E-06, 2.6842489029677888E-07\r\n"
    "4, 0, 1.6196215913670001E-06, 0.0000000000000000E+00\r\n";

const tavo::testing::ScratchFolder& scratch() {
  static const tavo::testing::ScratchFolder folder;
  static const bool gravityWritten = (folder.write("EGM96.GRV", shortGravityFile), true);
  (void)gravityWritten;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  const testing::ScratchFolder& folder = scratch();
  folder.write(missionName, fuzz::asText(data, size));

  RunSettings settings;
  settings.inputFileName = "previous";
  GravityField gravity;
  gravity.j2 = 7.0;
  OrbitalElements osculating;
  osculating.semimajorAxis() = -1.0;
  const MissionReadResult result =
      readMission(missionName, settings, gravity, osculating, {folder.path(), {}});

  if (!result.ok()) {
    const std::string message = result.error->message();
    fuzz::require(settings.inputFileName == "previous" && gravity.j2 == 7.0 &&
                      osculating.semimajorAxis() == -1.0 && gravity.tables.c[2][0] == 0.0,
                  "a refused mission changes nothing", message);
    fuzz::require(!result.error->fileName.empty() && !result.error->problem.empty(),
                  "the message names a file and a problem", message);
    if (result.error->fileName == missionName)
      fuzz::require(result.error->lineNumber >= 0 && result.error->lineNumber <= templateLines,
                    "a mission line is a template line", message);
    return 0;
  }

  fuzz::require(settings.inputFileName == missionName, "the mission keeps its name");
  const MissionTimes times = missionTimesOf(settings);
  if (settings.eventMode)
    fuzz::require(settings.searchStep > 0.0, "an event search moves on");
  else
    fuzz::require(times.printStep > 0.0, "a fixed-step run moves on");
  fuzz::require(tavo::runIntervalCount(times.epochTime, times.finalTime,
                                       settings.eventMode ? settings.searchStep : times.printStep) <=
                    tavo::maximumRunIntervals,
                "the run can finish");
  fuzz::require(tavo::withinCalendarYears(tavo::julianDateAt(times.julianDate0, times.epochTime)) &&
                    tavo::withinCalendarYears(tavo::julianDateAt(times.julianDate0, times.finalTime)),
                "the run's dates have 16-bit years");
  fuzz::require(settings.gravityMaxDegree >= 0 && settings.gravityMaxDegree <= 40 &&
                    settings.gravityMaxOrder >= 0 && settings.gravityMaxOrder <= 40,
                "degree and order fit the tables");
  fuzz::require(osculating.semimajorAxis() > 0.0 && osculating.eccentricity() >= 0.0 &&
                    osculating.eccentricity() < 1.0,
                "the initial orbit is closed");
  return 0;
}
