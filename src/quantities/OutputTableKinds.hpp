// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The six output tables and their columns: for every table its title rule,
// its column headings, the geometry its rows read and its event-type column;
// for every column its name, unit, picture and value, and how the
// interactive plotter offers it (its heading in the plotter's column table
// and its axis title). One row per table and per column; the mission reader,
// the set-up, the table writers and the plotter all take them from here.
//
// Every row starts with the date, the time of day and the days since the
// epoch; the days are the first numeric column (timeColumn), the table's
// own columns follow.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "events/AuxiliaryGeometry.hpp"
#include "events/EventCatalogue.hpp"
#include "quantities/QuantitySources.hpp"

namespace tavo {

// The tables by the numbers the mission file and the messages give them.
enum class OutputTable : std::int16_t {
  elements = 1,     // orbital elements
  groundTrack = 2,  // ground track
  stateVector = 3,  // state vector
  shadow = 4,       // shadow geometry
  site = 5,         // ground-site geometry
  sensor = 6,       // Sun/Moon sensor geometry
};

constexpr int outputTableCount = 6;
constexpr std::array<OutputTable, outputTableCount> outputTables = {
    OutputTable::elements, OutputTable::groundTrack, OutputTable::stateVector,
    OutputTable::shadow,   OutputTable::site,        OutputTable::sensor};

// 1..6, as the mission file and every message number the table.
constexpr int tableNumber(OutputTable table) { return static_cast<int>(table); }
// 0..5, the table's place in arrays of the six.
constexpr std::size_t tableIndex(OutputTable table) { return static_cast<std::size_t>(table) - 1; }

struct TableColumn {
  std::string_view name;  // "semimajor axis"
  std::string_view unit;  // as the table writes it: "km", "deg", "km/s"; empty: none
  std::string_view picture;  // the picture the value is written with
  // The value in the table's unit (angles in degrees). The state vector
  // columns read the state of the output elements.
  double (*value)(const QuantitySources&) = nullptr;
  // How the plotter offers the column: its column table's text after the
  // number and its axis title (a trailing \xF8 is the PC degree sign).
  std::string_view plotterHeading;
  std::string_view axisLabel;
};

// The days since the epoch, the first numeric column of every table.
extern const TableColumn timeColumn;

// Whether the rows carry an event-type column.
enum class EventColumn {
  never,
  // In event mode, when the event code's geometry is the table's: the
  // texts of the events that the table shows.
  eventsOfItsGeometry,
  always,
};

struct TableHeadings {
  std::string_view line2, line3;
};

struct OutputTableKind {
  OutputTable table;
  std::string_view name;  // "orbital elements"
  // Line 1 has the title of the output elements (mean or osculating);
  // otherwise always the osculating title.
  bool elementsTitle = false;
  // The geometry record its rows read (none for the element tables).
  EventGeometry geometry = EventGeometry::none;
  std::span<const TableColumn> columns;  // after the days
  // Its columns read the state of the output elements (worked out for its rows only).
  bool stateColumns = false;
  TableHeadings headings;       // lines 2 and 3
  TableHeadings eventHeadings;  // with the event column, for eventsOfItsGeometry
  EventColumn eventColumn = EventColumn::never;
  std::string_view eventSeparator;  // written before the event text
  const std::string& (*eventText)(const AuxiliaryGeometry&) = nullptr;
  // The word of heading line 2 by which the plotter knows the table
  // (case-sensitive); empty: the plotter cannot read it.
  std::string_view plotterKeyword;
};

const OutputTableKind& outputTableKind(OutputTable table);

// Whether the rows of the table carry the event column in a run of this
// mode and event code (file 6 always; files 4 and 5 in event mode with the
// codes of their geometry: 11 and 12 for file 4, 13 for file 5).
bool hasEventColumn(const OutputTableKind& table, bool eventMode, EventCode code);

// The headings of the table with or without its event column.
const TableHeadings& headingsOf(const OutputTableKind& table, bool eventColumn);

// What the plotter makes of a table file, from its second header line: the
// table (the first whose keyword the line holds, in the order elements,
// ground track, state vector, ground site, shadow) and whether its rows end
// with an event text (the line holds "Event"). No table: the file cannot be
// plotted (the Sun/Moon sensor table among them).
struct PlotterFile {
  const OutputTableKind* table = nullptr;
  bool eventColumn = false;
};
PlotterFile plotterFileOf(std::string_view headerLine2);

// The columns the plotter offers for a table: the days, then the table's
// own (column c from 1 is numeric field c of a row).
int plotterColumnCount(const PlotterFile& file);
const TableColumn& plotterColumn(const PlotterFile& file, int column);

}  // namespace tavo
