// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The status lines of a run on the text-screen model.

#include <gtest/gtest.h>

#include <string>

#include "support/TiltedEarth.hpp"
#include "astro/Calendar.hpp"
#include "console/ScreenHelpers.hpp"
#include "platform/TextScreen.hpp"
#include "shell/StatusDisplay.hpp"

namespace tavo {
namespace {

// Epoch 5 January 1994, 12:30:00 UT.
OutputPlan epochSettings() {
  OutputPlan s;
  // Seconds from 0h of the day in julianDate0: 12 * 3600 + 30 * 60 = 45000. The time of day sits
  // here, so a run's elapsed time counts from this value and not from zero.
  s.epochTime = 45000.0;
  s.julianDate0 = julianDate(1, 5, 1994, 0.0);
  return s;
}

TEST(RunStatusDisplay, LinesAtOneDayOneHourOneMinuteOneSecond) {
  const OutputPlan s = epochSettings();
  TextScreen screen;
  // 90061 s is 86400 + 3600 + 60 + 1. Added to 45000 it gives 135061 s, one day and 48661 s, so
  // the clock reads 13:31:01 on the 6th.
  statusDisplay(screen, s.epochTime + 90061.0, 180.0, s, standardMonthNames());
  // Reading from column 1 checks the blanks on both sides of the text as well.
  EXPECT_EQ(textAt(screen, 12, 1, 60),
            std::string(11, ' ') + "Calendar Date     January 6, 1994      " + std::string(10, ' '));
  EXPECT_EQ(textAt(screen, 14, 12, 26), "Universal Time    13:31:01");
  // The odd second has no field of its own: 61 s is 1.017 minutes, shown as 1.0.
  EXPECT_EQ(textAt(screen, 17, 12, 57),
            "Simulation Time     1 day(s)   1 hour(s)   1.0 minute(s) ");
  EXPECT_EQ(textAt(screen, 19, 12, 31), "RKF step size      3.00 minutes");
  EXPECT_EQ(rowText(screen, 13), std::string(80, ' '));
}

TEST(RunStatusDisplay, ElapsedTimeSplitAndStepSizes) {
  const OutputPlan s = epochSettings();
  struct Case {
    // Both in seconds, while the step is shown in minutes: 1.5 s is 0.025 and appears as 0.03.
    double elapsed, h;
    const char* simulation;
    const char* step;
  };
  const Case cases[] = {
      {0.0, 180.0, "Simulation Time     0 day(s)   0 hour(s)   0.0 minute(s) ",
       "RKF step size      3.00 minutes"},
      // 59.97 minutes round to 60.0 in the picture; the hours stay.
      {3598.2, 1.5, "Simulation Time     0 day(s)   0 hour(s)  60.0 minute(s) ",
       "RKF step size      0.03 minutes"},
      {10.0 * 86400.0 + 23.0 * 3600.0 + 30.0 * 60.0, 2400.0,
       "Simulation Time    10 day(s)  23 hour(s)  30.0 minute(s) ",
       "RKF step size     40.00 minutes"},
      // A backward step of the root search shows as negative minutes.
      {600.0, -45.0, "Simulation Time     0 day(s)   0 hour(s)  10.0 minute(s) ",
       "RKF step size     -0.75 minutes"},
  };
  for (const auto& c : cases) {
    const StatusTexts texts = statusTexts(s.epochTime + c.elapsed, c.h, s, standardMonthNames());
    EXPECT_EQ(texts.simulationTime, c.simulation) << c.elapsed;
    EXPECT_EQ(texts.stepSize, c.step) << c.elapsed;
  }
}

TEST(RunStatusDisplay, DateTextAtTheEpochAndAcrossTheYear) {
  OutputPlan s;
  s.epochTime = 86399.0;
  s.julianDate0 = julianDate(12, 31, 1999, 0.0);
  EXPECT_EQ(statusTexts(s.epochTime, 180.0, s, standardMonthNames()).calendarDate,
            "Calendar Date     December 31, 1999    ");
  // 86401 s is one second past midnight, so day, month and year roll over together. The shorter
  // date gets more trailing blanks, which keeps the text's length.
  const StatusTexts next = statusTexts(s.epochTime + 2.0, 180.0, s, standardMonthNames());
  EXPECT_EQ(next.calendarDate, "Calendar Date     January 1, 2000      ");
  EXPECT_EQ(next.universalTime, "Universal Time    00:00:01");
  // Under the modern models the label is the model's true UTC.
  s.celestial = std::make_shared<testing::TiltedEarth>();
  // The epoch still says 1999, so a date in 2016 can only come from the celestial model. Second 60
  // is a leap second, which splitting a plain count of seconds would never give.
  const StatusTexts leap = statusTexts(s.epochTime, 180.0, s, standardMonthNames());
  EXPECT_EQ(leap.calendarDate, "Calendar Date     December 31, 2016    ");
  EXPECT_EQ(leap.universalTime, "Universal Time    23:59:60");
}

TEST(RunStatusDisplay, BannerFrameAndTexts) {
  HeadlessConsole headless;
  Console& console = headless.console;
  resetTextScreen(console);
  // Planted inside the frame so that the blank check on row 12 fails if the banner leaves old text
  // standing.
  putText(console.screen, 12, 12, "left over from the menu", standardAttribute);
  runBanner(console);
  const TextScreen& s = console.screen;
  EXPECT_EQ(s.at(1, 2).ch, 0xC9);   // double-line corners
  EXPECT_EQ(s.at(1, 79).ch, 0xBB);
  EXPECT_EQ(s.at(25, 2).ch, 0xC8);
  EXPECT_EQ(s.at(25, 79).ch, 0xBC);
  EXPECT_EQ(s.at(13, 2).ch, 0xBA);
  // The golden and plot tests read this same place to recognise the run screen.
  EXPECT_EQ(textAt(s, 6, 34, 12), "Program TAVO");
  EXPECT_EQ(textAt(s, 8, 34, 12), "< Veltrano >");
  EXPECT_EQ(textAt(s, 25, 16, 49), " < press [Esc] to return to the TAVO main menu > ");
  // Columns 3 to 78, everything between the side borders at 2 and 79.
  EXPECT_EQ(textAt(s, 12, 3, 76), std::string(76, ' '));
  EXPECT_EQ(s.at(12, 12).attr, standardAttribute);
}

}  // namespace
}  // namespace tavo
