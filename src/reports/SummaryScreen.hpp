// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two-page summary of the state vector, the orbital elements and their
// derived quantities at one instant.
//
// Every value is written with the picture "##.##########^^^^" (17
// characters) at column 1, 21, 41 or 61 of its row; angles in degrees
// (x 57.29577951308238), periods and times in minutes. Each page ends with
// the continue-or-print prompt, so the user can read it, print it or let it
// go on after the pause.

#include <string>

#include "astro/Vector3.hpp"
#include "orbit/EarthModel.hpp"
#include "orbit/OrbitalElements.hpp"
#include "platform/Console.hpp"
#include "propagation/RunPlan.hpp"

namespace tavo {

// The perturbed periods and the times to perigee and node (s) of the last
// closed orbit summarised. An orbit with semimajor axis <= 0 shows these
// again (zero when no closed orbit has been shown yet), so the record lives
// as long as the program.
struct SummaryMemory {
  double nodalPeriod = 0.0;
  double anomalisticPeriod = 0.0;
  double timeToAscendingNode = 0.0;
  double timeToPerigee = 0.0;
};

// Everything the two pages show, derived once before anything is drawn.
struct SummaryValues {
  std::string title;     // element-kind name + "State Vector and Orbital Elements"
  std::string dateText;  // "January 5, 1994"
  std::string timeText;  // "12:00:00"
  double julianDate = 0.0;      // days (UTC under the modern models)
  double siderealTime = 0.0;    // rad, Greenwich apparent
  std::string modelsText;       // the modern models' note on page 1; empty for the classic ones
  StateVector state{};          // km, km/s; zero when q is not a closed orbit
  OrbitalElements q;
  SummaryMemory periods;        // s
};

// The values of a summary at simulation time t (s) of elements q: the state of
// fields 1..6 (with the constants of earth), the Julian date
// earth.julianDate0 + t / 86400 and its calendar date
// and clock text, the Greenwich apparent sidereal time, and the title of the
// element kind the run reports (plan.meanElements). For q with semimajor axis > 0
// (and eccentricity < 1) the periods and times are computed and remembered in
// memory; otherwise memory's last values are used.
SummaryValues summaryValues(const OutputPlan& plan, const EarthModel& earth, double t,
                            const OrbitalElements& q, SummaryMemory& memory);

// Clears the screen (every row, in the current colours) and draws page 1
// (date, time, Julian date, sidereal time, state, classical elements and
// period) or page 2 (the derived quantities). The title is on row 3 from
// column round(40 - length / 2), ties to even: 18 for the osculating title,
// 21 for the mean one.
void drawSummaryPage(Console& console, const SummaryValues& values, int page);

// The whole summary: page 1, the continue-or-print prompt, page 2, the prompt
// again. pauseSeconds is how long each prompt waits before the summary goes on
// by itself (0: at once; a very large value waits for "C"); the run passes
// the mission's summary pause or its own longer one.
void showSummary(Console& console, const OutputPlan& plan, const EarthModel& earth, double t,
                 const OrbitalElements& q, SummaryMemory& memory, double pauseSeconds);

}  // namespace tavo
