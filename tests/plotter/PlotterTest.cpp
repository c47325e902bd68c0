// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "plotter/Plotter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlotterFixture.hpp"
#include "quantities/OutputTableKinds.hpp"

namespace tavo::testing {
namespace {

// Answers up to the file grid: no browsing, Enter on the only file.
constexpr std::string_view toTheColumns = "N\r\r";

TEST_F(PlotterTest, ElementFilePlotsTheSemimajorAxisAgainstTime) {
  copyGolden("runs/GFIX1.OUT", "GFIX1.OUT");
  run(std::string(toTheColumns) + "1\r2\rN\rLEO semimajor axis\rfirst six hours\rN\r");

  // The nine columns of an element file, under their heading.
  const TextScreen* table = screenWith(18, "Please input the column number of the X-axis data");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(textAt(*table, 5, 15, 26), " Column    Orbital Element");
  EXPECT_EQ(textAt(*table, 7, 15, 31), "   1     Simulation Time (days)");
  EXPECT_EQ(textAt(*table, 8, 15, 28), "   2     Semimajor axis (km)");
  EXPECT_EQ(textAt(*table, 15, 15, 31), "   9     Mean anomaly (degrees)");
  EXPECT_EQ(textAt(*table, 16, 15, 10), std::string(10, ' '));

  ASSERT_EQ(plots.size(), 1u);
  const SessionPlot& p = plots[0];
  EXPECT_EQ(p.defaultPictureName, "");
  ASSERT_EQ(p.log.plotPointCount, 13);
  EXPECT_EQ(p.log.points[1][0], 0.0f);
  EXPECT_EQ(p.log.points[1][1], 6778.137f);
  EXPECT_EQ(p.log.points[13][0], 0.25f);
  // The axes come from the data.
  EXPECT_EQ(p.graphics.xMin, 0.0f);
  EXPECT_GE(p.graphics.xMax, 0.25f);
  EXPECT_LE(p.graphics.yMin, 6778.137f);
  EXPECT_GT(p.graphics.yMax, 6781.0f);
  // Titles from the column label table: y on row 13, x on the bottom row.
  const int bottomRow = plotLayoutOf(p.graphics.screenMode).xTitleRow;
  EXPECT_NE(rowText(p.screen, 13).find("Sma (km)"), std::string::npos);
  EXPECT_NE(rowText(p.screen, bottomRow).find("Time (days)"), std::string::npos);
  EXPECT_NE(rowText(p.screen, 1).find("LEO semimajor axis"), std::string::npos);
  EXPECT_EQ(textAt(p.screen, 2, 17, 15), "first six hours");
  // Back in text mode after the session.
  EXPECT_EQ(graphics.graphicsOpen, 0);
  EXPECT_EQ(console.screen.rows, 25);
  EXPECT_EQ(browsed, 0);
}

TEST_F(PlotterTest, GroundSiteFileWithEventColumnReadsTheEventAfterTheNumbers) {
  copyGolden("geometry/EV13_5.OUT", "EV13_5.OUT");
  // Column 6 is not offered and "abc" is no number: both asked again.
  run(std::string(toTheColumns) + "1\r6\rabc\r3\rn\r\r\rn\r");

  const TextScreen* table = screenWith(21, "Please input the column number of the Y-axis data");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(textAt(*table, 11, 15, 28), "   5     Range-rate (km/sec)");
  EXPECT_EQ(textAt(*table, 12, 15, 10), std::string(10, ' '));
  EXPECT_NE(screenWith(23, "Redo from start"), nullptr);

  ASSERT_EQ(plots.size(), 1u);
  const SessionPlot& p = plots[0];
  ASSERT_EQ(p.log.plotPointCount, 2);
  EXPECT_EQ(p.log.points[1][0], 0.0134260f);
  EXPECT_EQ(p.log.points[1][1], 4.99982580f);
  EXPECT_EQ(p.log.points[2][1], 5.00000017f);
  EXPECT_NE(rowText(p.screen, 13).find(std::string(outputTableKind(OutputTable::site).columns[1].axisLabel)), std::string::npos);  // "Elevation°"
}

TEST_F(PlotterTest, XColumnOtherThanTimeAsksForNoWindowAndKeepsEveryRow) {
  struct Case {
    const char* golden;
    const char* answers;  // X and Y column
    float firstX;
    std::string_view xTitle, yTitle;
  };
  const Case cases[] = {
      {"runs/GFIX2.OUT", "3\r2\r", 140.15438332f, outputTableKind(OutputTable::groundTrack).columns[1].axisLabel,
       outputTableKind(OutputTable::groundTrack).columns[0].axisLabel},  // longitude, latitude
      {"runs/GFIX3.OUT", "2\r4\r", 1756.188f, outputTableKind(OutputTable::stateVector).columns[0].axisLabel,
       outputTableKind(OutputTable::stateVector).columns[2].axisLabel},      // Rx (some < 0), Rz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    std::filesystem::remove("TRACK.OUT");
    copyGolden(c.golden, "TRACK.OUT");
    plots.clear();
    keys.seen.clear();
    run(std::string(toTheColumns) + c.answers + "\r\rN\r");
    EXPECT_FALSE(anyScreenShows("subset"));
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].log.plotPointCount, 13);
    EXPECT_EQ(plots[0].log.points[1][0], c.firstX);
    bool negative = false;
    for (int i = 1; i <= 13; ++i) negative |= plots[0].log.points[static_cast<std::size_t>(i)][0] < 0;
    EXPECT_EQ(negative, std::string(c.golden) == "runs/GFIX3.OUT");
    const int bottomRow = plotLayoutOf(plots[0].graphics.screenMode).xTitleRow;
    EXPECT_NE(rowText(plots[0].screen, bottomRow).find(std::string(c.xTitle)), std::string::npos);
    EXPECT_NE(rowText(plots[0].screen, 13).find(std::string(c.yTitle.substr(0, 16))), std::string::npos);
  }
}

