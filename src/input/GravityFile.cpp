#include "input/GravityFile.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "input/InputFields.hpp"

namespace tavo {

namespace {

constexpr char dosEndOfFile = '\x1a';

bool isSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ',';
}

struct Field {
  std::string_view text;  // empty: an empty field between two commas
  int lineNumber = 0;
};

// Splits the text into fields one at a time, counting lines.
struct FieldReader {
  std::string_view text;
  std::size_t pos = 0;
  int lineNumber = 1;
  bool started = false;  // a field has been read (separators before the first are ignored)
  int secondCommaLine = 0;

  // Skips separators. True when a field follows; then commaCount says how many
  // commas stood before it.
  bool skipSeparators(int& commaCount) {
    commaCount = 0;
    while (pos < text.size() && isSeparator(text[pos])) {
      if (text[pos] == '\n') ++lineNumber;
      if (text[pos] == ',' && ++commaCount == 2) secondCommaLine = lineNumber;
      ++pos;
    }
    return pos < text.size() && text[pos] != dosEndOfFile;
  }

  bool atEnd() {
    const std::size_t savedPos = pos;
    const int savedLine = lineNumber;
    int commas = 0;
    const bool more = skipSeparators(commas);
    pos = savedPos;
    lineNumber = savedLine;
    return !more;
  }

  // The next field, or nothing at the end of the file. Two commas with
  // nothing between them give an empty field.
  std::optional<Field> next() {
    int commas = 0;
    if (!skipSeparators(commas)) return std::nullopt;
    if (started && commas > 1) return Field{{}, secondCommaLine};
    started = true;
    const std::size_t begin = pos;
    while (pos < text.size() && !isSeparator(text[pos]) && text[pos] != dosEndOfFile) ++pos;
    return Field{text.substr(begin, pos - begin), lineNumber};
  }
};

std::string fieldName(int index, int n, int m) {
  switch (index) {
    case 0: return "degree n";
    case 1: return "order m of degree " + std::to_string(n);
    case 2: return "C of degree " + std::to_string(n) + ", order " + std::to_string(m);
    default: return "S of degree " + std::to_string(n) + ", order " + std::to_string(m);
  }
}

}  // namespace

std::optional<InputError> readGravityRecords(std::string_view text, const std::string& fileName,
                                             GravityTables& tables) {
  GravityTables read = tables;
  FieldReader reader{text};
  int lastLine = 1;
  while (!reader.atEnd()) {
    int n = 0, m = 0;
    double values[2] = {0.0, 0.0};
    for (int index = 0; index < 4; ++index) {
      const std::optional<Field> field = reader.next();
      const std::string what = fieldName(index, n, m);
      if (!field)
        return InputError{fileName, lastLine,
                          "the file ends inside a record; expected " + what};
      lastLine = field->lineNumber;
      if (field->text.empty())
        return InputError{fileName, field->lineNumber,
                          "expected a number (" + what + "), found an empty field"};
      const std::optional<double> value = parseNumber(field->text);
      if (index < 2) {
        if (!value)
          return InputError{fileName, field->lineNumber,
                            "expected a whole number (" + what + "), found " +
                                quotedForMessage(std::string(field->text))};
        const std::optional<std::int16_t> whole = roundToInt16(*value);
        if (!whole || *whole < 0)
          return InputError{fileName, field->lineNumber,
                            "expected a whole number from 0 to 32767 (" + what + "), found " +
                                quotedForMessage(std::string(field->text))};
        (index == 0 ? n : m) = *whole;
      } else {
        if (!value)
          return InputError{fileName, field->lineNumber,
                            "expected a number (" + what + "), found " +
                                quotedForMessage(std::string(field->text))};
        values[index - 2] = *value;
      }
    }
    if (n <= gravityTableMaxDegree && m <= gravityTableMaxDegree) {
      read.c[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)] = values[0];
      read.s[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)] = values[1];
    }
  }
  tables = read;
  return std::nullopt;
}

std::optional<InputError> readGravityFile(const std::filesystem::path& path,
                                          const std::string& shownName, GravityTables& tables) {
  std::ifstream file(path, std::ios::binary);
  // A folder opens like a file and reads as an empty one; one put where the
  // file was found must not pass for a file without records.
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(path, ec))
    return InputError{shownName, 0, "the file cannot be opened for reading"};
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) return InputError{shownName, 0, "the file cannot be read"};
  return readGravityRecords(content.str(), shownName, tables);
}

}  // namespace tavo
