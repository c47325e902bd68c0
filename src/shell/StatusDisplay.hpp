// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run screen: the banner drawn when a run starts (and after every summary
// or plot during it) and the four status lines that every accepted
// integration step rewrites.

#include <array>
#include <string>

#include "propagation/RunPlan.hpp"
#include "platform/Console.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

// Month names 1..12 of the start-up tables; index 0 is not used.
using MonthNameTable = std::array<std::string, 13>;

// The English month names the program shows.
const MonthNameTable& standardMonthNames();

// The four status texts, without their column offset:
//   calendarDate    "Calendar Date     " + date text in a 21-character field
//   universalTime   "Universal Time    " + hh:mm:ss of the time of day
//   simulationTime  "Simulation Time  #### day(s)  ## hour(s)  ##.# minute(s) "
//   stepSize        "RKF step size    ###.## minutes"
// for simulation time t (s since 0 h UT of the epoch date) and step size h
// (s, signed: a backward step shows as negative minutes). The elapsed time is
// t - plan.epochTime split into whole days (truncated toward zero), whole hours
// (rounded down) and minutes; 60.0 minutes after rounding down carry into the
// hours. The date and the time of day are the plan's label of t (clockLabelAt:
// plan.julianDate0 + t / 86400, or true UTC under the modern models).
struct StatusTexts {
  std::string calendarDate;
  std::string universalTime;
  std::string simulationTime;
  std::string stepSize;
};
StatusTexts statusTexts(double t, double h, const OutputPlan& plan,
                        const MonthNameTable& monthNames);

// Rewrites the status lines on rows 12, 14, 17 and 19 from column 12 in the
// screen's current colours, leaving the cursor where the last line ends (the
// program prints them; rows 14 and 17 end with a line end).
void statusDisplay(TextScreen& screen, double t, double h, const OutputPlan& plan,
                   const MonthNameTable& monthNames);

// Clears the screen in the current colours and draws the run frame: the
// double-line box from row 1, column 2 to row 25, column 79, "Program TAVO" on
// row 6, "< Veltrano >" on row 8 and the Esc hint on the bottom edge.
void runBanner(Console& console);

}  // namespace tavo
