#pragma once
// Reading an output data file back for the plotter: the lines of the file
// streamed with a bound on their length, and the numbers of one data row.
// Which table a file holds is the output catalogue's (plotterFileOf).
//
// Files of several hundred megabytes are read a block at a time; no line is
// held beyond maxTableLineLength characters.

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quantities/OutputTableKinds.hpp"

namespace tavo {

// Longest line kept, in characters; the program's own rows are under 200.
constexpr std::size_t maxTableLineLength = 4096;

// The lines of a text file, read in blocks. A line ends at CR LF, LF or CR
// (so DOS, Unix and old Mac files read alike); a last line without a line
// end counts; a Ctrl+Z (the DOS end-of-file mark) ends the file. A line
// longer than maxTableLineLength keeps its first maxTableLineLength
// characters and is marked cut; the rest of it is skipped.
class TableLineReader {
 public:
  // Opens the file; false (with the system's reason in failure()) when it
  // cannot be opened.
  bool open(const std::string& path);

  // The next line without its line end; false at the end of the file. A read
  // error ends the file as well and leaves its reason in failure().
  bool nextLine(std::string& line);

  bool lastLineCut() const { return cut_; }
  // Number of the line returned last (the first line of the file is 1).
  long long lineNumber() const { return lineNumber_; }
  const std::string& failure() const { return failure_; }

 private:
  // Next byte, or -1 at the end of the file.
  int nextByte();
  int peekByte();
  bool fill();

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::vector<char> block_;
  std::size_t pos_ = 0, length_ = 0;
  bool atEnd_ = true;
  bool cut_ = false;
  long long lineNumber_ = 0;
  std::string failure_;
};

// The data values of one row: index c + 2 holds column c (3..11), as the
// columns are numbered to the user from 1.
using PlotterRow = std::array<double, 12>;

// tooLong: a line cut by the line reader (parsePlotterRow never gives it).
enum class RowFault { none, tooFewFields, notANumber, tooLong };

// One comma-separated data row of the file's table: two text fields (date
// and time of day), the numbers of the plotter's columns into row[3..], and
// for a file with an event column the event text (which must be there,
// empty or not). Fields after those are ignored.
// A number may be surrounded by blanks, use the exponent letters E or D and
// carry the "%" of a value too wide for its picture; a value that is no
// finite double is no number. row is changed only for a row without fault.
RowFault parsePlotterRow(std::string_view line, const PlotterFile& file, PlotterRow& row);

}  // namespace tavo
