// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// PC key codes of the keys that have names rather than characters: the
// cursor, editing and function keys with Shift, Ctrl and Alt, and Alt with a
// character key. Every presenter's keyboard turns what it hears (a terminal's
// escape sequence, a window system's key report) into these.
//
// Shift alone keeps a cursor key's own scan code and sets the Shift state
// (the PC reports Shift+Right as Right with Shift held); Ctrl and Alt have
// scan codes of their own (Ctrl+Right = 116, Alt+Up = 152).

#include "platform/Keyboard.hpp"

namespace tavo {

enum class NamedKey {
  up, down, left, right, home, end, pageUp, pageDown, insert, del, backTab,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

struct KeyModifiers {
  bool shift = false, alt = false, ctrl = false;
};

// The PC key event of a named key. Nothing (code 0) for a combination the PC
// keyboard does not have.
KeyEvent pcKeyFor(NamedKey key, KeyModifiers modifiers);

// The PC key event of Alt with the key that types character c (letters in
// either case, digits, punctuation and their shifted forms, Enter, Backspace,
// Tab; Alt+Space types a blank as on the PC). Code 0 for a character no PC
// key with Alt gives.
KeyEvent pcAltKeyFor(char32_t c);

}  // namespace tavo
