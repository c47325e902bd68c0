// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "plotter/Plotter.hpp"

#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "console/FileSelection.hpp"
#include "console/KeyInput.hpp"
#include "console/LineInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "console/ScreenPrint.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/PlotFrame.hpp"

namespace tavo {

namespace {

// Runs the dialogue that plots one column of a data file against another. runPlotter has a file
// chosen once and calls plotFromFile for each plot, which opens the file anew, takes its header
// lines, asks for columns, time window and titles, and has readPlotData fill the shared plot log.
// Rows left out are reported before the curve or the no-data message appears. The header lines
// must be read first, because readPlotData goes on from the file's current position.
constexpr std::string_view columnHeading = " Column    Orbital Element";
constexpr int tableRow = 5;
constexpr int tableColumn = 15;

// The column table of the file's table: the heading, an empty row, then
// "   c     " and the heading of every column the plotter offers.
void writeColumnTable(TextScreen& s, const PlotterFile& file) {
  locate(s, tableRow, tableColumn);
  printText(s, columnHeading);
  // Column c lands in row 6 + c, so eleven columns reach row 17, just above the first column
  // question in row 18.
  for (int c = 1; c <= plotterColumnCount(file); ++c) {
    locate(s, tableRow + 1 + c, tableColumn);
    printText(s, "   " + std::to_string(c) + "     " + std::string(plotterColumn(file, c).plotterHeading));
  }
}

// Every question: its text at (row, 1) on a line of its own, the answer on
// the next line after "? ".
void writeQuestion(Console& console, int row, std::string_view question) {
  locate(console.screen, row, 1);
  printText(console.screen, question);
  printNewLine(console.screen);
}

// Before a question is asked again at its place: the rows its last answer
// (and any "Redo from start") took are blanked, so no old answer shows.
void clearAnswerRows(Console& console, int questionRow) {
  // The cursor still stands where the last answer ended, which tells how far to blank; call this
  // before anything else moves it. The status row is spared.
  const int last = console.screen.cursorRow;
  for (int r = questionRow + 1; r <= last && r < statusRow(console.screen); ++r) clearLine(console, r);
}

// Strips spaces at both ends and makes capitals, so "  y " becomes "Y"; an entry of nothing but
// spaces gives an empty string. The cast to unsigned char is needed because toupper is undefined
// for negative values, which characters above 127 can have.
std::string upperTrimmed(const std::string& entry) {
  const std::size_t b = entry.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::string t = entry.substr(b, entry.find_last_not_of(' ') - b + 1);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// A yes/no question, asked until the answer is Y or N in either case.
bool askYesNo(Console& console, int row, std::string_view question, bool clearScreenFirst) {
  for (bool first = true;; first = false) {
    // With clearScreenFirst the whole text area is wiped on every round; without it the first
    // round leaves the screen alone, and later ones blank just the old answer, so a title above
    // the question survives.
    if (clearScreenFirst) clearTextArea(console.screen);
    else if (!first) clearAnswerRows(console, row);
    writeQuestion(console, row, question);
    printText(console.screen, "? ");
    const std::string answer = upperTrimmed(readLineEntry(console));
    // The whole answer must match: "yes" becomes "YES" and is asked again.
    if (answer == "Y") return true;
    if (answer == "N") return false;
  }
}

// Repeats until the number is within 1 to columns. Callers use the result unchecked, to look up
// headings and to index the parsed row.
int askColumn(Console& console, int row, std::string_view question, int columns) {
  for (bool first = true;; first = false) {
    if (!first) clearAnswerRows(console, row);
    writeQuestion(console, row, question);
    const int column = readWholeNumberEntry(console);
    if (column >= 1 && column <= columns) return column;
  }
}

// Asks once and accepts whatever number is read; a range check is the caller's task, as askWindow
// does for the final time.
double askNumber(Console& console, int row, std::string_view question) {
  writeQuestion(console, row, question);
  return readNumberEntry(console);
}

// With the answer N the window keeps its default bounds.
PlotWindow askWindow(Console& console) {
  PlotWindow window;
  if (!askYesNo(console, 5, "Would you like to plot a subset of the data ( y = yes, n = no )", true)) return window;
  window.start = askNumber(console, 9, "Please input the X-axis initial time (days)");
  constexpr int endRow = 13;
  for (bool first = true;; first = false) {
    if (!first) clearAnswerRows(console, endRow);
    window.end = askNumber(console, endRow, "Please input the X-axis final time (days)");
    // The end must lie strictly after the start: with a start of 10, an end of 10 is asked for
    // again. The start itself is not asked again.
    if (window.end > window.start) return window;
  }
}

// Takes three rows: the question, the hint and the answer. The entry is passed on without the
// trimming and capitals of the yes/no questions, so a title keeps its case.
std::string askText(Console& console, int row, std::string_view question) {
  locate(console.screen, row, 1);
  printText(console.screen, question);
  locate(console.screen, row + 1, 1);
  printText(console.screen, "(press [Enter] key for none)");
  printNewLine(console.screen);
  printText(console.screen, "? ");
  return readLineEntry(console);
}

void drawFramedScreen(Console& console) {
  resetTextScreen(console);
  showCursor(console.screen, false);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
}

// The prompt is written over the bottom edge of the box in row 25, so the box has to be drawn
// before this is called.
void waitOnFrame(Console& console) {
  centreLine(console, " < press any key to continue > ", 25);
  waitAnyKey(console);
}

std::string rowsText(long long n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

// Describes the first fault alone; later rows left out are counted but not explained. The caller
// asks for this text when at least one row was skipped.
std::string faultText(const PlotReading& r) {
  switch (r.firstFault) {
    case RowFault::tooLong: return "longer than " + std::to_string(maxTableLineLength) + " characters";
    case RowFault::tooFewFields: return "fewer fields than the file's columns";
    case RowFault::beyondSinglePrecision: return "a value beyond 3.4E+38, more than the plot holds";
    default: return "a field that is not a number";
  }
}

// Before the plot: the rows that were left out, a read error that ended the
// file early, and rows beyond the 2000 points a plot holds, so that a plot
// of part of the file is never taken for the whole of it.
void reportReadingFaults(Console& console, const std::string& fileName, const PlotReading& r) {
  // A complete reading returns without a key press, straight on to the plot. Otherwise the
  // messages go into the frame readPlotData left on the screen, at fixed rows below its row
  // counter, so that several can show together.
  if (r.skipped == 0 && r.failure.empty() && r.fullAtLine == 0) return;
  if (r.skipped > 0) {
    centreLine(console, rowsText(r.skipped) + " of " + fileName + (r.skipped == 1 ? " was" : " were") +
                            " left out: not readable as data",
               14);
    centreLine(console, "first at line " + std::to_string(r.firstSkippedLine) + ": " + faultText(r), 16);
  }
  if (!r.failure.empty())
    centreLine(console, "Reading " + fileName + " stopped after line " + std::to_string(r.failureAfterLine) + ": " + r.failure,
               18);
  if (r.fullAtLine > 0)
    centreLine(console, "The plot holds " + std::to_string(plotLogCapacity) + " points: " + fileName +
                            " was read to line " + std::to_string(r.fullAtLine) + " only",
               20);
  waitOnFrame(console);
}

void showNoData(Console& console) {
  clearTextArea(console.screen);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
  centreLine(console, "No data found within the user-defined time interval!!", 8);
  waitOnFrame(console);
}

void showCannotOpen(Console& console, const std::string& fileName, const std::string& reason) {
  drawFramedScreen(console);
  centreLine(console, "TAVO cannot open the data file " + fileName, 8);
  centreLine(console, reason, 10);
  waitOnFrame(console);
}

// The axes are computed from the log before the frame and curve that use them are drawn. The
// session callback, when set, runs while the plot is still open, as closeGraphics comes after it.
void drawPlot(PlotterContext& ctx, const PlotterFile& file, int xColumn, int yColumn, const std::string& title,
              const std::string& subTitle) {
  const int count = ctx.plotLog.plotPointCount;
  computeAxes(ctx.graphics, ctx.plotLog, count, 0);
  plotFrame(ctx.console, ctx.graphics, title, subTitle, plotterColumn(file, xColumn).axisLabel,
            plotterColumn(file, yColumn).axisLabel, dottedGrid);
  drawCurve(ctx.console, ctx.graphics, ctx.plotLog, count);
  std::string defaultPictureName;
  if (ctx.session) ctx.session(defaultPictureName);
  closeGraphics(ctx.console, ctx.graphics, 0);
}

// After another, runPlotter offers a further plot from the same file; after leave it returns at
// once. A file that cannot be opened gives another, a table that is not recognised gives leave.
enum class Selection { another, leave };

// One plot from the chosen file (steps c to j); leave when the file cannot
// be plotted at all.
Selection plotFromFile(PlotterContext& ctx, const std::string& fileName) {
  Console& console = ctx.console;
  DosTextReader file(tableTextOptions);
  if (!file.open(fileName)) {
    showCannotOpen(console, fileName, file.failure());
    return Selection::another;
  }
  DosLine header1, header2, header3;
  // All three header lines are consumed so that the next read starts at the data; the second one
  // alone decides which table this is.
  file.nextLine(header1);
  file.nextLine(header2);
  file.nextLine(header3);
  const PlotterFile table = plotterFileOf(header2.text);

  resetTextScreen(console);
  if (!table.table) {
    clearTextArea(console.screen);
    locate(console.screen, 8, 22);
    printText(console.screen, "TAVO cannot process this data file !");
    continueOrPrint(console, 10.0);
    return Selection::leave;
  }
  writeColumnTable(console.screen, table);
  const int columns = plotterColumnCount(table);
  const int xColumn = askColumn(console, 18, "Please input the column number of the X-axis data", columns);
  const int yColumn = askColumn(console, 21, "Please input the column number of the Y-axis data", columns);
  PlotWindow window;
  // A time window is asked for when column 1 is the X axis; for other columns the default window
  // goes to readPlotData.
  if (xColumn == 1) window = askWindow(console);

  clearTextArea(console.screen);
  const std::string title = askText(console, 5, "Please input a title for the plot");
  const std::string subTitle = askText(console, 10, "Please input a sub-title for the plot");

  const PlotReading reading = readPlotData(console, file, table, xColumn, yColumn, window, ctx.plotLog);
  reportReadingFaults(console, fileName, reading);
  if (ctx.plotLog.plotPointCount > 0) drawPlot(ctx, table, xColumn, yColumn, title, subTitle);
  else showNoData(console);
  return Selection::another;
}

// Whether a value can go into the plot log's single precision.
bool fitsSinglePrecision(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// The next line that holds more than blanks, or false at the end.
bool nextDataLine(DosTextReader& file, DosLine& line) {
  while (file.nextLine(line))
    if (line.text.find_first_not_of(" \t") != std::string::npos) return true;
  return false;
}

// Must be called before the next line is read, since the line number is taken from the file's
// current position. The first fault fixes line and reason; later ones just raise the count.
void noteLeftOut(PlotReading& reading, const DosTextReader& file, RowFault fault) {
  if (reading.skipped++ == 0) {
    reading.firstSkippedLine = file.lineNumber();
    reading.firstFault = fault;
  }
}

}  // namespace

// Reads rows until the log is full, a readable row lies beyond the window's end, or the file gives
// no more lines. Unreadable rows are counted and passed over; they do not end the reading.
PlotReading readPlotData(Console& console, DosTextReader& file, const PlotterFile& table, int xColumn, int yColumn,
                         const PlotWindow& window, PlotLog& log) {
  TextScreen& s = console.screen;
  clearTextArea(s);
  drawFramedScreen(console);
  centreLine(console, "Please wait, reading TAVO data file ....", 5);
  locate(s, 10, 8);
  printText(s, "Reading data row #");
  showScreenNow(console);

  PlotReading reading;
  log.points[0] = {0.0f, 0.0f};  // column 1 is the data column
  log.plotPointCount = 0;
  PlotterRow row{};
  DosLine line;
  // row is the last readable row and row[3] its column 1. With an end of 10 and rows at 9, 10 and
  // 11, the row at 11 is read but not kept, and the loop stops before the one after it. This
  // counts on column 1 rising through the file. The capacity is tested first, so a full log
  // consumes no further line.
  while (log.plotPointCount < plotLogCapacity && row[3] <= window.end && nextDataLine(file, line)) {
    ++reading.rows;
    locate(s, 10, 27);
    printText(s, " " + std::to_string(reading.rows));
    updateScreen(console);
    // Parsed into a copy, so that a row failing halfway cannot change row[3], on which the loop
    // condition depends.
    PlotterRow read = row;
    RowFault fault = line.tooLong ? RowFault::tooLong : parsePlotterRow(line.text, table, read);
    // Column 1 sits at index 3, hence the + 2. After a fault these values may be stale, but they
    // are not used then. The precision test looks at the two plotted columns alone, so a huge
    // value elsewhere does not cost the row.
    const double x = read[static_cast<std::size_t>(xColumn + 2)];
    const double y = read[static_cast<std::size_t>(yColumn + 2)];
    if (fault == RowFault::none && !(fitsSinglePrecision(x) && fitsSinglePrecision(y)))
      fault = RowFault::beyondSinglePrecision;
    if (fault != RowFault::none) {
      noteLeftOut(reading, file, fault);
      continue;
    }
    // Set before the window test, so that a row beyond the end still stops the loop although it is
    // not plotted.
    row = read;
    if (x < window.start || x > window.end) continue;
    // Points are stored from index 1, so plotPointCount is also the index of the last point.
    const int n = ++log.plotPointCount;
    log.points[static_cast<std::size_t>(n)] = {static_cast<float>(x), static_cast<float>(y)};
  }
  // A full log with rows to come that the window does not end before: the
  // plot is of part of what was asked for.
  if (log.plotPointCount == plotLogCapacity) {
    // Taken before the look-ahead below moves the file on to another line.
    const long long lastKept = file.lineNumber();
    // With an end of 10, a readable next row at 11 means the window was complete and fullAtLine
    // stays unset; a row at 9.5, or one that cannot be read, counts as data still to come.
    PlotterRow next = row;
    if (nextDataLine(file, line) &&
        !(!line.tooLong && parsePlotterRow(line.text, table, next) == RowFault::none && next[3] > window.end))
      reading.fullAtLine = lastKept;
  }
  // Read after the look-ahead, so an error met there is reported too.
  reading.failure = file.failure();
  reading.failureAfterLine = file.lineNumber();
  return reading;
}

void runPlotter(PlotterContext& ctx) {
  Console& console = ctx.console;
  clearTextArea(console.screen);
  centreLine(console, "TAVO Interactive Plotter", 5);
  // The question is put even when no browse callback is set; a Y then simply goes on to the file
  // selection.
  if (askYesNo(console, 8, "Would you like to browse an TAVO output file first ( y = yes, n = no )", false) &&
      ctx.browse)
    ctx.browse();

  clearTextArea(console.screen);
  setColours(console.screen, colourLightGrey, colourBlack);
  std::string fileSpec = "*.OUT";
  int chosen = 0;
  // fileSpec goes in as the search pattern, and the file name is taken from the same string
  // afterwards.
  selectFile(console, "Please select the TAVO output file for plotting", fileSpec, chosen);
  const std::string fileName = trimFileName(fileSpec);

  for (;;) {
    // With nothing chosen no plot is made, but the question below still comes. The file stays the
    // same for the whole loop, so plotting a different one takes a new call of runPlotter.
    if (chosen > 0 && plotFromFile(ctx, fileName) == Selection::leave) return;
    if (!askYesNo(console, 5, "Another selection with this data file ( y = yes, n = no )", true)) return;
  }
}

}  // namespace tavo
