// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/NamedKeys.hpp"

namespace tavo {

namespace {

struct ScanCodes {
  int plain, ctrl, alt;
};

// PC scan codes (plain, with Ctrl, with Alt) of the cursor and editing keys.
ScanCodes cursorScanCodes(NamedKey key) {
  switch (key) {
    case NamedKey::up: return {72, 141, 152};
    case NamedKey::down: return {80, 145, 160};
    case NamedKey::left: return {75, 115, 155};
    case NamedKey::right: return {77, 116, 157};
    case NamedKey::home: return {71, 119, 151};
    case NamedKey::end: return {79, 117, 159};
    case NamedKey::pageUp: return {73, 132, 153};
    case NamedKey::pageDown: return {81, 118, 161};
    case NamedKey::insert: return {82, 146, 162};
    case NamedKey::del: return {83, 147, 163};
    default: return {0, 0, 0};
  }
}

KeyEvent event(int code) { return KeyEvent{static_cast<std::int16_t>(code)}; }

}  // namespace

KeyEvent pcKeyFor(NamedKey key, KeyModifiers m) {
  KeyEvent e;
  e.shift = m.shift;
  e.ctrl = m.ctrl;
  // Handled first because backTab has no row in cursorScanCodes. Shift is set whatever the
  // modifiers say, since the key is Shift+Tab.
  if (key == NamedKey::backTab) {
    e.code = -15;
    e.shift = true;
    return e;
  }
  // Relies on f1 to f12 being the last enumerators and in sequence; a key added after f12 would be
  // taken for a function key.
  if (key >= NamedKey::f1) {
    const int n = static_cast<int>(key) - static_cast<int>(NamedKey::f1);  // 0..11
    int scan = 0;
    if (n < 10) {
      // Alt outranks Ctrl, and Ctrl outranks Shift, when several are held. Ctrl+F3 has n = 2 and
      // gives 94 + 2 = 96, so the code is -96.
      scan = m.alt ? 104 + n : m.ctrl ? 94 + n : m.shift ? 84 + n : 59 + n;
    } else {
      // F11 and F12 do not continue the ranges of the first ten but have pairs of their own:
      // Shift+F12 has k = 1 and gives -136.
      const int k = n - 10;
      scan = m.alt ? 139 + k : m.ctrl ? 137 + k : m.shift ? 135 + k : 133 + k;
    }
    e.code = static_cast<std::int16_t>(-scan);
    return e;
  }
  const ScanCodes s = cursorScanCodes(key);
  // Shift+Right gives -77 with the shift flag set, Ctrl+Right gives -116. Alt wins over Ctrl here
  // as well.
  const int scan = m.alt ? s.alt : m.ctrl ? s.ctrl : s.plain;
  e.code = static_cast<std::int16_t>(-scan);
  // Resets the modifier flags too, so that "no such key" equals a default KeyEvent.
  if (e.code == 0) e = {};
  return e;
}

// The events carry no Shift or Ctrl state, and upper and lower case give the same code: 'b' and
// 'B' are both index 1, scan code 48, so -48.
KeyEvent pcAltKeyFor(char32_t c) {
  // Scan codes of the letter keys A..Z.
  static constexpr int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  // The other keys: unshifted and shifted character, scan code.
  static constexpr struct {
    char plain, shifted;
    int scan;
  } others[] = {
      {'1', '!', 120}, {'2', '@', 121}, {'3', '#', 122}, {'4', '$', 123}, {'5', '%', 124},
      {'6', '^', 125}, {'7', '&', 126}, {'8', '*', 127}, {'9', '(', 128}, {'0', ')', 129},
      {'-', '_', 130}, {'=', '+', 131}, {'[', '{', 26},  {']', '}', 27},  {';', ':', 39},
      {'\'', '"', 40}, {'`', '~', 41},  {'\\', '|', 43}, {',', '<', 51},  {'.', '>', 52},
      {'/', '?', 53},
  };
  if (c >= 'a' && c <= 'z') return event(-letters[c - 'a']);
  if (c >= 'A' && c <= 'Z') return event(-letters[c - 'A']);
  // Either character of a key finds it: '1' and '!' both give -120. The characters are those of a
  // US keyboard.
  for (const auto& k : others)
    if (c == static_cast<char32_t>(k.plain) || c == static_cast<char32_t>(k.shifted)) return event(-k.scan);
  switch (c) {
    case '\r': case '\n': return event(-28);
    // Terminals send either 127 or 8 for Backspace, so both are accepted.
    case 127: case 8: return event(-14);
    case '\t': return event(-165);
    // The one positive code here: a character, not a negated scan code.
    case ' ': return event(' ');
    default: return {};
  }
}

}  // namespace tavo
