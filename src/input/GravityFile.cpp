// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/GravityFile.hpp"

#include <algorithm>
#include <istream>
#include <system_error>

#include "dosfiles/DosText.hpp"
#include "input/InputFields.hpp"

namespace tavo {

namespace {

// Characters kept of one field. Longer fields are still read to their end
// (and are no number), so that a huge file never needs more memory than this.
constexpr std::size_t maxFieldLength = std::size_t{1} << 20;

bool isSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ',';
}

struct Field {
  // The field's characters: in the reader's block where the field lies whole
  // in it (as nearly all do), else in text. Empty: an empty field between two
  // commas.
  std::string_view view;
  std::string text;
  int lineNumber = 0;
  bool tooLong = false;  // longer than maxFieldLength: not a number
};

// Splits the characters of the text into fields one at a time, counting
// lines; the end-of-file mark ends the text.
struct FieldReader {
  DosTextReader& source;
  int lineNumber = 1;
  bool started = false;  // a field has been read (separators before the first are ignored)
  int secondCommaLine = 0;
  int pendingCommas = 0;  // commas passed by atEnd, before the next field

  // Skips separators, adding the commas passed to pendingCommas. True when a
  // field follows.
  bool skipSeparators() {
    while (source.more()) {
      const std::string_view run = source.inMemory();
      std::size_t i = 0;
      for (; i < run.size() && isSeparator(run[i]); ++i) {
        if (run[i] == '\n') ++lineNumber;
        if (run[i] == ',' && ++pendingCommas == 2) secondCommaLine = lineNumber;
      }
      source.advance(i);
      if (i < run.size()) break;
    }
    return source.more();
  }

  // True when no field follows. The separators before the next field are
  // passed already; next() counts their commas.
  bool atEnd() { return !skipSeparators(); }

  // The next field into field (its text's room used again), or false at the
  // end of the file. Two commas with nothing between them give an empty
  // field. The field's view holds until the next call.
  bool next(Field& field) {
    const bool more = skipSeparators();
    const int commas = pendingCommas;
    pendingCommas = 0;
    if (!more) return false;
    field.view = {};
    field.tooLong = false;
    if (started && commas > 1) {
      field.lineNumber = secondCommaLine;
      return true;
    }
    started = true;
    field.lineNumber = lineNumber;
    // Whole in the block: seen where it lies.
    std::string_view run = source.inMemory();
    std::size_t length = numberFieldLength(run);
    if (length < run.size() && length <= maxFieldLength) {
      field.view = run.substr(0, length);
      source.advance(length);
      return true;
    }
    // Across the end of the block: gathered a run of characters at a time.
    field.text.clear();
    for (;;) {
      const std::size_t kept = std::min(length, maxFieldLength - std::min(maxFieldLength, field.text.size()));
      field.text.append(run.data(), kept);
      if (kept < length) field.tooLong = true;
      source.advance(length);
      if (length < run.size() || !source.more()) break;
      run = source.inMemory();
      length = numberFieldLength(run);
    }
    field.view = field.text;
    return true;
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

namespace {

// The records into tables (which hold what a refused file left there: the
// callers read into a copy).
std::optional<InputError> readRecords(DosTextReader& source, const std::string& fileName,
                                      GravityTables& read) {
  FieldReader reader{source};
  int lastLine = 1;
  Field fieldRead;
  while (!reader.atEnd()) {
    int n = 0, m = 0;
    double values[2] = {0.0, 0.0};
    for (int index = 0; index < 4; ++index) {
      const Field* const field = reader.next(fieldRead) ? &fieldRead : nullptr;
      // Named only for a message.
      const auto what = [&] { return fieldName(index, n, m); };
      if (!field)
        return InputError{fileName, lastLine,
                          "the file ends inside a record; expected " + what()};
      lastLine = field->lineNumber;
      if (field->view.empty())
        return InputError{fileName, field->lineNumber,
                          "expected a number (" + what() + "), found an empty field"};
      const std::optional<double> value =
          field->tooLong ? std::optional<double>() : parseNumber(field->view);
      if (index < 2) {
        if (!value)
          return InputError{fileName, field->lineNumber,
                            "expected a whole number (" + what() + "), found " +
                                quotedForMessage(std::string(field->view))};
        const std::optional<std::int16_t> whole = roundToInt16(*value);
        if (!whole || *whole < 0)
          return InputError{fileName, field->lineNumber,
                            "expected a whole number from 0 to 32767 (" + what() + "), found " +
                                quotedForMessage(std::string(field->view))};
        (index == 0 ? n : m) = *whole;
      } else {
        if (!value)
          return InputError{fileName, field->lineNumber,
                            "expected a number (" + what() + "), found " +
                                quotedForMessage(std::string(field->view))};
        values[index - 2] = *value;
      }
    }
    if (n <= gravityTableMaxDegree && m <= gravityTableMaxDegree) {
      read.c[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)] = values[0];
      read.s[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)] = values[1];
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<InputError> readGravityRecords(std::string_view text, const std::string& fileName,
                                             GravityTables& tables) {
  DosTextReader source({.endOfFileMark = true});
  source.openText(text);
  GravityTables read = tables;
  std::optional<InputError> error = readRecords(source, fileName, read);
  if (!error) tables = read;
  return error;
}

namespace {

// The records of a text read a block at a time; a read error is the fault,
// whatever the records read so far said.
std::optional<InputError> readStreamed(DosTextReader& source, const std::string& fileName,
                                       GravityTables& tables) {
  GravityTables read = tables;
  std::optional<InputError> error = readRecords(source, fileName, read);
  if (!source.failure().empty()) return InputError{fileName, 0, "the file cannot be read"};
  if (!error) tables = read;
  return error;
}

}  // namespace

std::optional<InputError> readGravityRecords(std::istream& in, const std::string& fileName,
                                             GravityTables& tables) {
  DosTextReader source({.endOfFileMark = true});
  source.openStream(in);
  return readStreamed(source, fileName, tables);
}

std::optional<InputError> readGravityFile(const std::filesystem::path& path,
                                          const std::string& shownName, GravityTables& tables) {
  // A folder opens like a file and reads as an empty one; one put where the
  // file was found must not pass for a file without records.
  std::error_code ec;
  DosTextReader source({.endOfFileMark = true});
  if (!std::filesystem::is_regular_file(path, ec) || !source.open(path))
    return InputError{shownName, 0, "the file cannot be opened for reading"};
  // Read a block at a time: a file far larger than the tables (a field of
  // high degree, read past above 40) needs no more memory than a small one.
  return readStreamed(source, shownName, tables);
}

}  // namespace tavo
