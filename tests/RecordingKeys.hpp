// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Scripted keys that keep a copy of the screen each time the program waits
// for a key, and can run an action when a given key is handed out.

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/Keyboard.hpp"
#include "platform/TextScreen.hpp"

namespace tavo::testing {

class RecordingKeys : public ScriptedKeySource {
 public:
  const TextScreen* screen = nullptr;
  std::vector<TextScreen> seen;
  std::map<std::size_t, std::function<void()>> onKey;  // by key number, from 0

  KeyEvent waitKey() override {
    if (screen) seen.push_back(*screen);
    if (auto it = onKey.find(handedOut_); it != onKey.end()) it->second();
    ++handedOut_;
    return ScriptedKeySource::waitKey();
  }

 private:
  std::size_t handedOut_ = 0;
};

}  // namespace tavo::testing
