// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/StatusDisplay.hpp"

#include <cmath>

#include "astro/Calendar.hpp"
#include "console/ScreenHelpers.hpp"
#include "console/TextTables.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {
constexpr int statusColumn = 12;
constexpr double secondsPerHour = 3600.0;
}  // namespace

const MonthNameTable& standardMonthNames() {
  // The start-up month-name table, as the texts the status line is built from.
  static const MonthNameTable names = [] {
    MonthNameTable table;
    // Copied once, on the first call; the reference returned stays valid until the program ends.
    for (std::size_t k = 0; k < table.size(); ++k) table[k] = std::string(monthNames[k]);
    return table;
  }();
  return names;
}

StatusTexts statusTexts(double t, double h, const OutputPlan& plan,
                        const MonthNameTable& monthNames) {
  const double elapsed = t - plan.epochTime;
  // For 93784 s elapsed this gives 1 day and a rest of 7384 s, then 2 hours and about 3.1 minutes.
  // Before the epoch the rest is negative and the hours round down: -5400 s gives 0 days, -2 hours
  // and 30 minutes.
  const double days = std::trunc(elapsed / secondsPerDay);
  const double rest = elapsed - days * secondsPerDay;
  const double hoursFraction = rest / secondsPerHour;
  double hours = std::floor(hoursFraction);
  double minutes = (hoursFraction - hours) * 60.0;
  // A rest just below zero can get here: its hours round down to -1 and the difference rounds to a
  // full hour. The carry then shows 0 hours and 0 minutes.
  if (minutes >= 60.0) {
    minutes -= 60.0;
    hours += 1.0;
  }

  const ClockLabel label = clockLabelAt(plan, t);
  const CalendarDate& date = label.date;
  const int month = date.month;
  // A month outside 1 to 12 leaves the name empty instead of indexing past the table or using its
  // spare entry 0.
  const std::string monthName =
      month >= 1 && month <= 12 ? monthNames[static_cast<std::size_t>(month)] : std::string();
  const std::string dateText =
      monthName + signedNumberText(date.day) + "," + signedNumberText(date.year);

  StatusTexts texts;
  texts.calendarDate = formatWithPicture("Calendar Date     \\                   \\", {dateText});
  texts.universalTime = "Universal Time    " + timeOfDayText(date.secondsOfDay, label.leapSecond);
  texts.simulationTime = formatWithPicture(
      "Simulation Time  #### day(s)  ## hour(s)  ##.# minute(s) ", {days, hours, minutes});
  // The step comes in seconds, so 90 shows as 1.50.
  texts.stepSize = formatWithPicture("RKF step size    ###.## minutes", {h / 60.0});
  return texts;
}

void statusDisplay(TextScreen& screen, double t, double h, const OutputPlan& plan,
                   const MonthNameTable& monthNames) {
  const StatusTexts texts = statusTexts(t, h, plan, monthNames);
  // Each line is placed by its own locate, so the line ends printed between them do not shift the
  // next one.
  locate(screen, 12, statusColumn);
  printText(screen, texts.calendarDate);
  locate(screen, 14, statusColumn);
  printText(screen, texts.universalTime);
  printNewLine(screen);
  locate(screen, 17, statusColumn);
  printText(screen, texts.simulationTime);
  printNewLine(screen);
  locate(screen, 19, statusColumn);
  printText(screen, texts.stepSize);
}

void runBanner(Console& console) {
  // The order matters: clearing later would wipe the frame, and the hint shares row 25 with the
  // box's bottom edge, so it must be drawn after it.
  clearTextArea(console.screen);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
  centreLine(console, "Program TAVO", 6);
  centreLine(console, "< Veltrano >", 8);
  centreLine(console, " < press [Esc] to return to the TAVO main menu > ", 25);
}

}  // namespace tavo
