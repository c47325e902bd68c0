#pragma once
// Reading an output data file back for the plotter: its kind from the second
// header line, the lines of the file streamed with a bound on their length,
// and the numbers of one data row.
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

namespace tavo {

// File kinds: 0 cannot be plotted; 1 orbital elements; 2 ground track;
// 3 state vector; 4 ground site; 5 ground site with event column; 6 shadow;
// 7 shadow with event column.
constexpr int unplottableFile = 0;
constexpr int maxPlotterFileKind = 7;

// The kind named by the second header line (case-sensitive: "Arg latitude"
// of an element file is no "Latitude").
int plotterFileKind(std::string_view headerLine2);

// Data columns offered for a kind (column 1 is the time in days): 9 for
// kinds 1 and 3, 6 for kind 2, 5 for kinds 4 to 7, 0 for kind 0.
int plotterColumnCount(int kind);

// Whether the rows of a kind end with an event-type text (kinds 5 and 7).
bool plotterKindHasEvent(int kind);

// The group of the column label table for a kind: 0 elements, 1 ground
// track, 2 state vector, 3 ground site, 4 shadow.
int plotterLabelGroup(int kind);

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

// One comma-separated data row of a kind: two text fields (date and time of
// day), the kind's numbers into row[3..], and for kinds 5 and 7 the event
// text (which must be there, empty or not). Fields after those are ignored.
// A number may be surrounded by blanks, use the exponent letters E or D and
// carry the "%" of a value too wide for its picture; a value that is no
// finite double is no number. row is changed only for a row without fault.
RowFault parsePlotterRow(std::string_view line, int kind, PlotterRow& row);

}  // namespace tavo