TEST_F(PlotterTest, SunMoonSensorFileIsRefusedForTenSecondsOrUntilC) {
  copyGolden("runs/GFIX6.OUT", "GFIX6.OUT");
  run(std::string(toTheColumns) + "c");
  EXPECT_TRUE(plots.empty());
  EXPECT_EQ(textAt(console.screen, 8, 22, 36), "TAVO cannot process this data file !");
  EXPECT_EQ(textAt(console.screen, 25, 25, 30), "C)ontinue        P)rint screen");
  EXPECT_FALSE(anyScreenShows("column number"));

  // Without a key the notice ends by itself after ten seconds, and the
  // plotter asks nothing more.
  const double before = clock.now();
  run(toTheColumns);
  EXPECT_GE(clock.now() - before, 10.0);
  EXPECT_LT(clock.now() - before, 11.0);
  EXPECT_TRUE(plots.empty());
}

TEST_F(PlotterTest, WindowKeepsTheRowsFromItsStartToItsEnd) {
  writeElementTable("LONG.OUT", 31, 0.1);  // 0.0 .. 3.0 days
  // A final time not past the initial one is asked again.
  run(std::string(toTheColumns) + "1\r2\rY\r1.5\r1.5\r1\r2.0\r\r\rN\r");
  const TextScreen* again = screenWith(13, "Please input the X-axis final time (days)");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(plots.size(), 1u);
  const PlotLog& p = plots[0].log;
  ASSERT_EQ(p.plotPointCount, 6);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_FLOAT_EQ(p.points[static_cast<std::size_t>(i)][0], 1.4f + 0.1f * i);
    EXPECT_EQ(p.points[static_cast<std::size_t>(i)][1], 7014.0f + i);
  }
}

TEST_F(PlotterTest, WindowWithoutRowsSaysSoAndOffersAnotherSelection) {
  writeElementTable("LONG.OUT", 31, 0.1);
  run(std::string(toTheColumns) + "1\r2\ry\r5\r6\r\r\r" + "x" + "N\r");
  const TextScreen* none = screenWith(8, "No data found within the user-defined time interval!!");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(textAt(*none, 25, 25, 31), " < press any key to continue > ");
  EXPECT_TRUE(plots.empty());
  EXPECT_NE(screenWith(5, "Another selection with this data file ( y = yes, n = no )"), nullptr);
}

