// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "plotter/PlotterDataFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/ScratchFolderTest.hpp"
#include "reports/TableSettings.hpp"

namespace tavo {
namespace {

std::string secondHeaderLine(int fileNumber, bool eventMode, int eventCode) {
  RunSettings s;
  s.inputFileName = "TEST.IN";
  s.outputFiles[static_cast<std::size_t>(fileNumber - 1)] = {true, "T.OUT"};
  s.eventMode = eventMode;
  s.eventCode = eventCodeOf(static_cast<std::int16_t>(eventCode));
  const std::string h = testing::tableHeader(fileNumber, s);
  const std::size_t a = h.find("\r\n") + 2;
  return h.substr(a, h.find("\r\n", a) - a);
}

TEST(PlotterFile, EveryHeaderTheProgramWritesGivesItsTable) {
  struct Case {
    int fileNumber;
    bool eventMode;
    int eventCode;
    std::optional<OutputTable> table;
    bool eventColumn;
    int columns;
  };
  const Case cases[] = {
      {1, false, 0, OutputTable::elements, false, 9},   {2, false, 0, OutputTable::groundTrack, false, 6},
      {3, false, 0, OutputTable::stateVector, false, 9}, {5, false, 0, OutputTable::site, false, 5},
      {5, true, 13, OutputTable::site, true, 5},         {4, false, 0, OutputTable::shadow, false, 5},
      {4, true, 11, OutputTable::shadow, true, 5},       {4, true, 12, OutputTable::shadow, true, 5},
      {6, false, 0, std::nullopt, false, 0},  // Sun/Moon sensor: yaw and pitch, none of the keywords
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "file " << c.fileNumber << " event code " << c.eventCode);
    const PlotterFile file = plotterFileOf(secondHeaderLine(c.fileNumber, c.eventMode, c.eventCode));
    ASSERT_EQ(file.table != nullptr, c.table.has_value());
    if (c.table) {
      EXPECT_EQ(file.table->table, *c.table);
    }
    EXPECT_EQ(file.eventColumn, c.eventColumn);
    EXPECT_EQ(plotterColumnCount(file), c.columns);
  }
  // The keywords are case-sensitive: an element file's "Arg latitude" is no ground track.
  EXPECT_EQ(plotterFileOf("   Time   Arg latitude   latitude   rx   azimuth").table, nullptr);
}

// The plotter's texts of every column it offers: the column table row and
// the axis title (the start-up table of column labels).
TEST(PlotterFile, ColumnTextsOfEachTable) {
  const std::string deg = "\xF8";
  struct Case {
    OutputTable table;
    int column;
    std::string heading, axisLabel;
  };
  const Case cases[] = {
      {OutputTable::elements, 1, "Simulation Time (days)", "Time (days)"},
      {OutputTable::elements, 2, "Semimajor axis (km)", "Sma (km)"},
      {OutputTable::elements, 6, "Right ascension of the ascending node (degrees)", "RAAN" + deg},
      {OutputTable::elements, 9, "Mean anomaly (degrees)", "Mean anomaly" + deg},
      {OutputTable::groundTrack, 5, "Geodetic perigee altitude (km)", "H-perigee (km)"},
      {OutputTable::stateVector, 9, "Vmag (kps)", "Vmag (kps)"},
      {OutputTable::site, 3, "Elevation angle (degrees)", "Elevation" + deg},
      {OutputTable::site, 5, "Range-rate (km/sec)", "Range-rate"},
      {OutputTable::shadow, 4, "Sun-Orbit plane angle (degrees)", "Sun-OP angle" + deg},
  };
  for (const Case& c : cases) {
    const PlotterFile file{&outputTableKind(c.table), false};
    EXPECT_EQ(plotterColumn(file, c.column).plotterHeading, c.heading);
    EXPECT_EQ(plotterColumn(file, c.column).axisLabel, c.axisLabel);
  }
}

// The plotter's file kinds 1..7 of its dialogue: elements, ground track,
// state vector, ground site without and with events, shadow without and
// with events.
PlotterFile plotterFileOfKind(int kind) {
  static const OutputTable tables[] = {OutputTable::elements, OutputTable::groundTrack, OutputTable::stateVector,
                                       OutputTable::site,     OutputTable::site,        OutputTable::shadow,
                                       OutputTable::shadow};
  return {&outputTableKind(tables[kind - 1]), kind == 5 || kind == 7};
}

TEST(PlotterRow, FieldsAreReadAsThePicturesWriteThem) {
  struct Case {
    const char* line;
    int kind;
    RowFault fault;
    double column2, lastColumn;  // columns 2 and the table's last one
  };
  const Case cases[] = {
      {" 1/ 5/1994, 12:30:00,     0.0000000,   6778.137000,  0.0010000000,  51.60000000,  30.00000000,  "
       "45.00000000,  10.00000000,  40.00000000,   9.98011607",
       1, RowFault::none, 6778.137, 9.98011607},
      {" 1/ 5/1994, 12:30:00,     0.0000000,  1.756188D+03,  5.579678D+03,  3.411113D+03,  6.771462D+03, "
       "-6.071306D+00, -9.051380D-01,  4.608980D+00,  7.676114d+00",
       3, RowFault::none, 1756.188, 7.676114},
      // A value too wide for its picture carries a "%".
      {" 1/ 5/1994, 12:30:00,     0.0000000, %-151.60000000,   4.99982580,  1.8D+03, -6.6D+00,   Rise", 5,
       RowFault::none, -151.6, -6.6},
      // The event text may be empty; what follows the kind's fields is ignored.
      {"a, b, 1.5, 2, 3, 4, 5,, extra", 7, RowFault::none, 2.0, 5.0},
      {"a, b, 1.5, 2, 3, 4, 5", 4, RowFault::none, 2.0, 5.0},
      {"a, b, 1.5, 2, 3, 4, 5", 5, RowFault::tooFewFields, 0, 0},  // no event field
      {"a, b, 1.5, 2, 3, 4", 6, RowFault::tooFewFields, 0, 0},
      {"a, b, 1.5, 2, 3, 4, ", 6, RowFault::notANumber, 0, 0},  // an empty number
      {"a, b, 1.5, 2, x3, 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, 3 4, 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, 1D999, 4, 5", 6, RowFault::notANumber, 0, 0},  // no finite double
      {"a, b, 1.5, 2, 3D, 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, ., 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, nan, 4, 5", 6, RowFault::notANumber, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlotterRow row{};
    row[3] = -7.0;
    const PlotterFile file = plotterFileOfKind(c.kind);
    EXPECT_EQ(parsePlotterRow(c.line, file, row), c.fault);
    if (c.fault == RowFault::none) {
      EXPECT_DOUBLE_EQ(row[4], c.column2);
      EXPECT_DOUBLE_EQ(row[static_cast<std::size_t>(plotterColumnCount(file) + 2)], c.lastColumn);
    } else {
      EXPECT_EQ(row[3], -7.0) << "a faulty row leaves the buffer as it was";
    }
  }
}

}  // namespace
}  // namespace tavo
