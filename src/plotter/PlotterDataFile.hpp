// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading an output data file back for the plotter: how its lines are read
// (a block at a time, with a bound on their length, so that files of several
// hundred megabytes read as small ones), and the numbers of one data row.
// Which table a file holds is the output catalogue's (plotterFileOf).

#include <array>
#include <cstddef>
#include <string_view>

#include "dosfiles/DosText.hpp"
#include "quantities/OutputTableKinds.hpp"

namespace tavo {

// Longest line kept, in characters; the program's own rows are under 200.
constexpr std::size_t maxTableLineLength = 4096;

// How the plotter reads a table: in blocks (dosfiles/DosText.hpp); a line
// ends at CR LF, LF or CR (so DOS, Unix and old Mac files read alike); a
// last line without a line end counts; a Ctrl+Z (the DOS end-of-file mark)
// ends the file. A line longer than maxTableLineLength keeps its first
// maxTableLineLength characters and is marked tooLong; the rest of it is
// skipped.
constexpr DosTextOptions tableTextOptions{true, true, maxTableLineLength};

// The data values of one row: index c + 2 holds column c (3..11), as the
// columns are numbered to the user from 1.
using PlotterRow = std::array<double, 12>;

// tooLong: a line cut by the line reader; beyondSinglePrecision: a plotted
// value the plot log cannot hold (parsePlotterRow gives neither).
enum class RowFault { none, tooFewFields, notANumber, tooLong, beyondSinglePrecision };

// One comma-separated data row of the file's table: two text fields (date
// and time of day), the numbers of the plotter's columns into row[3..], and
// for a file with an event column the event text (which must be there,
// empty or not). Fields after those are ignored.
// A number may be surrounded by blanks, use the exponent letters E or D and
// carry the "%" of a value too wide for its picture; a value that is no
// finite double is no number. row is changed only for a row without fault.
RowFault parsePlotterRow(std::string_view line, const PlotterFile& file, PlotterRow& row);

}  // namespace tavo
