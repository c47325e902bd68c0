// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TerminalKeys.hpp"

#include <algorithm>

#include "platform/Cp437.hpp"

namespace tavo {

namespace {

constexpr char32_t esc = 0x1B;
// Longest parameter run taken as part of one sequence; anything longer is
// not a key and is dropped as one.
constexpr std::size_t longestSequence = 32;

KeyEvent event(int code) { return KeyEvent{static_cast<std::int16_t>(code)}; }

NamedKey functionKey(int n) {  // n = 1..12
  return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n - 1);
}

// One decoded key before it becomes a PC event: named keys keep their
// modifiers so that an ESC in front of them can still add Alt.
struct Parsed {
  DecodedInput::Kind kind = DecodedInput::Kind::ignored;
  std::size_t length = 0;
  KeyEvent key;
  bool named = false;
  NamedKey name = NamedKey::up;
  KeyModifiers modifiers;

  static Parsed make(DecodedInput::Kind kind, std::size_t length, KeyEvent e = {}) {
    Parsed p;
    p.kind = kind;
    p.length = length;
    p.key = e;
    return p;
  }
  static Parsed character(std::size_t length, KeyEvent e) { return make(DecodedInput::Kind::key, length, e); }
  static Parsed ignored(std::size_t length) { return make(DecodedInput::Kind::ignored, length); }
  static Parsed needMore() { return make(DecodedInput::Kind::needMore, 0); }
  static Parsed namedKey(std::size_t length, NamedKey k, int xtermModifier) {
    if (xtermModifier > 8) return ignored(length);  // Meta and beyond: no PC key
    Parsed p = make(DecodedInput::Kind::key, length);
    p.named = true;
    p.name = k;
    p.modifiers = modifiersFromXterm(xtermModifier);
    return p;
  }

