// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TerminalKeys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tavo {
namespace {

TEST(TerminalKeys, XtermModifierNumbers) {
  const struct {
    int modifier;
    bool shift, alt, ctrl;
  } cases[] = {{1, false, false, false}, {2, true, false, false}, {3, false, true, false},
               {5, false, false, true},  {6, true, false, true},  {8, true, true, true},
               {0, false, false, false}, {9, false, false, false}};
  for (const auto& k : cases) {
    const KeyModifiers m = modifiersFromXterm(k.modifier);
    EXPECT_EQ(m.shift, k.shift) << k.modifier;
    EXPECT_EQ(m.alt, k.alt) << k.modifier;
    EXPECT_EQ(m.ctrl, k.ctrl) << k.modifier;
  }
}

std::u32string wide(std::string_view bytes) {
  std::u32string s;
  for (unsigned char c : bytes) s.push_back(c);
  return s;
}

std::string shown(std::string_view bytes) {
  std::string t;
  for (unsigned char c : bytes) t += c == 0x1B ? std::string("ESC") : c < 32 ? "^" + std::string(1, char(c + 64)) : std::string(1, char(c));
  return t;
}

constexpr KeyEvent ignored{0};

// Every sequence is decoded whole, as the input arrives in one piece: one
// key (or one ignored key) that takes all of its characters.
TEST(TerminalKeyDecoder, SequencesOfCursorKeypadFunctionAndAltKeys) {
  const struct {
    const char* sequence;
    KeyEvent expected;
  } cases[] = {
      // Cursor keys in normal and application mode, Home/End of each family.
      {"\x1b[A", {keyUp}}, {"\x1bOA", {keyUp}}, {"\x1b[B", {keyDown}}, {"\x1bOD", {keyLeft}},
      {"\x1b[C", {keyRight}}, {"\x1b[H", {keyHome}}, {"\x1bOF", {keyEnd}}, {"\x1b[1~", {keyHome}},
      {"\x1b[4~", {keyEnd}}, {"\x1b[7~", {keyHome}}, {"\x1b[8~", {keyEnd}}, {"\x1b[5~", {keyPgUp}},
      {"\x1b[6~", {keyPgDn}}, {"\x1b[2~", {keyIns}}, {"\x1b[3~", {keyDel}}, {"\x1b[Z", {keyShiftTab, true, false}},
      // xterm modifiers, old xterm's SS3 form, rxvt's finals and arrows.
      {"\x1b[1;5C", {keyCtrlRight, false, true}}, {"\x1b[1;2A", {keyUp, true, false}},
      {"\x1b[1;3A", {-152}}, {"\x1b[5;5~", {keyCtrlPgUp, false, true}}, {"\x1bO5D", {keyCtrlLeft, false, true}},
      {"\x1b[5^", {keyCtrlPgUp, false, true}}, {"\x1b[2$", {keyIns, true, false}}, {"\x1b[a", {keyUp, true, false}},
      {"\x1bOc", {keyCtrlRight, false, true}}, {"\x1b\x1b[A", {-152}},
      // The keypad in application mode: digits, point, Enter, operators.
      {"\x1bOp", {'0'}}, {"\x1bOr", {'2'}}, {"\x1bOt", {'4'}}, {"\x1bOv", {'6'}}, {"\x1bOx", {'8'}},
      {"\x1bOy", {'9'}}, {"\x1bOn", {'.'}}, {"\x1bOM", {keyEnter}}, {"\x1bOk", {'+'}}, {"\x1bOm", {'-'}},
      {"\x1bOj", {'*'}}, {"\x1bOo", {'/'}}, {"\x1bOE", ignored}, {"\x1b[E", ignored}, {"\x1b[G", ignored},
      // Function keys of xterm, VT220/rxvt and the Linux console.
      {"\x1bOP", {keyF1}}, {"\x1bOS", {keyF4}}, {"\x1b[11~", {keyF1}}, {"\x1b[15~", {keyF5}},
      {"\x1b[17~", {keyF6}}, {"\x1b[21~", {keyF10}}, {"\x1b[23~", {keyF11}}, {"\x1b[24~", {keyF12}},
      {"\x1b[[A", {keyF1}}, {"\x1b[[E", {keyF5}}, {"\x1b[1;2P", {-84, true, false}},
      {"\x1b[15;5~", {-98, false, true}}, {"\x1b[1;3Q", {-105}}, {"\x1b[24;3~", {-140}},
      // Alt with a character: the PC's Alt scan codes, either letter case.
      {"\x1bx", {-45}}, {"\x1bX", {-45}}, {"\x1bq", {-16}}, {"\x1bm", {-50}}, {"\x1b" "1", {-120}},
      {"\x1b" "0", {-129}}, {"\x1b=", {-131}}, {"\x1b!", {-120}}, {"\x1b]", {-27}}, {"\x1b/", {-53}},
      {"\x1b\r", {-28}}, {"\x1b\x7f", {-14}}, {"\x1b\t", {-165}}, {"\x1b ", {' '}},
      // The same as xterm's "modifyOtherKeys" and CSI u report them.
      {"\x1b[27;3;120~", {-45}}, {"\x1b[120;3u", {-45}}, {"\x1b[108;5u", {keyCtrlL, false, true}},
      {"\x1b[27u", {keyEsc}},
      // Sequences that name no PC key: one ignored key each.
      {"\x1b[1;5Y", ignored}, {"\x1b[99~", ignored}, {"\x1b[?1;2c", ignored}, {"\x1b[<0;3;4M", ignored},
      {"\x1b[200~", ignored}, {"\x1bOz", ignored}, {"\x1b[2 q", ignored}, {"\x1b\xc3", ignored},
      {"\x1b[1;9A", ignored},
  };
  for (const auto& k : cases) {
    const std::u32string in = wide(k.sequence);
    const DecodedInput d = TerminalKeyDecoder().decode(in, true);
    const auto expectedKind = k.expected.code == 0 ? DecodedInput::Kind::ignored : DecodedInput::Kind::key;
    EXPECT_EQ(d.kind, expectedKind) << shown(k.sequence);
    EXPECT_EQ(d.length, in.size()) << shown(k.sequence);
    EXPECT_EQ(d.event, k.expected) << shown(k.sequence) << " gave " << d.event.code;
    // Arriving one character at a time, every prefix asks for the rest; cut
    // there by the escape delay, it is decided and takes something (the
    // reader would otherwise wait or loop for ever).
    for (std::size_t n = 1; n < in.size() && in[0] == 0x1B; ++n) {
      const std::u32string_view prefix = std::u32string_view(in).substr(0, n);
      EXPECT_EQ(TerminalKeyDecoder().decode(prefix, false).kind, DecodedInput::Kind::needMore)
          << shown(k.sequence) << " cut to " << n;
      const DecodedInput cut = TerminalKeyDecoder().decode(prefix, true);
      EXPECT_NE(cut.kind, DecodedInput::Kind::needMore) << shown(k.sequence) << " cut to " << n;
      EXPECT_GE(cut.length, 1u) << shown(k.sequence) << " cut to " << n;
      EXPECT_LE(cut.length, n) << shown(k.sequence) << " cut to " << n;
    }
  }
}

// What the escape delay decides, characters typed on their own, and input
// that holds more than one key.
TEST(TerminalKeyDecoder, TheFirstKeyOfInputEndingAtTheEscapeDelay) {
  using Kind = DecodedInput::Kind;
  const struct {
    std::u32string input;
    bool complete;
    Kind kind;
    std::size_t length;
    KeyEvent event;
  } cases[] = {
      {U"\x1b", true, Kind::key, 1, {keyEsc}},
      {U"\x1b", false, Kind::needMore, 0, {}},
      {U"\x1b\x1b", true, Kind::key, 1, {keyEsc}},  // Esc pressed twice
      {U"\x1b\x1bx", false, Kind::key, 1, {keyEsc}},  // Esc, then Alt+X
      {U"\x1b[", true, Kind::key, 2, {-26}},         // Alt+[
      {U"\x1bO", true, Kind::key, 2, {-24}},         // Alt+O
      {U"\x1b[1;", true, Kind::ignored, 4, {}},     // a sequence cut short
      {U"\x1bO5", true, Kind::ignored, 3, {}},
      {U"\x1b[1\r", false, Kind::ignored, 3, {}},  // cut by a key of its own
      {U"\x1bOrabc", false, Kind::key, 3, {'2'}},
      {U"\x1bxy", false, Kind::key, 2, {-45}},
      {U"a\x1b", false, Kind::key, 1, {'a'}},
      {U"\x7f", false, Kind::key, 1, {keyBackspace}},
      {U"\n", false, Kind::key, 1, {keyEnter}},
      {U"\r", false, Kind::key, 1, {keyEnter}},
      {U"\t", false, Kind::key, 1, {keyTab}},
      {U"\u00e9", false, Kind::key, 1, {130}},       // CP437 e acute
      {U"\u2500", false, Kind::key, 1, {196}},       // a line-drawing character
      {U"\u4e00", false, Kind::ignored, 1, {}},      // nothing in CP437
      {std::u32string(1, U'\0'), false, Kind::ignored, 1, {}},
      {U"\x1b[" + std::u32string(40, U'1'), false, Kind::ignored, 42, {}},  // no end in sight
  };
  for (const auto& k : cases) {
    const DecodedInput d = TerminalKeyDecoder().decode(k.input, k.complete);
    const std::string name(k.input.begin(), k.input.end());
    EXPECT_EQ(d.kind, k.kind) << shown(name);
    EXPECT_EQ(d.length, k.length) << shown(name);
    EXPECT_EQ(d.event, k.event) << shown(name) << " gave " << d.event.code;
  }
}

// The sequences of the terminal's own description win over the built-in
// reading, and a longer one of them is waited for.
TEST(TerminalKeyDecoder, TerminalDescriptionSequences) {
  TerminalKeyDecoder decoder;
  decoder.define("\x1b[M", {keyF1});  // F1 of a terminal that sends ESC [ M
  decoder.define("\x1b[25~", {-84, true, false});
  decoder.define("\x1b[25~x", {keyF3});
  decoder.define("a", {keyF2});  // not a sequence: not taken
  EXPECT_EQ(decoder.decode(U"\x1b[M", true).event, KeyEvent{keyF1});
  EXPECT_EQ(decoder.decode(U"\x1b[25~", false).kind, DecodedInput::Kind::needMore);
  const DecodedInput shorter = decoder.decode(U"\x1b[25~", true);
  EXPECT_EQ(shorter.event, (KeyEvent{-84, true, false}));
  EXPECT_EQ(shorter.length, 5u);
  EXPECT_EQ(decoder.decode(U"\x1b[25~x", false).event, KeyEvent{keyF3});
  EXPECT_EQ(decoder.decode(U"a", false).event, KeyEvent{'a'});
}

}  // namespace
}  // namespace tavo
