/*
 * Turns terminal keys into PC key events in two steps: modifiersFromXterm() decodes the modifier
 * number, then pcKeyFor() picks the key code and the Shift and Ctrl marks. The second test runs
 * both steps together.
 */
#include "platform/TerminalKeys.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(TerminalKeys, XtermModifierNumbers) {
  // The number is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so 6 = 1 + 1 + 4 is Shift with Ctrl.
  // Numbers outside this range, here 0 and 9, count as no modifier.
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

TEST(TerminalKeys, PcScanCodes) {
  // Ctrl and Alt change the code itself, while Shift changes it for F1 but not for the arrows. Alt
  // shows only in the code: Alt+Up is -152 with neither mark set. Ctrl wins over Shift for the
  // code, yet both marks stay.
  const struct {
    TerminalKey key;
    int modifier;
    KeyEvent expected;
  } cases[] = {
      {TerminalKey::up, 1, {keyUp}},
      {TerminalKey::down, 1, {keyDown}},
      {TerminalKey::left, 1, {keyLeft}},
      {TerminalKey::right, 1, {keyRight}},
      {TerminalKey::home, 1, {keyHome}},
      {TerminalKey::end, 1, {keyEnd}},
      {TerminalKey::pageUp, 1, {keyPgUp}},
      {TerminalKey::pageDown, 1, {keyPgDn}},
      {TerminalKey::del, 1, {keyDel}},
      {TerminalKey::right, 2, {keyRight, true, false}},  // Shift keeps the scan code
      {TerminalKey::up, 2, {keyUp, true, false}},
      {TerminalKey::left, 5, {keyCtrlLeft, false, true}},
      {TerminalKey::right, 5, {keyCtrlRight, false, true}},
      {TerminalKey::up, 5, {keyCtrlUp, false, true}},
      {TerminalKey::down, 5, {keyCtrlDown, false, true}},
      {TerminalKey::pageUp, 5, {keyCtrlPgUp, false, true}},
      {TerminalKey::pageDown, 5, {keyCtrlPgDn, false, true}},
      {TerminalKey::right, 6, {keyCtrlRight, true, true}},
      {TerminalKey::up, 3, {-152}},
      {TerminalKey::backTab, 1, {keyShiftTab, true, false}},
      {TerminalKey::f1, 1, {keyF1}},
      {TerminalKey::f3, 1, {keyF3}},
      {TerminalKey::f10, 1, {keyF10}},
      {TerminalKey::f11, 1, {keyF11}},
      {TerminalKey::f12, 1, {keyF12}},
      {TerminalKey::f1, 2, {-84, true, false}},
      {TerminalKey::f1, 5, {-94, false, true}},
      {TerminalKey::f2, 3, {-105}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(pcKeyFor(k.key, modifiersFromXterm(k.modifier)), k.expected)
        << static_cast<int>(k.key) << " modifier " << k.modifier;
}

}  // namespace
}  // namespace tavo