  DecodedInput result() const {
    DecodedInput d;
    d.kind = kind;
    d.length = length;
    if (kind != DecodedInput::Kind::key) return d;
    d.event = named ? pcKeyFor(name, modifiers) : key;
    if (d.event.code == 0) {
      d.kind = DecodedInput::Kind::ignored;
      d.event = {};
    }
    return d;
  }
};

// A character typed on its own.
KeyEvent characterKey(char32_t c) {
  if (c == 127) return event(keyBackspace);
  if (c == '\n') return event(keyEnter);
  if (c < 128) return event(static_cast<int>(c));  // 0 (Ctrl+Space) is no key
  if (auto code = unicodeToCp437(c)) return event(*code);
  return {};
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The numbers of a parameter string such as "1;5" (empty fields are 0,
// sub-parameters after ':' are dropped).
std::vector<int> parameters(std::u32string_view text) {
  std::vector<int> values(1, 0);
  bool inSub = false;
  for (char32_t c : text) {
    if (c == ';') {
      values.push_back(0);
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (isDigit(c) && !inSub) {
      int& v = values.back();
      if (v < 100000) v = v * 10 + static_cast<int>(c - '0');
    }
  }
  return values;
}

int parameter(const std::vector<int>& values, std::size_t index, int fallback) {
  return index < values.size() && values[index] > 0 ? values[index] : fallback;
}

// A character with modifiers, as the "modifyOtherKeys" (ESC [ 27 ; m ; c ~)
// and CSI u (ESC [ c ; m u) forms report it.
Parsed modifiedCharacter(std::size_t length, int code, int xtermModifier) {
  if (code <= 0 || code > 0x10FFFF) return Parsed::ignored(length);
  const KeyModifiers m = modifiersFromXterm(xtermModifier);
  const auto c = static_cast<char32_t>(code);
  if (m.alt) return Parsed::character(length, pcAltKeyFor(c));
  if (m.ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
    return Parsed::character(length, {static_cast<std::int16_t>(c & 0x1F), m.shift, true});
  KeyEvent e = characterKey(c);
  e.shift = m.shift && e.code != 0;
  return Parsed::character(length, e);
}

// The key of ESC [ n ~ (VT220 numbering), with rxvt's finals $ ^ @ for
// Shift, Ctrl and Ctrl+Shift.
Parsed tildeKey(std::size_t length, int n, int xtermModifier) {
  switch (n) {
    case 1: case 7: return Parsed::namedKey(length, NamedKey::home, xtermModifier);
    case 2: return Parsed::namedKey(length, NamedKey::insert, xtermModifier);
    case 3: return Parsed::namedKey(length, NamedKey::del, xtermModifier);
    case 4: case 8: return Parsed::namedKey(length, NamedKey::end, xtermModifier);
    case 5: return Parsed::namedKey(length, NamedKey::pageUp, xtermModifier);
    case 6: return Parsed::namedKey(length, NamedKey::pageDown, xtermModifier);
    case 11: case 12: case 13: case 14: case 15:
      return Parsed::namedKey(length, functionKey(n - 10), xtermModifier);
    case 17: case 18: case 19: case 20: case 21:
      return Parsed::namedKey(length, functionKey(n - 11), xtermModifier);
    case 23: case 24: return Parsed::namedKey(length, functionKey(n - 12), xtermModifier);
    default: return Parsed::ignored(length);
  }
}

// The named key of a cursor-key final letter (A B C D H F), or nothing.
bool cursorFinal(char32_t f, NamedKey& key) {
  switch (f) {
    case 'A': key = NamedKey::up; return true;
    case 'B': key = NamedKey::down; return true;
    case 'C': key = NamedKey::right; return true;
    case 'D': key = NamedKey::left; return true;
    case 'H': key = NamedKey::home; return true;
    case 'F': key = NamedKey::end; return true;
    default: return false;
  }
}

// rxvt's lower-case arrow finals (a b c d): Up, Down, Right, Left.
bool rxvtArrowFinal(char32_t f, NamedKey& key) {
  if (f < 'a' || f > 'd') return false;
  constexpr NamedKey arrows[] = {NamedKey::up, NamedKey::down, NamedKey::right, NamedKey::left};
  key = arrows[f - 'a'];
  return true;
}

// ESC [ ...: the input starts with ESC [ and holds at least one more character.
Parsed controlSequence(std::u32string_view in, bool complete) {
  if (in[2] == '[') {  // Linux console F1..F5: ESC [ [ A .. ESC [ [ E
    if (in.size() < 4) return complete ? Parsed::ignored(in.size()) : Parsed::needMore();
    if (in[3] >= 'A' && in[3] <= 'E') return Parsed::namedKey(4, functionKey(static_cast<int>(in[3] - 'A') + 1), 1);
    return in[3] >= 0x20 && in[3] < 0x7F ? Parsed::ignored(4) : Parsed::ignored(3);
  }
  std::size_t j = 2;
  while (j < in.size() && in[j] >= 0x30 && in[j] <= 0x3F) ++j;
  const std::size_t paramEnd = j;
  // rxvt ends its modified editing keys with '$', which the standard form
  // would read as an intermediate byte.
  if (!(j < in.size() && in[j] == '$' && paramEnd > 2))
    while (j < in.size() && in[j] >= 0x20 && in[j] <= 0x2F) ++j;
  if (j >= in.size()) {
    if (complete || j > longestSequence) return Parsed::ignored(in.size());
    return Parsed::needMore();
  }
  const char32_t f = in[j];
  if (f < 0x40 || f > 0x7E) {
    if (f != '$') return Parsed::ignored(j);  // cut short by a character of its own
  }
  const std::size_t length = j + 1;
  const std::u32string_view params = in.substr(2, paramEnd - 2);
  if (!params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?'))
    return Parsed::ignored(length);  // reports and mouse events, no keys
  if (j != paramEnd && f != '$') return Parsed::ignored(length);
  const std::vector<int> p = parameters(params);
  NamedKey key;
  if (cursorFinal(f, key)) return Parsed::namedKey(length, key, parameter(p, 1, 1));
  if (f >= 'P' && f <= 'S') return Parsed::namedKey(length, functionKey(static_cast<int>(f - 'P') + 1), parameter(p, 1, 1));
  if (f == 'Z') return Parsed::namedKey(length, NamedKey::backTab, 1);
  if (rxvtArrowFinal(f, key)) return Parsed::namedKey(length, key, 2);
  if (f == 'u') return modifiedCharacter(length, parameter(p, 0, 0), parameter(p, 1, 1));
  if (f == '~' && parameter(p, 0, 0) == 27) return modifiedCharacter(length, parameter(p, 2, 0), parameter(p, 1, 1));
  if (f == '~') return tildeKey(length, parameter(p, 0, 0), parameter(p, 1, 1));
  if (f == '$') return tildeKey(length, parameter(p, 0, 0), 2);
  if (f == '^') return tildeKey(length, parameter(p, 0, 0), 5);
  if (f == '@') return tildeKey(length, parameter(p, 0, 0), 6);
  return Parsed::ignored(length);
}

// ESC O ...: the input starts with ESC O and holds at least one more character.
Parsed singleShift(std::u32string_view in, bool complete) {
  std::size_t j = 2;
  while (j < in.size() && isDigit(in[j]) && j < longestSequence) ++j;  // old xterm: ESC O 5 A
  if (j >= in.size()) return complete ? Parsed::ignored(in.size()) : Parsed::needMore();
  const char32_t f = in[j];
  if (f < 0x40 || f > 0x7E) return Parsed::ignored(j);
  const std::size_t length = j + 1;
  const int modifier = j > 2 ? parameter(parameters(in.substr(2, j - 2)), 0, 1) : 1;
  NamedKey key;
  if (cursorFinal(f, key)) return Parsed::namedKey(length, key, modifier);
  if (f >= 'P' && f <= 'S') return Parsed::namedKey(length, functionKey(static_cast<int>(f - 'P') + 1), modifier);
  if (rxvtArrowFinal(f, key)) return Parsed::namedKey(length, key, 5);
  // The keypad in application mode.
  if (f >= 'p' && f <= 'y') return Parsed::character(length, event('0' + static_cast<int>(f - 'p')));
  switch (f) {
    case 'M': return Parsed::character(length, event(keyEnter));
    case 'n': return Parsed::character(length, event('.'));
    case 'k': return Parsed::character(length, event('+'));
    case 'm': return Parsed::character(length, event('-'));
    case 'j': return Parsed::character(length, event('*'));
    case 'o': return Parsed::character(length, event('/'));
    case 'l': return Parsed::character(length, event(','));
    case 'X': return Parsed::character(length, event('='));
    default: return Parsed::ignored(length);  // the keypad's centre key (E) among them
  }
}

// The built-in rules; the input starts with ESC.
Parsed escapeInput(std::u32string_view in, bool complete) {
  if (in.size() == 1) return complete ? Parsed::character(1, event(keyEsc)) : Parsed::needMore();
  const char32_t second = in[1];
  if (second == '[' || second == 'O') {
    if (in.size() == 2) return complete ? Parsed::character(2, pcAltKeyFor(second)) : Parsed::needMore();
    return second == '[' ? controlSequence(in, complete) : singleShift(in, complete);
  }
  if (second == esc) {
    // Alt with a key that sends a sequence (rxvt), or Esc pressed twice.
    if (in.size() == 2) return complete ? Parsed::character(1, event(keyEsc)) : Parsed::needMore();
    if (in[2] != '[' && in[2] != 'O') return Parsed::character(1, event(keyEsc));
    const Parsed rest = escapeInput(in.substr(1), complete);
    if (rest.kind == DecodedInput::Kind::needMore) return rest;
    if (rest.length <= 2) return Parsed::character(1, event(keyEsc));  // then Alt+[ or Alt+O
    Parsed p = rest.named ? rest : Parsed::ignored(rest.length);
    p.length = rest.length + 1;
    p.modifiers.alt = true;
    return p;
  }
  return Parsed::character(2, pcAltKeyFor(second));
}

}  // namespace

KeyModifiers modifiersFromXterm(int modifier) {
  KeyModifiers m;
  if (modifier < 2 || modifier > 8) return m;
  const int bits = modifier - 1;
  m.shift = (bits & 1) != 0;
  m.alt = (bits & 2) != 0;
  m.ctrl = (bits & 4) != 0;
  return m;
}

void TerminalKeyDecoder::define(std::string_view sequence, KeyEvent e) {
  if (sequence.size() < 2 || static_cast<unsigned char>(sequence[0]) != esc) return;
  std::u32string s;
  for (unsigned char c : sequence) s.push_back(c);
  auto same = std::find_if(defined_.begin(), defined_.end(), [&](const auto& d) { return d.first == s; });
  if (same != defined_.end()) same->second = e;
  else defined_.emplace_back(std::move(s), e);
}

DecodedInput TerminalKeyDecoder::decode(std::u32string_view input, bool complete) const {
  if (input.empty()) return Parsed::needMore().result();
  if (input[0] != esc) return Parsed::character(1, characterKey(input[0])).result();
  // The terminal's own sequences: the longest that the input starts with,
  // unless a longer one may still come.
  const std::pair<std::u32string, KeyEvent>* match = nullptr;
  bool longerMayCome = false;
  for (const auto& d : defined_) {
    if (input.substr(0, d.first.size()) == d.first) {
      if (match == nullptr || d.first.size() > match->first.size()) match = &d;
    } else if (!complete && d.first.size() > input.size() && d.first.compare(0, input.size(), input) == 0) {
      longerMayCome = true;
    }
  }
  if (longerMayCome) return Parsed::needMore().result();
  if (match) return Parsed::character(match->first.size(), match->second).result();
  return escapeInput(input, complete).result();
}

}  // namespace tavo
