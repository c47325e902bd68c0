#include "input/InputError.hpp"

namespace tavo {

std::string InputError::message() const {
  if (lineNumber > 0) return fileName + " line " + std::to_string(lineNumber) + ": " + problem;
  return fileName + ": " + problem;
}

std::string quotedForMessage(const std::string& text, std::size_t maxLength) {
  std::string shown;
  shown.reserve(text.size());
  // Control characters would upset the screen cells; show them as '?'.
  for (char ch : text) shown += (static_cast<unsigned char>(ch) < 0x20) ? '?' : ch;
  if (shown.size() > maxLength) shown = shown.substr(0, maxLength) + "...";
  return "\"" + shown + "\"";
}

}  // namespace tavo
