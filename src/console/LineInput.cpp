/*
 * Reads typed answers in layers: readLineEntry collects and echoes one line, parseNumberEntry
 * judges its text, readNumberEntry repeats both until a number results, and readWholeNumberEntry
 * rounds that to the 16-bit range.
 */
#include "console/LineInput.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tavo {

std::string readLineEntry(Console& console) {
  TextScreen& s = console.screen;
  showCursor(s, true);
  std::string entry;
  for (;;) {
    const std::int16_t code = waitKey(console).code;
    if (code == keyEnter) return entry;
    if (code == keyBackspace) {
      if (entry.empty()) continue;
      entry.pop_back();
      // In column 1 the character leaves the entry but the screen stays as it is, because the echo
      // is not followed back to the row above.
      if (s.cursorCol > 1) {
        --s.cursorCol;
        putChar(s, s.cursorRow, s.cursorCol, ' ', s.attribute);
      }
      continue;
    }
    if (code < ' ' || code > 126 || entry.size() >= maxEntryLength) continue;
    entry += static_cast<char>(code);
    printText(s, std::string(1, static_cast<char>(code)));
  }
}

bool parseNumberEntry(std::string_view entry, double& value) {
  const std::size_t b = entry.find_first_not_of(' ');
  if (b == std::string_view::npos) {
    value = 0;
    return true;
  }
  const std::size_t e = entry.find_last_not_of(' ');
  const std::string t(entry.substr(b, e - b + 1));
  // strtod also takes "inf", "nan" and hexadecimal forms, which are no
  // numbers a user types here.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  // The whole text must be used up: for "1-2" strtod stops at the second sign, and for "+" it
  // converts nothing, so both fail.
  return end == t.c_str() + t.size();
}

double readNumberEntry(Console& console) {
  TextScreen& s = console.screen;
  printText(s, "? ");
  for (;;) {
    double value = 0;
    if (parseNumberEntry(readLineEntry(console), value)) return value;
    printNewLine(s);
    printText(s, "Redo from start");
    printNewLine(s);
    printText(s, "? ");
  }
}

int readWholeNumberEntry(Console& console) {
  const double r = std::nearbyint(readNumberEntry(console));  // ties to even
  // Written as a negated range test so that an infinite value, as from "1e999", also gives 0 and
  // never reaches the cast.
  if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max())) return 0;
  return static_cast<int>(r);
}

}  // namespace tavo
