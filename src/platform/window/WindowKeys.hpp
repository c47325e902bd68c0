// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// PC key events of the window's keyboard events.
//
// Keys that produce no character (cursor and editing keys, F1..F12, also the
// keypad's with Num Lock off) and Esc, Enter, Tab, Backspace and Ctrl+letter
// come from key-down events; the characters of every other key come from
// text-input events, in the keyboard layout of the desktop, converted to
// code page 437. Shift, Ctrl and Alt give the PC's scan codes (Ctrl+Right =
// -116, Shift+F1 = -84) and the Shift and Ctrl state of each event.

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/Keyboard.hpp"

namespace tavo {

// The key of a key-down event; nothing for a key whose character comes as
// text input (or that the PC keyboard does not have).
std::optional<KeyEvent> keyForKeyDown(SDL_Keycode key, Uint16 modifiers);

// The keys of a text-input event (UTF-8); characters code page 437 does not
// have are left out.
std::vector<KeyEvent> keysForText(const char* utf8, Uint16 modifiers);

}  // namespace tavo
