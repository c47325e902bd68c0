#include "input/AtmosphereFile.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "dosfiles/DosText.hpp"

namespace tavo {

namespace {

bool isSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole token must be a finite number that fits a single-precision value.
// Read with from_chars, the same in every locale (strtod takes the decimal
// separator of LC_NUMERIC, a comma in some).
bool parseNumber(std::string token, float& value) {
  for (char& c : token)
    if (c == 'D' || c == 'd') c = 'E';
  const char* first = token.data();
  const char* last = first + token.size();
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
    std::string token;
    for (; text.more() && !isSeparator(text.peek()); text.advance()) token += text.peek();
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
