// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// PC key codes of what a terminal sends: characters, the escape sequences of
// the cursor, editing, function and keypad keys, and Alt combinations.
//
// Named keys carry the xterm modifier number of their sequence (1 none,
// 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt,
// 8 Ctrl+Shift+Alt); their PC codes are those of platform/NamedKeys.hpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Keyboard.hpp"
#include "platform/NamedKeys.hpp"

namespace tavo {

// xterm modifier number 1..8 as Shift / Alt / Ctrl flags.
KeyModifiers modifiersFromXterm(int modifier);

// The first key of the characters a terminal sent.
struct DecodedInput {
  enum class Kind {
    key,       // `event` is a key, `length` characters long
    ignored,   // `length` characters make one key the PC keyboard does not have
    needMore,  // the characters so far begin a sequence: wait for the rest
  };
  Kind kind = Kind::ignored;
  std::size_t length = 0;
  KeyEvent event;
};

// Turns terminal input into PC key events.
//
// Sequences are read as the xterm, VT220, rxvt, Linux console, tmux and
// screen families send them, cursor and keypad keys in normal and in
// application mode (ESC [ A and ESC O A; the keypad digits, Enter and
// operators as ESC O p .. ESC O y, ESC O M, ...), modifiers as xterm's
// parameters (ESC [ 1 ; 5 C), rxvt's finals (ESC [ 5 ^) and the
// "modifyOtherKeys" and CSI u forms. ESC followed by a character is Alt with
// that character; ESC ESC followed by a sequence is Alt with that key. Esc
// itself is an ESC that nothing follows within the escape delay.
//
// A complete escape sequence that names no PC key is one ignored key, never
// Esc followed by characters.
class TerminalKeyDecoder {
 public:
  // A sequence this terminal sends (from its terminal description), tried
  // before the built-in rules. An event with code 0 makes it an ignored key.
  // Only sequences that begin with ESC and go on are taken.
  void define(std::string_view sequence, KeyEvent event);

  // The first key of `input`. With inputComplete = false a prefix of a
  // sequence asks for more (needMore); with inputComplete = true (nothing
  // followed within the escape delay) the characters there are decide: a lone
  // ESC is Esc, ESC [ and ESC O are Alt+[ and Alt+O, and a sequence cut short
  // is one ignored key. Never needMore for inputComplete = true, and the
  // length is at least 1 for any input that is not empty.
  DecodedInput decode(std::u32string_view input, bool inputComplete) const;

 private:
  std::vector<std::pair<std::u32string, KeyEvent>> defined_;
};

}  // namespace tavo
