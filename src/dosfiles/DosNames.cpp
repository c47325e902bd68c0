// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosNames.hpp"

#include <algorithm>
#include <utility>

namespace tavo {

std::string toUpperAscii(std::string_view s) {
  // Not std::toupper: under the terminal's locale it may change bytes above
  // 127 as well.
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && toUpperAscii(a) == toUpperAscii(b);
}

std::string withSlashes(std::string_view name) {
  std::string slashed(name);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return slashed;
}

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Matches one part (base or extension) with DOS '*' and '?' rules.
bool matchPart(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t k = 0; k <= name.size(); ++k)
      if (matchPart(name.substr(k), pattern.substr(1))) return true;
    return false;
  }
  if (pattern[0] == '?') {
    // '?' matches one character, or nothing once the name part has ended.
    if (name.empty()) return matchPart(name, pattern.substr(1));
    return matchPart(name.substr(1), pattern.substr(1));
  }
  if (name.empty()) return false;
  if (upperAscii(name[0]) != upperAscii(pattern[0]))
    return false;
  return matchPart(name.substr(1), pattern.substr(1));
}

std::pair<std::string_view, std::string_view> splitExtension(std::string_view s) {
  const auto pos = s.find_last_of('.');
  if (pos == std::string_view::npos) return {s, std::string_view()};
  return {s.substr(0, pos), s.substr(pos + 1)};
}

}  // namespace

bool matchesDosMask(std::string_view name, std::string_view mask) {
  if (mask == "*") return true;
  const auto [nb, ne] = splitExtension(name);
  const auto [mb, me] = splitExtension(mask);
  return matchPart(nb, mb) && matchPart(ne, me);
}

}  // namespace tavo
