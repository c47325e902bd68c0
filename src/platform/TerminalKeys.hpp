#pragma once
// PC key codes of the keys a terminal reports by name, with the xterm
// modifier number of the escape sequence (1 none, 2 Shift, 3 Alt, 4 Shift+Alt,
// 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 Ctrl+Shift+Alt).
//
// Shift alone keeps a cursor key's own scan code and sets the Shift state
// (the PC reports Shift+Right as Right with Shift held); Ctrl and Alt have
// scan codes of their own (Ctrl+Right = 116, Alt+Up = 152).

#include "platform/Keyboard.hpp"

namespace tavo {

enum class TerminalKey {
  up, down, left, right, home, end, pageUp, pageDown, insert, del, backTab,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// xterm modifier number 1..8 as Shift / Alt / Ctrl flags.
struct KeyModifiers {
  bool shift = false, alt = false, ctrl = false;
};
KeyModifiers modifiersFromXterm(int modifier);

// The PC key event of a named terminal key. Nothing (code 0) for a
// combination the PC keyboard does not have.
KeyEvent pcKeyFor(TerminalKey key, KeyModifiers modifiers);

}  // namespace tavo
