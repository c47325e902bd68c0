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
  // Check the syntax first, building the form that from_chars accepts (no
  // leading '+', exponent letter 'e') where the text is not in it already.
  char room[64];
  std::string longer;
  char* normal = room;
  if (text.size() >= sizeof room) {
    longer.resize(text.size());
    normal = longer.data();
  }
  std::size_t length = 0;
  const auto put = [&](char ch) { normal[length++] = ch; };
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') put('-');
    ++i;
  }
  int mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) put(text[i++]), ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    put(text[i++]);
    while (i < text.size() && isDigit(text[i])) put(text[i++]), ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    put('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) put(text[i++]);
    int exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) put(text[i++]), ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0.0;
  const char* last = normal + length;
  const auto [end, ec] = std::from_chars(normal, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int16_t> roundToInt16(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  double r = std::floor(x);
  const double fraction = x - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

}  // namespace tavo
