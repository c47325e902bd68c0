// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/InputFields.hpp"

#include <charconv>
#include <cmath>

namespace tavo {

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::vector<std::string_view> splitAtCommas(std::string_view line) {
  std::vector<std::string_view> values;
  for (;;) {
    const std::size_t comma = line.find(',');
    values.push_back(trimBlanks(line.substr(0, comma)));
    if (comma == std::string_view::npos) return values;
    line.remove_prefix(comma + 1);
  }
}

std::optional<double> parseNumber(std::string_view text) {
  // Check the syntax first. from_chars takes the text as it is unless it has
  // a leading '+' or a D exponent; only then is the form it accepts built.
  const std::size_t size = text.size();
  std::size_t i = 0;
  bool plus = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) plus = text[i++] == '+';
  const std::size_t digitsStart = i;
  while (i < size && isDigit(text[i])) ++i;
  std::size_t mantissaDigits = i - digitsStart;
  const bool wholeOnly = i == size;
  if (i < size && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < size && isDigit(text[i])) ++i;
    mantissaDigits += i - fraction;
  }
  if (mantissaDigits == 0) return std::nullopt;
  bool letterD = false;
  if (i < size && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    letterD = text[i] == 'D' || text[i] == 'd';
    ++i;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < size && isDigit(text[i])) ++i;
    if (i == exponentStart) return std::nullopt;
  }
  if (i != size) return std::nullopt;

  // Digits alone, as the degrees and orders of a gravity file: fewer than 16
  // are a whole number that a double holds exactly, the value from_chars gives.
  if (wholeOnly && mantissaDigits < 16) {
    double whole = 0.0;
    for (std::size_t k = digitsStart; k < size; ++k) whole = whole * 10.0 + (text[k] - '0');
    return text[0] == '-' ? -whole : whole;
  }

  char room[64];
  std::string longer;
  std::string_view normal = text;
  if (plus || letterD) {
    char* built = room;
    if (size >= sizeof room) {
      longer.resize(size);
      built = longer.data();
    }
    std::size_t length = 0;
    for (std::size_t k = plus ? 1 : 0; k < size; ++k)
      built[length++] = text[k] == 'D' || text[k] == 'd' ? 'e' : text[k];
    normal = {built, length};
  }
  double value = 0.0;
  const char* last = normal.data() + normal.size();
  const auto [end, ec] = std::from_chars(normal.data(), last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int16_t> roundToInt16(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  double r = std::floor(x);
  const double fraction = x - r;
  // floor also makes this work below zero: -2.5 gives r = -3, fraction 0.5, odd, so -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // Tested after rounding, since the cast is undefined out of range: 32767.5 becomes 32768 and is
  // refused, -32768.5 becomes -32768 and passes.
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

}  // namespace tavo
