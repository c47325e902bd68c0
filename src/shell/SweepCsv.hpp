// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CSV table of a sweep, read one record at a time, so that a table of any
// number of rows takes the memory of one.
//
// RFC 4180: commas between fields, double quotes around a field that holds
// commas, quotes or line ends, "" for a quote inside one. The lines are DOS
// text (dosfiles/DosText.hpp): CR LF or LF line ends, a 0x1A ends the table.
// A UTF-8 byte order mark at the start is dropped; blank lines are skipped.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "dosfiles/DosText.hpp"

namespace tavo {

struct CsvRecord {
  int lineNumber = 0;  // the line the record starts on
  std::vector<std::string> fields;
};

// Characters of one record at most (line ends inside quotes included): far
// above any row of mission fields, so that a table that is not one (or a
// quote left open) is said as such instead of filling the memory.
constexpr std::size_t maxCsvRecordLength = std::size_t{1} << 16;

class CsvReader {
 public:
  // Reads the rest of in (which must outlive the reader).
  explicit CsvReader(std::istream& in) : reader_(textOptions) { reader_.openStream(in); }

  // The next record, or nothing at the end of the table or at a fault (then
  // fault() is set): a quote that is not closed, text after a closing quote,
  // a carriage return inside a line (a file whose lines end in CR alone), a
  // record longer than maxCsvRecordLength, a read that fails.
  std::optional<CsvRecord> next();

  struct Fault {
    int lineNumber = 0;  // 0: the file as a whole
    std::string problem;
  };
  const std::optional<Fault>& fault() const { return fault_; }

 private:
  // The next line of the table; nothing at its end (or at a fault).
  std::optional<std::string> nextLine();
  std::nullopt_t refuse(int lineNumber, std::string problem);

  static constexpr DosTextOptions textOptions{.endOfFileMark = true, .maxLineLength = maxCsvRecordLength};
  DosTextReader reader_;
  int lineNumber_ = 0;  // of the last line read
  std::optional<Fault> fault_;
};

}  // namespace tavo
