// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/AtmosphereFile.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "dosfiles/DosText.hpp"

namespace tavo {

namespace {

bool isSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole token must be a finite number that fits a single-precision value.
// Read with from_chars, the same in every locale (strtod takes the decimal
// separator of LC_NUMERIC, a comma in some).
bool parseNumber(std::string_view text, float& value) {
  std::string token;
  if (text.find_first_of("Dd") != std::string_view::npos) {
    token = text;
    for (char& c : token)
      if (c == 'D' || c == 'd') c = 'E';
    text = token;
  }
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) return false;
  value = f;
  return true;
}

}  // namespace

AtmosphereTableLoad loadAtmosphereTable(const std::string& path) {
  AtmosphereTableLoad result;
  DosTextReader text({.endOfFileMark = true});
  if (!text.open(path)) return result;
  result.fileFound = true;

  AtmosphereTable table;
  int entry = 0, line = 1;
  while (entry < atmosphereTableSize) {
    while (text.more() && isSeparator(text.peek())) {
      if (text.peek() == '\n') ++line;
      text.advance();
    }
    if (!text.more()) break;
    // The token where it lies in the block read; gathered only across the
    // end of one.
    std::string_view run = text.inMemory();
    std::size_t length = numberFieldLength(run);
    std::string_view token = run.substr(0, length);
    std::string gathered;
    if (length == run.size()) {
      for (;;) {
        gathered.append(run.data(), length);
        text.advance(length);
        if (length < run.size() || !text.more()) break;
        run = text.inMemory();
        length = numberFieldLength(run);
      }
      token = gathered;
    } else {
      text.advance(length);
    }
    float value = 0.0f;
    if (!parseNumber(token, value)) {
      std::ostringstream msg;
      msg << path << ": entry " << entry + 1 << " (line " << line << ") is not a number: \"" << token
          << "\"";
      result.error = msg.str();
      return result;
    }
    table.entries[static_cast<std::size_t>(++entry)] = value;
  }
  if (entry < atmosphereTableSize) {
    std::ostringstream msg;
    msg << path << ": ends after " << entry << " numbers; entry " << entry + 1 << " of "
        << atmosphereTableSize << " is missing";
    result.error = msg.str();
    return result;
  }
  result.table = table;
  return result;
}

}  // namespace tavo
