#include "dynamics/AtmosphereTable.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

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
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;
  result.fileFound = true;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  AtmosphereTable table;
  int entry = 0, line = 1;
  std::size_t i = 0;
  // A DOS end-of-file mark ends the text.
  const std::size_t end = std::min(text.size(), text.find('\x1a'));
  while (entry < atmosphereTableSize) {
    while (i < end && isSeparator(text[i])) {
      if (text[i] == '\n') ++line;
      ++i;
    }
    if (i >= end) break;
    const std::size_t start = i;
    while (i < end && !isSeparator(text[i])) ++i;
    const std::string token = text.substr(start, i - start);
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

double us1976Density(const AtmosphereTable& table, double h) {
  const auto entry = [&](int k) { return static_cast<double>(table.entries[static_cast<std::size_t>(k)]); };
  if (h < -1.0) return entry(1);
  double d = 0.0;
  int k0 = 0;
  if (h < 0.0) {
    d = 5.0 * h + 5.0;
    k0 = 1;
  } else if (h < 50.0) {
    d = 5.0 * h;
    k0 = 6;
  } else if (h < 100.0) {
    d = 2.0 * h - 100.0;
    k0 = 256;
  } else if (h < 300.0) {
    d = h - 100.0;
    k0 = 356;
  } else if (h < 500.0) {
    d = 0.5 * h - 150.0;
    k0 = 556;
  } else if (h < 1000.0) {
    d = 0.2 * h - 100.0;
    k0 = 656;
  } else if (h == 1000.0) {
    return entry(atmosphereTableSize);
  } else {
    return 0.0;
  }
  const double whole = std::trunc(d);
  const int k = k0 + static_cast<int>(whole);
  // Just below 1000 km the index can round onto the last entry.
  if (k >= atmosphereTableSize) return entry(atmosphereTableSize);
  const double f = d - whole;
  return entry(k) + (entry(k + 1) - entry(k)) * f;
}

}  // namespace tavo
