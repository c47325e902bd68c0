// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/NamedKeys.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Runs pcKeyFor over a table of keys and modifiers and compares the whole event: code, Shift flag,
// Ctrl flag. Ctrl gives the arrow and page keys a code of their own and also sets its flag, while
// Alt has no flag in the event and shows only in the code.
TEST(NamedKeys, PcScanCodesWithShiftCtrlAndAlt) {
  // Members left out of a designated initialiser keep their defaults, and those named must follow
  // the order of their declaration.
  constexpr KeyModifiers shift{.shift = true}, alt{.alt = true}, ctrl{.ctrl = true};
  constexpr KeyModifiers ctrlShift{.shift = true, .ctrl = true};
  const struct {
    NamedKey key;
    KeyModifiers modifiers;
    KeyEvent expected;
  } cases[] = {
      {NamedKey::up, {}, {keyUp}},
      {NamedKey::down, {}, {keyDown}},
      {NamedKey::left, {}, {keyLeft}},
      {NamedKey::right, {}, {keyRight}},
      {NamedKey::home, {}, {keyHome}},
      {NamedKey::end, {}, {keyEnd}},
      {NamedKey::pageUp, {}, {keyPgUp}},
      {NamedKey::pageDown, {}, {keyPgDn}},
      {NamedKey::del, {}, {keyDel}},
      {NamedKey::right, shift, {keyRight, true, false}},  // Shift keeps the scan code
      {NamedKey::up, shift, {keyUp, true, false}},
      {NamedKey::left, ctrl, {keyCtrlLeft, false, true}},
      {NamedKey::right, ctrl, {keyCtrlRight, false, true}},
      {NamedKey::up, ctrl, {keyCtrlUp, false, true}},
      {NamedKey::down, ctrl, {keyCtrlDown, false, true}},
      {NamedKey::pageUp, ctrl, {keyCtrlPgUp, false, true}},
      {NamedKey::pageDown, ctrl, {keyCtrlPgDn, false, true}},
      {NamedKey::right, ctrlShift, {keyCtrlRight, true, true}},
      {NamedKey::up, alt, {-152}},
      {NamedKey::backTab, {}, {keyShiftTab, true, false}},
      {NamedKey::f1, {}, {keyF1}},
      {NamedKey::f3, {}, {keyF3}},
      {NamedKey::f10, {}, {keyF10}},
      {NamedKey::f11, {}, {keyF11}},
      {NamedKey::f12, {}, {keyF12}},
      {NamedKey::f1, shift, {-84, true, false}},
      {NamedKey::f1, ctrl, {-94, false, true}},
      {NamedKey::f2, alt, {-105}},
  };
  // With Ctrl and Shift together Ctrl picks the code and both flags are set, as for right. Shift
  // alone keeps an arrow's code but changes that of F1, and backTab reports Shift even without a
  // modifier passed in.
  for (const auto& k : cases)
    EXPECT_EQ(pcKeyFor(k.key, k.modifiers), k.expected)
        << static_cast<int>(k.key) << " shift " << k.modifiers.shift << " alt " << k.modifiers.alt << " ctrl "
        << k.modifiers.ctrl;
}

}  // namespace
}  // namespace tavo
