// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The interactive plotter (menu action 5): a question-and-answer dialogue
// that plots one column of an output data file against another.
//
// The user may browse a file first, then chooses the file, the X and Y
// columns, a time window (only when X is the time), a title and a
// sub-title; the rows are read into the plot log (at most 2000 points), the
// plot is drawn and handed to the graphics session. Several plots can be
// made from one file in one visit.

#include <functional>
#include <string>

#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"
#include "plotter/PlotterDataFile.hpp"
#include "reports/PlotLog.hpp"

namespace tavo {

struct PlotterContext {
  Console& console;
  GraphicsState& graphics;
  PlotLog& plotLog;
  // The graphics session on the finished plot; it is given an empty default
  // picture name. Unset: the plot is closed at once.
  std::function<void(std::string& defaultPictureName)> session;
  // The output file browser offered before the file is chosen (it chooses
  // its own file). Unset: the question is still asked and a "yes" does
  // nothing.
  std::function<void()> browse;
};

// The whole dialogue; returns to the main menu.
void runPlotter(PlotterContext& context);

// The values of the X column that are kept, in days when X is the time;
// by default every value.
struct PlotWindow {
  double start = -1.0e99;
  double end = 1.0e99;
};

// What reading the data rows found.
struct PlotReading {
  long long rows = 0;          // data rows read (blank lines are not rows)
  long long skipped = 0;       // rows left out because they could not be read or plotted
  long long firstSkippedLine = 0;  // file line of the first of them
  RowFault firstFault = RowFault::none;
  std::string failure;         // the system's reason when a read error ended the file
  long long failureAfterLine = 0;  // the last file line read before it
  // The log filled up with more data rows to come: the file line of its
  // 2000th point, where the reading stopped (0: it did not).
  long long fullAtLine = 0;
};

// Reads the data rows after the header lines on the reading screen ("Please
// wait, reading TAVO data file ....", and the row count after "Reading data
// row #" on row 10, column 27, written for every row and shown as it counts)
// into points 1.. of the log: x from xColumn and y from yColumn (1-based
// columns of the table, plotterColumn), for every row whose x lies in the
// window, in single precision. Stops at the end of the file, at the 2000th
// point or after the first row whose time (column 1) is past the window's
// end. A row that cannot be read, or whose x or y value lies beyond single
// precision (the plot could not hold it), is left out and counted.
PlotReading readPlotData(Console& console, DosTextReader& file, const PlotterFile& table, int xColumn, int yColumn,
                         const PlotWindow& window, PlotLog& log);

}  // namespace tavo
