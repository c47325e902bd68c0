// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/KeyInput.hpp"

namespace tavo {

// Waits for keys and converts their codes, relying on the sign to tell character keys from keys
// without a character.
std::int16_t waitAnyKey(Console& console) {
  console.keys.discardWaiting();
  return waitKey(console).code;
}

std::string keyTextOf(std::int16_t code) {
  if (code >= 0) return std::string(1, static_cast<char>(code));
  // The code is negated to get the second character: -73 becomes a zero byte followed by character
  // 73.
  std::string t(1, '\0');
  t += static_cast<char>(-code);
  return t;
}

std::int16_t readKeyCode(Console& console, std::string* keyText) {
  const KeyEvent e = waitKey(console);
  std::int16_t code = e.code;
  // Shift counts if the event recorded it or it is down now.
  if (e.shift || console.keys.shiftHeld()) {
    switch (code) {
      case keyRight: case '6': code = keyCtrlRight; break;
      case keyLeft: case '4': code = keyCtrlLeft; break;
      case keyUp: case '8': code = keyPgUp; break;
      case keyDown: case '2': code = keyPgDn; break;
      default: break;
    }
  }
  if (keyText) *keyText = keyTextOf(code);
  return code;
}

}  // namespace tavo