TEST_F(PlotterTest, ReadingStopsAtTheWindowEndOrTheTwoThousandthPoint) {
  struct Case {
    int rows;
    double stepDays;
    PlotWindow window;
    long long rowsRead;
    int points;
    float firstX, lastX;
    long long fullAtLine;  // the line of the 2000th point when rows were left after it
  };
  const Case cases[] = {
      // Rows before 1.5 are read but not kept; the first row past 2.0 is the last read.
      {31, 0.1, {1.5, 2.0}, 22, 6, 1.5f, 2.0f, 0},
      {2500, 0.001, {}, 2000, 2000, 0.0f, 1.999f, 2003},
      {2000, 0.001, {}, 2000, 2000, 0.0f, 1.999f, 0},  // full, with nothing after it
      // Full, and the window ends before the next row: nothing was left out.
      {2500, 0.001, {-1.0, 1.9995}, 2000, 2000, 0.0f, 1.999f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    writeElementTable("T.OUT", c.rows, c.stepDays);
    DosTextReader file(tableTextOptions);
    ASSERT_TRUE(file.open("T.OUT"));
    DosLine header;
    for (int i = 0; i < 3; ++i) file.nextLine(header);
    const PlotReading r = readPlotData(console, file, {&outputTableKind(OutputTable::elements), false}, 1, 2, c.window, log);
    EXPECT_EQ(r.rows, c.rowsRead);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.fullAtLine, c.fullAtLine);
    ASSERT_EQ(log.plotPointCount, c.points);
    EXPECT_FLOAT_EQ(log.points[1][0], c.firstX);
    EXPECT_FLOAT_EQ(log.points[static_cast<std::size_t>(c.points)][0], c.lastX);
    // The count is written at column 27 with a leading blank.
    EXPECT_EQ(rowText(console.screen, 10).substr(7, 20 + std::to_string(c.rowsRead).size()),
              "Reading data row #  " + std::to_string(c.rowsRead));
    EXPECT_NE(rowText(console.screen, 5).find("Please wait, reading TAVO data file ...."), std::string::npos);
    std::filesystem::remove("T.OUT");
  }
}

// The plot is of the first 2000 rows, and says so before it is shown.
TEST_F(PlotterTest, TwoThousandFiveHundredRowsPlotTheFirstTwoThousandAndSaySo) {
  writeElementTable("MANY.OUT", 2500, 0.001);
  run(std::string(toTheColumns) + "1\r2\rN\r\r\r" + "x" + "N\r");
  const TextScreen* notice = screenWith(20, "The plot holds 2000 points: MANY.OUT was read to line 2003 only");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(rowText(*notice, 14).find("left out"), std::string::npos);
  ASSERT_EQ(plots.size(), 1u);
  ASSERT_EQ(plots[0].log.plotPointCount, 2000);
  EXPECT_EQ(plots[0].log.points[2000][1], 8999.0f);
}

