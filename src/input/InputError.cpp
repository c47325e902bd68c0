// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/InputError.hpp"

namespace tavo {

namespace {

// Control characters would upset the screen cells and break a message line;
// they show as '?'. Longer texts are cut with "..." appended.
std::string shownText(const std::string& text, std::size_t maxLength) {
  std::string shown = text.substr(0, maxLength);
  for (char& ch : shown) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
  }
  if (text.size() > maxLength) shown += "...";
  return shown;
}

}  // namespace

std::string InputError::message() const {
  const std::string name = shownFileName(fileName);
  if (lineNumber > 0) return name + " line " + std::to_string(lineNumber) + ": " + problem;
  return name + ": " + problem;
}

std::string quotedForMessage(const std::string& text, std::size_t maxLength) {
  return "\"" + shownText(text, maxLength) + "\"";
}

std::string shownFileName(const std::string& name, std::size_t maxLength) {
  return shownText(name, maxLength);
}

}  // namespace tavo
