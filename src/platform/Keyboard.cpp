// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/Keyboard.hpp"

namespace tavo {

void ScriptedKeySource::addText(std::string_view text, bool typedAhead) {
  // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233, where a signed
  // char would give a negative code, which means a scan code.
  for (unsigned char c : text) script_.push_back({{static_cast<std::int16_t>(c), false, false}, typedAhead});
}

void ScriptedKeySource::discardWaiting() {
  while (!script_.empty() && script_.front().typedAhead) script_.pop_front();
}

std::optional<KeyEvent> ScriptedKeySource::pollKey() {
  if (script_.empty()) return std::nullopt;
  // Remembered because shiftHeld and ctrlHeld answer from the last key read.
  last_ = script_.front().event;
  script_.pop_front();
  return last_;
}

KeyEvent ScriptedKeySource::waitKey() {
  if (script_.empty()) throw KeyScriptExhausted();
  last_ = script_.front().event;
  script_.pop_front();
  return last_;
}

}  // namespace tavo
