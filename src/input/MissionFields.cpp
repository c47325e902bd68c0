// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/MissionFields.hpp"

#include <algorithm>

#include "dosfiles/DosNames.hpp"
#include "dosfiles/DosText.hpp"
#include "input/InputError.hpp"
#include "input/InputFields.hpp"
#include "input/MissionFile.hpp"

namespace tavo {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::number: return "number";
    case FieldKind::wholeNumber: return "whole number";
    case FieldKind::keyword: return "keyword";
    case FieldKind::fileName: return "file name";
  }
  return "";
}

const MissionField* findMissionField(std::string_view name) {
  const auto f = std::find_if(missionFields.begin(), missionFields.end(),
                              [&](const MissionField& field) { return equalIgnoringCase(field.name, name); });
  return f == missionFields.end() ? nullptr : &*f;
}

std::optional<InputError> MissionText::read(const std::string& fileName, std::istream& in) {
  lines_.clear();
  DosTextReader reader(missionTextOptions);
  reader.openStream(in);
  for (DosLine line; reader.nextLine(line);) {
    if (line.tooLong)
      return InputError{fileName, static_cast<int>(lines_.size()) + 1,
                        "the line is longer than " + std::to_string(maxMissionLineLength) +
                            " characters; no line of a mission is"};
    lines_.push_back({std::move(line.text), std::string(line.ending())});
  }
  // The loop also stops when reading fails, so a failure is told from the end of the text here.
  if (!reader.failure().empty()) return InputError{fileName, 0, "the file cannot be read"};
  return std::nullopt;
}

std::optional<std::string> MissionText::set(const MissionField& field, std::string_view value) {
  value = trimBlanks(value);
  // Without the cast, bytes from 0x80 up would be refused as control characters where char is
  // signed.
  if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return std::string("a value must be one line without control characters");
  // Part 0 may hold commas: epochDate takes "1, 5, 1994" whole.
  if (field.part != 0 && value.find(',') != std::string_view::npos)
    return "expected one value, found " + quotedForMessage(std::string(value)) + " (" + std::string(field.meaning) + ")";
  if (field.line > static_cast<int>(lines_.size()))
    return "the mission ends after line " + std::to_string(lines_.size()) + ", before line " +
           std::to_string(field.line);
  std::string& text = lines_[static_cast<std::size_t>(field.line - 1)].text;
  if (field.part == 0) {
    text = value;
    return std::nullopt;
  }
  std::vector<std::string> values;
  // The pieces are views into text, which is cleared below, so they are copied first.
  for (std::string_view v : splitAtCommas(text)) values.emplace_back(v);
  // Pads a short line and never drops extra values: part 3 set to 1994 on "1, 5" gives "1, 5,
  // 1994".
  values.resize(std::max(values.size(), static_cast<std::size_t>(field.parts)));
  values[static_cast<std::size_t>(field.part - 1)] = value;
  text.clear();
  for (std::size_t k = 0; k < values.size(); ++k) text += (k ? ", " : "") + values[k];
  return std::nullopt;
}

std::string_view MissionText::line(int lineNumber) const {
  if (lineNumber < 1 || lineNumber > static_cast<int>(lines_.size())) return {};
  return lines_[static_cast<std::size_t>(lineNumber - 1)].text;
}

std::string MissionText::bytes() const {
  std::string bytes;
  for (const Line& line : lines_) bytes += line.text + line.end;
  return bytes;
}

}  // namespace tavo
