/*
 * Turns a named terminal key and its modifiers into a PC key event whose code is the negated scan
 * code. modifiersFromXterm decodes the xterm number into flags, by which pcKeyFor picks a scan
 * code from a table for cursor keys or by arithmetic for function keys. When several modifiers are
 * held, Alt wins over Ctrl, and Ctrl over Shift.
 */
#include "platform/TerminalKeys.hpp"

namespace tavo {

namespace {

struct ScanCodes {
  int plain, ctrl, alt;
};

// PC scan codes (plain, with Ctrl, with Alt) of the cursor and editing keys.
ScanCodes cursorScanCodes(TerminalKey key) {
  switch (key) {
    case TerminalKey::up: return {72, 141, 152};
    case TerminalKey::down: return {80, 145, 160};
    case TerminalKey::left: return {75, 115, 155};
    case TerminalKey::right: return {77, 116, 157};
    case TerminalKey::home: return {71, 119, 151};
    case TerminalKey::end: return {79, 117, 159};
    case TerminalKey::pageUp: return {73, 132, 153};
    case TerminalKey::pageDown: return {81, 118, 161};
    case TerminalKey::insert: return {82, 146, 162};
    case TerminalKey::del: return {83, 147, 163};
    default: return {0, 0, 0};
  }
}

}  // namespace

KeyModifiers modifiersFromXterm(int modifier) {
  KeyModifiers m;
  if (modifier < 2 || modifier > 8) return m;
  // Less one, the number is a set of bits: 6 gives 5, binary 101, which is Shift and Ctrl.
  const int bits = modifier - 1;
  m.shift = (bits & 1) != 0;
  m.alt = (bits & 2) != 0;
  m.ctrl = (bits & 4) != 0;
  return m;
}

KeyEvent pcKeyFor(TerminalKey key, KeyModifiers m) {
  KeyEvent e;
  e.shift = m.shift;
  e.ctrl = m.ctrl;
  if (key == TerminalKey::backTab) {
    e.code = -15;
    e.shift = true;
    return e;
  }
  // Relies on f1 to f12 being consecutive and last in the enum. Shift+F3 has n = 2, so scan is 84
  // + 2 and the code -86.
  if (key >= TerminalKey::f1) {
    const int n = static_cast<int>(key) - static_cast<int>(TerminalKey::f1);  // 0..11
    int scan = 0;
    if (n < 10) {
      scan = m.alt ? 104 + n : m.ctrl ? 94 + n : m.shift ? 84 + n : 59 + n;
    } else {
      const int k = n - 10;
      scan = m.alt ? 139 + k : m.ctrl ? 137 + k : m.shift ? 135 + k : 133 + k;
    }
    e.code = static_cast<std::int16_t>(-scan);
    return e;
  }
  const ScanCodes s = cursorScanCodes(key);
  const int scan = m.alt ? s.alt : m.ctrl ? s.ctrl : s.plain;
  e.code = static_cast<std::int16_t>(-scan);
  return e;
}

}  // namespace tavo
