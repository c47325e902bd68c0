#include "plotter/PlotterDataFile.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tavo {

namespace {

constexpr std::size_t blockSize = 65536;
constexpr char dosEndOfFile = 0x1A;

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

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
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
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

int plotterFileKind(std::string_view h) {
  if (contains(h, "Semimajor")) return 1;
  if (contains(h, "Latitude")) return 2;
  if (contains(h, "Rx")) return 3;
  if (contains(h, "Azimuth")) return contains(h, "Event") ? 5 : 4;
  if (contains(h, "Penumbra")) return contains(h, "Event") ? 7 : 6;
  return unplottableFile;
}

int plotterColumnCount(int kind) {
  switch (kind) {
    case 1:
    case 3: return 9;
    case 2: return 6;
    case 4:
    case 5:
    case 6:
    case 7: return 5;
    default: return 0;
  }
}

bool plotterKindHasEvent(int kind) { return kind == 5 || kind == 7; }

int plotterLabelGroup(int kind) {
  switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 5: return 3;
    default: return 4;
  }
}

bool TableLineReader::open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  pos_ = length_ = 0;
  cut_ = false;
  lineNumber_ = 0;
  failure_.clear();
  if (!file_) {
    failure_ = std::strerror(errno);
    atEnd_ = true;
    return false;
  }
  block_.resize(blockSize);
  atEnd_ = false;
  return true;
}

bool TableLineReader::fill() {
  if (atEnd_) return false;
  length_ = std::fread(block_.data(), 1, block_.size(), file_.get());
  pos_ = 0;
  if (length_ == 0) {
    if (std::ferror(file_.get())) failure_ = std::strerror(errno);
    atEnd_ = true;
    file_.reset();
    return false;
  }
  return true;
}

int TableLineReader::peekByte() {
  if (pos_ == length_ && !fill()) return -1;
  const char c = block_[pos_];
  if (c == dosEndOfFile) {
    atEnd_ = true;
    file_.reset();
    pos_ = length_ = 0;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

int TableLineReader::nextByte() {
  const int c = peekByte();
  if (c >= 0) ++pos_;
  return c;
}

bool TableLineReader::nextLine(std::string& line) {
  line.clear();
  cut_ = false;
  int c = nextByte();
  if (c < 0) return false;
  for (; c >= 0; c = nextByte()) {
    if (c == '\n') break;
    if (c == '\r') {
      if (peekByte() == '\n') ++pos_;
      break;
    }
    if (line.size() < maxTableLineLength) line += static_cast<char>(c);
    else cut_ = true;
  }
  ++lineNumber_;
  return true;
}

RowFault parsePlotterRow(std::string_view line, int kind, PlotterRow& row) {
  const int numbers = plotterColumnCount(kind);
  const int needed = 2 + numbers + (plotterKindHasEvent(kind) ? 1 : 0);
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
