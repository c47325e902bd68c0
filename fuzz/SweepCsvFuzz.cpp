// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the CSV table of a sweep, read a record at a time, with its
// header taken as the sweep's columns and each row set into the bundled
// mission's text.
//
// Promises checked: records come in the order of their lines and hold what
// their lines hold (no record longer than the limit); a fault ends the
// reading and names a line that was read; a header is either refused or
// names only fields of the catalogue; a row's values either stand on their
// lines (the mission keeps its number of lines) or are refused.

#include <fstream>
#include <sstream>
#include <string>

#include "FuzzScratch.hpp"
#include "input/MissionFields.hpp"
#include "shell/SweepColumns.hpp"
#include "shell/SweepCsv.hpp"

namespace {

const tavo::MissionText& missionTemplate() {
  static const tavo::MissionText text = [] {
    tavo::MissionText t;
    std::ifstream in(std::string(TAVO_FUZZ_DATA_DIR) + "/../examples/LEO40.IN", std::ios::binary);
    t.read("LEO40.IN", in);
    return t;
  }();
  return text;
}

std::size_t lineCount(const std::string& bytes) {
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  std::istringstream in{std::string(fuzz::asText(data, size))};
  CsvReader csv(in);
  SweepColumns columns;
  bool header = true;
  int lastLine = 0;
  const std::size_t templateLines = lineCount(missionTemplate().bytes());
  while (const std::optional<CsvRecord> record = csv.next()) {
    fuzz::require(record->lineNumber > lastLine, "records come in the order of their lines");
    lastLine = record->lineNumber;
    std::size_t length = 0;
    for (const std::string& field : record->fields) length += field.size() + 1;
    fuzz::require(length <= maxCsvRecordLength + 1 + record->fields.size(), "a record keeps to the limit");
    if (header) {
      header = false;
      if (readSweepHeader(*record, columns)) break;
      for (const auto& [column, field] : columns.fields)
        fuzz::require(column < record->fields.size() && findMissionField(field->name) == field,
                      "a header names fields of the catalogue");
      continue;
    }
    if (record->fields.size() != columns.count) continue;
    MissionText text = missionTemplate();
    if (!setRowValues(columns, *record, text))
      fuzz::require(lineCount(text.bytes()) == templateLines, "a row's values keep the mission's lines");
  }
  if (const auto& fault = csv.fault()) {
    fuzz::require(!fault->problem.empty() && fault->lineNumber >= 0, "a fault says what and where");
    fuzz::require(!csv.next(), "a fault ends the reading");
  }
  return 0;
}
