// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/SweepColumns.hpp"

#include <algorithm>
#include <map>

#include "dosfiles/DosNames.hpp"
#include "input/InputFields.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/SweepFiles.hpp"

namespace tavo {

namespace {

constexpr std::string_view missionColumn = "mission";

}  // namespace

std::optional<std::string> readSweepHeader(const CsvRecord& header, SweepColumns& columns) {
  columns = {};
  columns.count = header.fields.size();
  std::map<std::string, std::size_t> seen;  // upper-case name -> column
  std::map<int, bool> wholeLineSet;         // template line -> set whole (else one of its values)
  for (std::size_t column = 0; column < header.fields.size(); ++column) {
    const std::string name(trimBlanks(header.fields[column]));
    if (name.empty()) return "column " + std::to_string(column + 1) + " has no field name";
    if (!seen.emplace(toUpperAscii(name), column).second) return "the field \"" + name + "\" is named twice";
    if (equalIgnoringCase(name, missionColumn)) {
      columns.mission = column;
      continue;
    }
    const MissionField* f = findMissionField(name);
    if (!f) return "\"" + name + "\" is not a field of a mission (tavo sweep --fields lists them)";
    // A whole value line and one of its values cannot both be set.
    const bool whole = f->part == 0;
    if (auto other = wholeLineSet.find(f->line); other != wholeLineSet.end() && (other->second || whole))
      return "the field \"" + name + "\" sets line " + std::to_string(f->line) +
             " of the mission, which another column sets too";
    wholeLineSet[f->line] = whole;
    columns.fields.emplace_back(column, f);
    for (std::size_t k = 0; k < columns.tableNamesGiven.size(); ++k)
      if (f->line == missionLine::outputFileNameLines[k]) columns.tableNamesGiven[k] = true;
  }
  return std::nullopt;
}

std::optional<std::string> setRowValues(const SweepColumns& columns, const CsvRecord& row, MissionText& text) {
  for (const auto& [column, field] : columns.fields) {
    const std::string_view value = trimBlanks(row.fields[column]);
    if (value.empty()) continue;
    if (auto problem = text.set(*field, value)) return std::string(field->name) + ": " + *problem;
  }
  return std::nullopt;
}

void nameTablesAfter(const SweepColumns& columns, const std::string& stem, MissionText& text) {
  for (std::size_t k = 0; k < columns.tableNamesGiven.size(); ++k) {
    if (columns.tableNamesGiven[k]) continue;
    const int line = missionLine::outputFileNameLines[k];
    const std::string current(trimBlanks(text.line(line)));
    const std::string renamed = tableNamedAfter(current, stem);
    if (renamed == current) continue;
    const auto field = std::find_if(missionFields.begin(), missionFields.end(),
                                    [line](const MissionField& f) { return f.line == line; });
    // The template's name was read as a file name, so it can stand on its
    // line, and so can the mission's stem before it.
    (void)text.set(*field, renamed);
  }
}

}  // namespace tavo
