// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading keys as the program's 16-bit key codes (see platform/Keyboard.hpp).

#include <cstdint>
#include <string>

#include "platform/Console.hpp"

namespace tavo {

// Discards every key already waiting, then waits for one key; its key code.
std::int16_t waitAnyKey(Console& console);

// Waits for a key; returns its key code and, when keyText is given, the key
// as text of 1 character (a character key) or 2 characters (code 0, then the
// scan code). With a Shift key held, Right/Left/Up/Down and the digits
// 6/4/8/2 give -116, -115, -73, -81 ("fast cursor" movement).
std::int16_t readKeyCode(Console& console, std::string* keyText = nullptr);

// The 1- or 2-character key text of a key code.
std::string keyTextOf(std::int16_t code);

}  // namespace tavo
