// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/window/WindowKeys.hpp"

#include "platform/Cp437.hpp"
#include "platform/NamedKeys.hpp"

namespace tavo {

namespace {

// Turns SDL keyboard input into PC key events by two routes that share no state. Key-down events
// give the cursor, function and editing keys and Ctrl with a letter; text input gives the
// printable characters. A plain letter yields nothing on the first route and a control character
// nothing on the second, so one press does not arrive twice. Num Lock moves the keypad digits from
// the first route to the second.
std::optional<NamedKey> namedKey(SDL_Keycode key, bool numLock) {
  switch (key) {
    case SDLK_UP: return NamedKey::up;
    case SDLK_DOWN: return NamedKey::down;
    case SDLK_LEFT: return NamedKey::left;
    case SDLK_RIGHT: return NamedKey::right;
    case SDLK_HOME: return NamedKey::home;
    case SDLK_END: return NamedKey::end;
    case SDLK_PAGEUP: return NamedKey::pageUp;
    case SDLK_PAGEDOWN: return NamedKey::pageDown;
    case SDLK_INSERT: return NamedKey::insert;
    case SDLK_DELETE: return NamedKey::del;
    case SDLK_F1: return NamedKey::f1;
    case SDLK_F2: return NamedKey::f2;
    case SDLK_F3: return NamedKey::f3;
    case SDLK_F4: return NamedKey::f4;
    case SDLK_F5: return NamedKey::f5;
    case SDLK_F6: return NamedKey::f6;
    case SDLK_F7: return NamedKey::f7;
    case SDLK_F8: return NamedKey::f8;
    case SDLK_F9: return NamedKey::f9;
    case SDLK_F10: return NamedKey::f10;
    case SDLK_F11: return NamedKey::f11;
    case SDLK_F12: return NamedKey::f12;
    default: break;
  }
  if (numLock) return std::nullopt;  // the keypad types digits (text input)
  switch (key) {
    case SDLK_KP_8: return NamedKey::up;
    case SDLK_KP_2: return NamedKey::down;
    case SDLK_KP_4: return NamedKey::left;
    case SDLK_KP_6: return NamedKey::right;
    case SDLK_KP_7: return NamedKey::home;
    case SDLK_KP_1: return NamedKey::end;
    case SDLK_KP_9: return NamedKey::pageUp;
    case SDLK_KP_3: return NamedKey::pageDown;
    case SDLK_KP_0: return NamedKey::insert;
    case SDLK_KP_PERIOD: return NamedKey::del;
    default: return std::nullopt;
  }
}

// The code points of UTF-8 text; a malformed sequence is left out.
std::vector<char32_t> codePoints(const char* s) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    const unsigned char b = *p;
    const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 bytes to follow. C3 A9
    // starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    char32_t c = more == 0 ? b : b & (0x3F >> more);
    int i = 1;
    // The terminating zero is no continuation byte, so a sequence cut off by the end of the text
    // stops here and nothing past it is read.
    for (; i <= more && (p[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (p[i] & 0x3F);
    if (i <= more) {  // cut short
      // Skips only the bytes accepted so far; the one that broke the sequence is decoded afresh as
      // a possible start.
      p += i;
      continue;
    }
    out.push_back(c);
    p += 1 + more;
  }
  return out;
}

}  // namespace

std::optional<KeyEvent> keyForKeyDown(SDL_Keycode key, Uint16 modifiers) {
  KeyModifiers m;
  m.shift = (modifiers & KMOD_SHIFT) != 0;
  m.ctrl = (modifiers & KMOD_CTRL) != 0;
  m.alt = (modifiers & KMOD_ALT) != 0;
  if (auto named = namedKey(key, (modifiers & KMOD_NUM) != 0)) {
    const KeyEvent e = pcKeyFor(*named, m);
    // A named key for which pcKeyFor gives code 0 ends here as no key, without trying the cases
    // below.
    if (e.code == 0) return std::nullopt;
    return e;
  }
  auto plain = [&](std::int16_t code) { return KeyEvent{code, m.shift, m.ctrl}; };
  switch (key) {
    case SDLK_ESCAPE: return plain(keyEsc);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return plain(keyEnter);
    case SDLK_BACKSPACE: return plain(keyBackspace);
    case SDLK_TAB: return m.shift ? pcKeyFor(NamedKey::backTab, m) : plain(keyTab);
    default: break;
  }
  // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C is 3. With Alt also down no control code is made.
  if (m.ctrl && !m.alt && key >= SDLK_a && key <= SDLK_z)
    return plain(static_cast<std::int16_t>(key - SDLK_a + 1));
  return std::nullopt;
}

std::vector<KeyEvent> keysForText(const char* utf8, Uint16 modifiers) {
  std::vector<KeyEvent> keys;
  const bool shift = (modifiers & KMOD_SHIFT) != 0, ctrl = (modifiers & KMOD_CTRL) != 0;
  for (char32_t c : codePoints(utf8)) {
    if (c < 0x20 || c == 0x7F) continue;  // control characters come as key-down events
    // ASCII keeps its value without a lookup; a character that code page 437 lacks is dropped. The
    // unsigned byte keeps codes from 0x80 up positive in the 16-bit key code: U+00E9 gives 130.
    if (auto code = c < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)) : unicodeToCp437(c))
      keys.push_back({static_cast<std::int16_t>(*code), shift, ctrl});
  }
  return keys;
}

}  // namespace tavo
