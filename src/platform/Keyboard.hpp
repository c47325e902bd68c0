// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The PC keyboard: key events with the program's 16-bit key code.
//
// A key code is the character code 1..255 for a key that produces a
// character, and the negated PC scan code for a key that produces none
// (function and cursor keys). Each event also carries the state of the Shift
// and Ctrl keys at the time it was typed.

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace tavo {

// Key codes the program reacts to (character codes and negated scan codes).
constexpr std::int16_t keyBackspace = 8;
constexpr std::int16_t keyTab = 9;
constexpr std::int16_t keyCtrlL = 12;
constexpr std::int16_t keyEnter = 13;
constexpr std::int16_t keyEsc = 27;
constexpr std::int16_t keyShiftTab = -15;
constexpr std::int16_t keyF1 = -59;
constexpr std::int16_t keyF2 = -60;
constexpr std::int16_t keyF3 = -61;
constexpr std::int16_t keyF4 = -62;
constexpr std::int16_t keyF5 = -63;
constexpr std::int16_t keyF6 = -64;
constexpr std::int16_t keyF7 = -65;
constexpr std::int16_t keyF8 = -66;
constexpr std::int16_t keyF9 = -67;
constexpr std::int16_t keyF10 = -68;
constexpr std::int16_t keyHome = -71;
constexpr std::int16_t keyUp = -72;
constexpr std::int16_t keyPgUp = -73;
constexpr std::int16_t keyLeft = -75;
constexpr std::int16_t keyRight = -77;
constexpr std::int16_t keyEnd = -79;
constexpr std::int16_t keyDown = -80;
constexpr std::int16_t keyPgDn = -81;
constexpr std::int16_t keyIns = -82;
constexpr std::int16_t keyDel = -83;
constexpr std::int16_t keyCtrlLeft = -115;
constexpr std::int16_t keyCtrlRight = -116;
constexpr std::int16_t keyCtrlEnd = -117;
constexpr std::int16_t keyCtrlPgDn = -118;
constexpr std::int16_t keyCtrlHome = -119;
constexpr std::int16_t keyCtrlPgUp = -132;
constexpr std::int16_t keyF11 = -133;
constexpr std::int16_t keyF12 = -134;
constexpr std::int16_t keyCtrlUp = -141;
constexpr std::int16_t keyCtrlDown = -145;

struct KeyEvent {
  std::int16_t code = 0;
  bool shift = false;
  bool ctrl = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The keyboard as the program sees it. Reading removes the key from the
// keyboard buffer. shiftHeld/ctrlHeld give the modifier state of the key read
// last (a terminal cannot report modifiers between keys).
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Non-waiting poll: the next waiting key, or nothing.
  virtual std::optional<KeyEvent> pollKey() = 0;
  // Waits for the next key.
  virtual KeyEvent waitKey() = 0;
  virtual bool shiftHeld() const = 0;
  virtual bool ctrlHeld() const = 0;
  // Drops the keys typed ahead and still waiting in the keyboard buffer.
  virtual void discardWaiting() = 0;
  // False when no key can ever come (a used-up script): timed waits may then
  // let their time pass at once instead of polling through it.
  virtual bool moreKeysPossible() const { return true; }
};

// Thrown by a scripted key source asked to wait when its script is used up,
// so that a test whose program waits for more keys than scripted fails at
// once instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("scripted keys used up while the program waits for a key") {}
};

// Keys from a script (tests, batch runs). Polling an empty script gives
// nothing; waiting on it throws KeyScriptExhausted. A scripted key stands for
// a key typed at the moment the program reads the keyboard, so discarding
// waiting keys drops only the keys added with typedAhead = true.
class ScriptedKeySource : public KeySource {
 public:
  ScriptedKeySource() = default;
  // Every byte of text becomes one character key (e.g. "12\r").
  explicit ScriptedKeySource(std::string_view text) { addText(text); }

  void add(KeyEvent e, bool typedAhead = false) { script_.push_back({e, typedAhead}); }
  void add(std::int16_t code, bool shift = false, bool ctrl = false) { script_.push_back({{code, shift, ctrl}, false}); }
  void addText(std::string_view text, bool typedAhead = false);

  std::optional<KeyEvent> pollKey() override;
  KeyEvent waitKey() override;
  bool shiftHeld() const override { return last_.shift; }
  bool ctrlHeld() const override { return last_.ctrl; }
  void discardWaiting() override;
  bool moreKeysPossible() const override { return !script_.empty(); }

  std::size_t remaining() const { return script_.size(); }

 private:
  struct ScriptedKey {
    KeyEvent event;
    bool typedAhead;
  };
  std::deque<ScriptedKey> script_;
  KeyEvent last_;
};

}  // namespace tavo
