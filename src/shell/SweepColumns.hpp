// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the header of a sweep's CSV sets, and a row's mission made from the
// template with it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/MissionFields.hpp"
#include "shell/SweepCsv.hpp"

namespace tavo {

struct SweepColumns {
  std::size_t count = 0;               // columns of the header
  std::optional<std::size_t> mission;  // the column "mission"
  std::vector<std::pair<std::size_t, const MissionField*>> fields;
  std::array<bool, 6> tableNamesGiven{};  // output file k's name is set by a column
};

// The columns of a header (the names of mission fields, any letter case, and
// "mission"); nothing when they are good, else the fault: a column without a
// name, a name that is no field, a name given twice, a whole value line and
// one of its values both set.
std::optional<std::string> readSweepHeader(const CsvRecord& header, SweepColumns& columns);

// The template with the row's values set (an empty cell keeps the
// template's); nothing when every value can stand on its line, else the
// field and the fault ("epochYear: expected one value, ...").
std::optional<std::string> setRowValues(const SweepColumns& columns, const CsvRecord& row, MissionText& text);

// Output file k's name renamed after the mission (its stem), unless a column
// names it: tableNamedAfter (SweepFiles.hpp).
void nameTablesAfter(const SweepColumns& columns, const std::string& stem, MissionText& text);

}  // namespace tavo
