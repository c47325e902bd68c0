// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "plotter/PlotterDataFile.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tavo {

namespace {

// Turns one comma-separated table row into doubles for the plotter. parsePlotterRow cuts the line
// into views and hands each numeric field to parseTableNumber, which rebuilds it as text that
// std::from_chars accepts. Results gather in a local copy, so a fault in a late field leaves the
// caller's row untouched.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as the pictures write it: sign, digits with an optional
// point, optional exponent with E or D.
bool parseTableNumber(std::string_view field, double& value) {
  std::string_view s = trimBlanks(field);
  if (!s.empty() && s.front() == '%') s = trimBlanks(s.substr(1));
  std::string text;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) text += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    text += s[i++];
    while (i < s.size() && isDigit(s[i])) text += s[i++], ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-"
  // fail. Passing also means text is not empty, which text.front() below relies on.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // from_chars knows no D exponent: 1.5D+03 is rebuilt as 1.5E+03 and gives 1500.
    text += 'E';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
    std::size_t exponentDigits = 0;
    while (i < s.size() && isDigit(s[i])) text += s[i++], ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // from_chars reads the same in every locale; it takes no "+".
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

RowFault parsePlotterRow(std::string_view line, const PlotterFile& file, PlotterRow& row) {
  const int numbers = plotterColumnCount(file);
  // With 5 number columns and an event column this is 8, so a line needs seven commas; nothing
  // after the last one still counts as an empty event field. The 12 entries of fields limit
  // numbers to 9 when there is an event column.
  const int needed = 2 + numbers + (file.eventColumn ? 1 : 0);
  std::array<std::string_view, 12> fields;
  int count = 0;
  std::size_t start = 0;
  while (count < needed) {
    const std::size_t comma = line.find(',', start);
    fields[static_cast<std::size_t>(count++)] = line.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count < needed || numbers == 0) return RowFault::tooFewFields;
  PlotterRow values = row;
  for (int k = 0; k < numbers; ++k)
    if (!parseTableNumber(fields[static_cast<std::size_t>(2 + k)], values[static_cast<std::size_t>(3 + k)]))
      return RowFault::notANumber;
  row = values;
  return RowFault::none;
}

}  // namespace tavo
