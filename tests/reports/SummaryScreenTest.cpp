// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/SummaryScreen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "mission/MissionSetup.hpp"
#include "platform/TextScreen.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TiltedEarth.hpp"

namespace tavo {
namespace {

// A run whose epoch is 5 January 1994, 12:00:00 UT.
RunSettings summarySettings() {
  RunSettings s;
  s.epochMonth = 1;
  s.epochDay = 5;
  s.epochYear = 1994;
  // 12 h is 43200 s after 0 h UT, the time that the tests below pass to summaryValues, so the
  // summary stands at the epoch itself: Julian date 2449358.0.
  s.epochHours = 12;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  return s;
}

// Its Earth, with the j2 of a gravity field.
EarthModel summaryEarth() { return earthModelOf(summarySettings(), 0.0010826269); }

// Each field of interest holds a value whose shown form is easy to read.
OrbitalElements summaryElements() {
  // Angles go in as radians and the period as seconds; the pages show degrees and minutes, so 5400
  // s must appear as 90.
  OrbitalElements q;
  q.semimajorAxis() = 7000.0;
  q.eccentricity() = 0.01;
  q.inclination() = pi / 6.0;        // shown as 30 degrees
  q.argumentOfPerigee() = pi / 2.0;  // 90
  q.raan() = pi;                     // 180
  q.trueAnomaly() = pi / 3.0;        // 60
  q.period() = 5400.0;               // 90 minutes
  q.argumentOfLatitude() = 2.5;
  q.energy() = -28.47;
  q.geodeticAltitude() = 650.25;
  q.meanMotion() = 0.001;  // rad/s
  q.eccentricAnomaly() = -0.5;
  return q;
}

// Builds the expected text of a value apart from the code under test. -28.47 is first
// "-2.8470000000e+01D" and comes back as "-2.8470000000D+01": 17 characters, the width the tests
// read for one value.
std::string shown(double value) {
  // The summary picture, written out: sign position, 1 + 10 digits, exponent.
  char text[32];
  std::snprintf(text, sizeof text, "%s%.10eD", value < 0 ? "-" : " ", std::abs(value));
  std::string s = text;  // "-1.2345678901e+03D"
  const auto e = s.find('e');
  // Keeps the exponent's sign and two digits, which also drops the D that the format put at the
  // end. A three-digit exponent would lose its last digit, so test values must stay below 1e100 in
  // size.
  return s.substr(0, e) + "D" + s.substr(e + 1, 3);
}

// Text expected on a page from a given cell on. Rows and columns count from 1, and blanks at the
// start of the text are part of what is compared.
struct Cell {
  int page;
  int row;
  int column;
  std::string text;
};

// Googletest builds a new fixture for each test, so each starts with its own console and a memory
// that no earlier summary has filled.
class SummaryPages : public ::testing::Test {
 protected:
  HeadlessConsole headless;
  // Refers into headless, which therefore has to be declared before it.
  Console& console = headless.console;
  RunSettings settings = summarySettings();
  SummaryMemory memory;

