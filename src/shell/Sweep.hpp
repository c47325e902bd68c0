#pragma once
// `tavo sweep TEMPLATE.IN PARAMS.csv`: one mission file per row of a CSV
// table, the template with the fields named in the table's header replaced,
// ready for `tavo run -j N`, GNU parallel or a Slurm job array.
//
// The header names mission fields (sweepFields, matched regardless of case)
// and optionally "mission", the name of the file each row writes (".IN" is
// added to a name without an extension); without it row r of n writes
// TEMPLATE_r.IN, r with as many digits as n. An empty cell keeps the
// template's value. Every output table of a row is renamed after its mission
// (MISSION_TABLE.OUT from the template's TABLE.OUT) unless the table gives
// the row's names in outputFile<k>Name columns; then names that two rows
// share, or that name a file the sweep reads or writes, are refused.
//
// Every mission is made and read back with the mission reader before any is
// written: a value the reader refuses names the CSV line, the mission and
// its line. Existing mission files are replaced only with --force; the
// template and the table are never overwritten. stdout gets the name of
// every mission written, one a line, in the order of the rows.

#include <iosfwd>
#include <string>
#include <vector>

namespace tavo {

// A field of the mission template that a sweep can set: the whole value line,
// or one of the comma-separated values on it (part 1..parts; 0: the whole line).
struct SweepField {
  const char* name;
  int line;
  int part;
  int parts;
  const char* meaning;
};

// Every field a sweep can set, in the order of the template.
const std::vector<SweepField>& sweepFields();

// The records of a CSV text (RFC 4180: commas, double quotes around a field
// that holds commas, quotes or line ends, "" for a quote inside; CR LF or LF
// line ends; a UTF-8 byte order mark at the start is dropped), and the line
// each record starts on. Blank lines are skipped. False with the line and the
// problem in error for a quote that is not closed or text after a closing
// quote.
struct CsvRecord {
  int lineNumber = 0;
  std::vector<std::string> fields;
};
bool parseCsv(const std::string& text, std::vector<CsvRecord>& records, int& errorLine, std::string& error);

struct SweepRequest {
  std::string templateName;
  std::string tableName;  // the CSV file
  bool force = false;     // replace existing mission files
  bool listFields = false;
};

// Parses the arguments after "sweep": TEMPLATE.IN PARAMS.csv, --force,
// --fields ("--" ends the options). False with a one-line message in error.
bool parseSweepArguments(const std::vector<std::string>& arguments, SweepRequest& request,
                         std::string& error);

// Exit statuses of a sweep.
constexpr int sweepSucceeded = 0;
constexpr int sweepInputRefused = 1;  // the template, the table or a row's mission cannot be read
constexpr int sweepUsageError = 2;    // bad arguments, names that collide, or files that exist

// Writes the missions (names on out, one a line) or says on err, in one line
// naming the file and the line, why none was written.
int runSweep(const SweepRequest& request, std::ostream& out, std::ostream& err);

// The whole command: the arguments after "sweep"; returns the exit status.
int runSweepCommand(const std::vector<std::string>& arguments);

// The lines of the help text for the sweep command.
extern const char* const sweepUsageText;

}  // namespace tavo