// A value the single-precision plot log cannot hold (beyond 3.4E+38) leaves
// its row out, counted like a row that cannot be read; 3.4E+38 itself fits.
TEST_F(PlotterTest, ValuesBeyondSinglePrecisionAreRowsLeftOut) {
  writeElementTable("BIG.OUT", 6, 0.1);
  std::vector<std::string> lines;
  {
    std::ifstream in("BIG.OUT", std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  lines[4].replace(lines[4].find("7001.000000"), 11, "1.7D+308");    // line 5
  lines[6].replace(lines[6].find("7003.000000"), 11, "-3.5E+38");    // line 7
  lines[7].replace(lines[7].find("7004.000000"), 11, "3.4E+38");     // line 8: fits
  {
    std::ofstream out("BIG.OUT", std::ios::binary);
    for (const auto& l : lines) out << l << "\n";
  }
  run(std::string(toTheColumns) + "1\r2\rN\r\r\r" + "x" + "N\r");
  const TextScreen* notice = screenWith(14, "2 rows of BIG.OUT were left out: not readable as data");
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(rowText(*notice, 16).find("first at line 5: a value beyond 3.4E+38, more than the plot holds"),
            std::string::npos);
  ASSERT_EQ(plots.size(), 1u);
  ASSERT_EQ(plots[0].log.plotPointCount, 4);
  EXPECT_EQ(plots[0].log.points[3][1], 3.4e38f);
}

// What a presenter was shown at row 10 from column 27, at every refresh it
// may throttle.
struct CountingPresenter : HeadlessPresenter {
  std::vector<std::string> counts;
  void present(const TextScreen& screen, const Framebuffer&, bool force) override {
    if (!force) counts.push_back(textAt(screen, 10, 27, 6));
  }
};

// The row count is shown while the file is read, not only once it is read:
// a large table does not look frozen.
TEST_F(PlotterTest, RowCountIsShownWhileReading) {
  writeElementTable("T.OUT", 300, 0.001);
  CountingPresenter counting;
  Console shown{keys, clock, counting};
  DosTextReader file(tableTextOptions);
  ASSERT_TRUE(file.open("T.OUT"));
  DosLine header;
  for (int i = 0; i < 3; ++i) file.nextLine(header);
  readPlotData(shown, file, {&outputTableKind(OutputTable::elements), false}, 1, 2, {}, log);
  // Every refresh during the reading shows a count, counting up; some come
  // before the last row (this presenter throttles nothing).
  int last = 0, beforeTheEnd = 0;
  for (const std::string& text : counting.counts) {
    const int n = std::atoi(text.c_str());
    EXPECT_GE(n, last) << text;
    last = n;
    beforeTheEnd += n >= 1 && n < 300;
  }
  EXPECT_GT(beforeTheEnd, 0);
  EXPECT_EQ(last, 300);
}

// Rows that cannot be read are left out and counted before the plot, naming
// the file and the first such line.
TEST_F(PlotterTest, UnreadableRowsAreCountedBeforeThePlot) {
  writeElementTable("BAD.OUT", 10, 0.1);
  std::vector<std::string> lines;
  {
    std::ifstream in("BAD.OUT", std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  lines[5] = lines[5].substr(0, lines[5].rfind(',')) + "\r";  // third row: mean anomaly missing
  lines[8].replace(lines[8].find("7005.000000"), 11, "7005.0000x0");
  lines.insert(lines.begin() + 10, "\r");  // a blank line is no row
  {
    std::ofstream out("BAD.OUT", std::ios::binary);
    for (const auto& l : lines) out << l << "\n";
  }
  run(std::string(toTheColumns) + "1\r2\rN\r\r\r" + "x" + "N\r");
  const TextScreen* notice = screenWith(14, "2 rows of BAD.OUT were left out: not readable as data");
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(rowText(*notice, 16).find("first at line 6: fewer fields than the file's columns"), std::string::npos);
  EXPECT_NE(rowText(*notice, 10).find("Reading data row #  10"), std::string::npos);
  ASSERT_EQ(plots.size(), 1u);
  ASSERT_EQ(plots[0].log.plotPointCount, 8);
  EXPECT_EQ(plots[0].log.points[3][1], 7003.0f);  // the rows after a bad one are kept
}

TEST_F(PlotterTest, AnswersInEitherCaseAndAnotherSelectionRereadsTheFile) {
  copyGolden("runs/GFIX1.OUT", "GFIX1.OUT");
  // "yes" and "x" are no answers: the question comes again.
  run("yes\ry\r\r1\r2\rn\r\r\rx\ry\r1\r3\rn\r\r\rn\r");
  EXPECT_EQ(browsed, 1);
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_EQ(plots[1].log.plotPointCount, 13);
  EXPECT_EQ(plots[1].log.points[1][1], 0.001f);
  EXPECT_NE(rowText(plots[1].screen, 13).find("Eccentricity"), std::string::npos);
  // The repeated question shows no trace of the refused answer.
  const TextScreen* asked = screenWith(8, "Would you like to browse an TAVO output file first ( y = yes, n = no )");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(textAt(keys.seen[4], 9, 1, 6), "?     ");
}

TEST_F(PlotterTest, WithoutAFileOnlyNLeaves) {
  // No *.OUT file: the notice of the file selection, then the question alone.
  run("N\r" "x" "Y\r" "N\r");
  EXPECT_TRUE(plots.empty());
  int asked = 0;
  for (const TextScreen& s : keys.seen) asked += rowText(s, 5).find("Another selection") != std::string::npos;
  EXPECT_GE(asked, 2);
}

TEST_F(PlotterTest, FileGoneBeforeItIsOpenedIsNamedAndAnotherSelectionOffered) {
  writeElementTable("GONE.OUT", 3, 0.1);
  keys.onKey[2] = [] { std::filesystem::remove("GONE.OUT"); };  // as Enter picks it in the grid
  run(std::string(toTheColumns) + "x" + "N\r");
  const TextScreen* notice = screenWith(8, "TAVO cannot open the data file GONE.OUT");
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(rowText(*notice, 10).find("No such file"), std::string::npos);
  EXPECT_TRUE(plots.empty());
}

}  // namespace
}  // namespace tavo::testing