  // Takes the length as std::size_t so that a string's size() can be passed as it is.
  std::string textOf(int row, int column, std::size_t length) {
    return textAt(console.screen, row, column, static_cast<int>(length));
  }
};

TEST_F(SummaryPages, LabelsAndValuesStandAtTheirCells) {
  const SummaryValues values = summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, summaryElements(), memory);
  const Cell cells[] = {
      {1, 3, 18, "Osculating State Vector and Orbital Elements"},
      {1, 6, 5, "January 5, 1994"},
      {1, 6, 64, "12:00:00"},
      {1, 9, 1, "   Julian Date"},
      {1, 9, 25, "GST (deg)"},
      {1, 10, 1, " 2.4493580000D+06"},
      {1, 12, 1, "     Rx (km)"}, {1, 12, 26, "Ry (km)"}, {1, 12, 46, "Rz (km)"}, {1, 12, 65, "Rmag (km)"},
      {1, 15, 1, "     Vx (kps)"}, {1, 15, 26, "Vy (kps)"}, {1, 15, 46, "Vz (kps)"}, {1, 15, 65, "Vmag (kps)"},
      {1, 18, 1, "     Sma (km)"}, {1, 18, 23, "Eccentricity"}, {1, 18, 42, "Inclination (deg)"},
      {1, 18, 64, "Argper (deg)"},
      {1, 19, 1, " 7.0000000000D+03"}, {1, 19, 21, " 1.0000000000D-02"}, {1, 19, 41, " 3.0000000000D+01"},
      {1, 19, 61, " 9.0000000000D+01"},
      {1, 21, 1, "    Raan (deg)"}, {1, 21, 21, "True anomaly (deg)"}, {1, 21, 44, "Arglat (deg)"},
      {1, 21, 64, "Period (min)"},
      {1, 22, 1, " 1.8000000000D+02"}, {1, 22, 21, " 6.0000000000D+01"}, {1, 22, 41, shown(2.5 * 57.29577951308238)},
      {1, 22, 61, " 9.0000000000D+01"},
      {2, 3, 18, "Osculating State Vector and Orbital Elements"},
      {2, 6, 1, "    LAN (deg)"}, {2, 6, 25, "Energy"}, {2, 6, 45, "FPA (deg)"}, {2, 6, 65, "R.A. (deg)"},
      {2, 7, 21, "-2.8470000000D+01"},
      {2, 9, 1, "Declination (deg)"}, {2, 9, 23, "Latitude (deg)"}, {2, 9, 43, "Longitude (deg)"},
      {2, 9, 63, "Altitude (km)"},
      {2, 10, 61, " 6.5025000000D+02"},
      {2, 12, 1, "  R-perigee (km)"}, {2, 12, 23, "R-apogee (km)"}, {2, 12, 43, "V-perigee (kps)"},
      {2, 12, 63, "V-apogee (kps)"},
      {2, 15, 1, "  H-perigee (km)"}, {2, 15, 23, "H-apogee (km)"}, {2, 15, 42, "Lat-perigee (deg)"},
      {2, 15, 62, "Lat-apogee (deg)"},
      {2, 18, 1, "   Tnode (min)"}, {2, 18, 23, "Tperigee (min)"}, {2, 18, 45, "Ttanc (min)"},
      {2, 18, 65, "Ttpp (min)"},
      {2, 21, 1, "Mean motion (dps)"}, {2, 21, 25, "Manom (deg)"}, {2, 21, 45, "Eanom (deg)"},
      {2, 22, 1, " 5.7295779513D-02"},  // rad/s x 57.29577951308238
      {2, 22, 41, "-2.8647889757D+01"},
  };
  for (int page = 1; page <= 2; ++page) {
    // What the run's banner left on the status row goes with the rest.
    putText(console.screen, 25, 16, "< press [Esc] to return >", console.screen.attribute);
    // Both pages go to the same screen, so page 2 must also clear page 1. The period at row 22,
    // column 61 of page 1 would otherwise break the check for blanks after the loop.
    drawSummaryPage(console, values, page);
    for (const Cell& c : cells) {
      if (c.page == page) {
        EXPECT_EQ(textOf(c.row, c.column, c.text.size()), c.text) << "page " << page << " row " << c.row;
      }
    }
    // Rows the page does not list stay empty; the title has blanks around it.
    const int emptyRows[2][10] = {{1, 2, 4, 5, 7, 8, 11, 14, 24, 25}, {1, 2, 4, 5, 8, 11, 14, 17, 24, 25}};
    for (int row : emptyRows[page - 1]) EXPECT_EQ(rowText(console.screen, row), std::string(80, ' ')) << row;
    // The title's 44 characters fill columns 18 to 61, which leaves column 17 and the 19 columns
    // 62 to 80 to be blank.
    EXPECT_EQ(textOf(3, 17, 1), " ");
    EXPECT_EQ(textOf(3, 62, 19), std::string(19, ' '));
  }
  // The third value row of page 2 ends after three values.
  EXPECT_EQ(textOf(22, 58, 23), std::string(23, ' '));
}

TEST_F(SummaryPages, TheModernModelsShowTheirUtcAndSayWhichRan) {
  // Classic: no note between the date and the time.
  SummaryValues classic = summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, summaryElements(), memory);
  EXPECT_TRUE(classic.modelsText.empty());
  EarthModel earth = summaryEarth();
  auto model = std::make_shared<testing::TiltedEarth>();
  // This pointer is the only thing changed between the two summaries. The settings still say 5
  // January 1994, so the date and time expected below can come only from the model.
  earth.celestial = model;
  const SummaryValues modern = summaryValues(outputPlanOf(settings), earth, 43200.0, summaryElements(), memory);
  EXPECT_EQ(modern.dateText, "December 31, 2016");
  EXPECT_EQ(modern.timeText, "23:59:60");
  EXPECT_EQ(modern.julianDate, 2457754.49999);
  EXPECT_EQ(modern.siderealTime, model->siderealAngle(43200.0));
  drawSummaryPage(console, modern, 1);
  EXPECT_EQ(textOf(6, 28, 24), "Modern models: GCRF, UTC");
  EXPECT_EQ(textOf(6, 64, 8), "23:59:60");
}

TEST_F(SummaryPages, MeanTitleStartsInColumn21) {
  // Has to be set before outputPlanOf reads the settings in the next call.
  settings.outputElementsKind = ElementsKind::mean;
  drawSummaryPage(console, summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, summaryElements(), memory), 2);
  // Reads from column 20, one before the title, so that the leading blank proves where it starts.
  EXPECT_EQ(textOf(3, 20, 39), " Mean State Vector and Orbital Elements");
}

