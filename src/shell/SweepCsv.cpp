// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/SweepCsv.hpp"

#include "input/InputFields.hpp"

namespace tavo {

// Turns the lines of a table into records, one for each call of next. A single position walks the
// line, one field a round, and nextLine supplies further lines while a quoted field stays open.
// Faults go through refuse, which stores them; from then on nextLine yields nothing, so the first
// fault stands and no record follows it.
std::nullopt_t CsvReader::refuse(int lineNumber, std::string problem) {
  fault_ = Fault{lineNumber, std::move(problem)};
  return std::nullopt;
}

std::optional<std::string> CsvReader::nextLine() {
  if (fault_) return std::nullopt;
  DosLine line;
  if (!reader_.nextLine(line)) {
    // The end of the table and a failed read both arrive here; only the second must become a
    // fault.
    if (!reader_.failure().empty()) return refuse(0, "the file cannot be read");
    return std::nullopt;
  }
  lineNumber_ = static_cast<int>(reader_.lineNumber());
  if (line.tooLong)
    return refuse(lineNumber_, "the line is longer than " + std::to_string(maxCsvRecordLength) +
                                   " characters; no row of mission fields is");
  if (line.text.find('\r') != std::string::npos)
    return refuse(lineNumber_, "a carriage return stands inside the line: the lines of the file end in CR "
                               "alone; save it with CR LF (or LF) line ends");
  // Left in place, the mark would hide an opening quote, and the first field would be read as
  // unquoted.
  if (lineNumber_ == 1 && line.text.compare(0, 3, "\xEF\xBB\xBF") == 0) line.text.erase(0, 3);
  return std::move(line.text);
}

std::optional<CsvRecord> CsvReader::next() {
  for (;;) {
    std::optional<std::string> line = nextLine();
    if (!line) return std::nullopt;
    CsvRecord record;
    record.lineNumber = lineNumber_;
    std::size_t length = line->size();
    std::size_t at = 0;
    for (;;) {  // one field a round
      std::string field;
      if (at < line->size() && (*line)[at] == '"') {
        const int quoteLine = lineNumber_;
        for (++at;;) {
          if (at >= line->size()) {  // the quotes go on on the next line
            std::optional<std::string> more = nextLine();
            // nextLine may have stored a fault of its own, which must not be replaced; a plain end
            // is reported at the line where the quote opened.
            if (!more) return fault_ ? std::nullopt : refuse(quoteLine, "a quoted field is not closed");
            length += more->size() + 1;
            if (length > maxCsvRecordLength)
              return refuse(record.lineNumber, "the record is longer than " + std::to_string(maxCsvRecordLength) +
                                                   " characters; is a quote not closed?");
            field += '\n';
            *line = std::move(*more);
            at = 0;
            continue;
          }
          const char c = (*line)[at++];
          // In "a""b" the quote after a is followed by another: one is skipped, one kept, giving
          // a"b. The last quote has none after it and closes the field.
          if (c == '"' && at < line->size() && (*line)[at] == '"') {
            ++at;
          } else if (c == '"') {
            break;
          }
          field += c;
        }
        if (at < line->size() && (*line)[at] != ',')
          return refuse(lineNumber_, "text follows the closing quote of a field");
      } else {
        const std::size_t comma = line->find(',', at);
        const std::size_t end = comma == std::string::npos ? line->size() : comma;
        field.assign(*line, at, end - at);
        at = end;
      }
      record.fields.push_back(std::move(field));
      if (at >= line->size()) break;
      // For "a," the position is now 2, the line's size, so the next round adds an empty second
      // field.
      ++at;  // past the comma
    }
    // A line of commas alone has several fields and stays a record.
    const bool blank = record.fields.size() == 1 && trimBlanks(record.fields[0]).empty();
    if (!blank) return record;
  }
}

}  // namespace tavo
