// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/KeyInput.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Checks how waitAnyKey treats keys that were typed ahead and how readKeyCode turns a key event
// into a code and a text. Keys are scripted into a headless console: "ab" is dropped, F2 is
// returned and 'z' stays queued.
TEST(WaitAnyKey, DropsKeysTypedAheadAndReturnsTheNextOne) {
  HeadlessConsole pc;
  pc.keys.addText("ab", true);
  pc.keys.add(keyF2);
  pc.keys.add('z');
  EXPECT_EQ(waitAnyKey(pc.console), keyF2);
  EXPECT_EQ(pc.keys.remaining(), 1u);
}

// A special key gives a negative code and a two-character text, NUL and the character of the
// positive code: -59 goes with ';', which is 59. The explicit length 2 is needed, as a plain
// literal would end at the NUL.
TEST(ReadKeyCode, CodesTextsAndShiftedCursorKeys) {
  struct Case {
    KeyEvent event;
    std::int16_t code;
    std::string text;
  };
  const Case cases[] = {
      {{'a', false, false}, 'a', "a"},
      {{keyEnter, false, false}, 13, "\r"},
      {{keyF1, false, false}, -59, std::string("\0;", 2)},
      {{keyRight, false, false}, -77, std::string("\0M", 2)},
      {{keyRight, true, false}, -116, std::string("\0t", 2)},
      {{keyLeft, true, false}, -115, std::string("\0s", 2)},
      {{keyUp, true, false}, -73, std::string("\0I", 2)},
      {{keyDown, true, false}, -81, std::string("\0Q", 2)},
      {{'6', true, false}, -116, std::string("\0t", 2)},
      {{'4', true, false}, -115, std::string("\0s", 2)},
      {{'8', true, false}, -73, std::string("\0I", 2)},
      {{'2', true, false}, -81, std::string("\0Q", 2)},
      {{'6', false, false}, '6', "6"},
      {{keyCtrlRight, false, true}, -116, std::string("\0t", 2)},
      {{keyHome, true, false}, -71, std::string("\0G", 2)},
  };
  for (const Case& k : cases) {
    HeadlessConsole pc;
    pc.keys.add(k.event);
    std::string text;
    EXPECT_EQ(readKeyCode(pc.console, &text), k.code) << k.event.code;
    EXPECT_EQ(text, k.text) << k.event.code;
  }
}

}  // namespace
}  // namespace tavo