TEST_F(SummaryPages, StateOfTheElementsIsShown) {
  OrbitalElements q;  // circular equatorial, at the x axis
  q.semimajorAxis() = 7000.0;
  drawSummaryPage(console, summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, q, memory), 1);
  // Four values of 17 characters, each followed by 3 blanks, fill the 80 columns: x, y, z and the
  // magnitude.
  EXPECT_EQ(textOf(13, 1, 80), " 7.0000000000D+03    0.0000000000D+00    0.0000000000D+00    7.0000000000D+03   ");
  // Column 21 holds Vy: on the x axis a circular equatorial orbit moves along +y, here with the
  // root of 398600.4415 / 7000.
  EXPECT_EQ(textOf(16, 21, 17), " 7.5460532873D+00");  // sqrt(mu / a)
}

// Periods and times to perigee and node need a closed orbit; a summary of
// any other shows the values of the last closed one, or zeros.
TEST_F(SummaryPages, PeriodsOfAnOpenOrbitRepeatTheLastClosedOnes) {
  // The order of the three summaries matters. The open orbit comes first, while memory is still
  // unfilled, and gives zeros; the closed one fills memory; the open one then has to repeat that
  // row.
  OrbitalElements open = summaryElements();
  open.semimajorAxis() = -20000.0;
  open.eccentricity() = 1.5;
  drawSummaryPage(console, summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, open, memory), 2);
  std::string zeros;
  for (int k = 0; k < 4; ++k) zeros += " 0.0000000000D+00   ";
  EXPECT_EQ(textOf(19, 1, 80), zeros);

  drawSummaryPage(console, summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, summaryElements(), memory), 2);
  const std::string closedRow = textOf(19, 1, 80);
  // Without this, a closed orbit that left zeros in memory would let the last comparison pass for
  // nothing.
  EXPECT_NE(memory.nodalPeriod, 0.0);
  // Memory holds seconds, the page shows minutes.
  EXPECT_EQ(textOf(19, 1, 17), shown(memory.nodalPeriod / 60.0));
  EXPECT_EQ(textOf(19, 61, 17), shown(memory.timeToPerigee / 60.0));

  drawSummaryPage(console, summaryValues(outputPlanOf(settings), summaryEarth(), 43200.0, open, memory), 2);
  EXPECT_EQ(textOf(19, 1, 80), closedRow);
}

TEST_F(SummaryPages, ZeroPauseDrawsBothPagesAndReturns) {
  // No keys are queued, so the call has to return without waiting for one. Page 2 stays on the
  // screen with the prompt in row 25.
  showSummary(console, outputPlanOf(settings), summaryEarth(), 43200.0, summaryElements(), memory, 0.0);
  EXPECT_EQ(textOf(6, 1, 13), "    LAN (deg)");
  EXPECT_EQ(textOf(25, 25, 30), "C)ontinue        P)rint screen");
}

TEST_F(SummaryPages, PrintingPageOnePrintsItsRowsWithoutThePrompt) {
  namespace fs = std::filesystem;
  const testing::ScratchFolder folder;
  const fs::path printed = folder.path() / "LPT1.PRN";
  console.printers.mapPort(1, printed.string());
  // P prints page 1, the first C goes on to page 2 and the second C leaves it.
  headless.keys.addText("PCC");
  // A pause this long means: wait for "C".
  showSummary(console, outputPlanOf(settings), summaryEarth(), 43200.0, summaryElements(), memory, 1e10);
  // Closed before the file is read back, so that the read does not depend on output still held by
  // the printer.
  console.printers.closeAll();
  EXPECT_EQ(headless.keys.remaining(), 0u);

  std::ifstream in(printed, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  // 25 rows of 80 characters plus CR and LF are 2050 bytes, so exactly one page was printed. It is
  // an ASSERT because substr throws when a row starts past the end of a shorter text.
  ASSERT_EQ(text.size(), 25u * 82u);
  // Rows count from 1: row 3 starts at byte 164, and screen column 18 is index 17 within it.
  auto printedRow = [&](int row) { return text.substr(static_cast<std::size_t>(row - 1) * 82, 82); };
  EXPECT_EQ(printedRow(3).substr(17, 44), "Osculating State Vector and Orbital Elements");
  EXPECT_EQ(printedRow(9).substr(0, 14), "   Julian Date");
  // On the screen this row holds the prompt; on paper it must be blank but still present.
  EXPECT_EQ(printedRow(25), std::string(80, ' ') + "\r\n");
}

}  // namespace
}  // namespace tavo
