// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/DevicePair.hpp"

#include <chrono>
#include <thread>

namespace tavo {

namespace {
constexpr auto idleSleep = std::chrono::milliseconds(5);
}

std::optional<KeyEvent> MergedKeySource::pollKey() {
  for (KeySource* source : {&first_, &second_}) {
    if (auto key = source->pollKey()) {
      last_ = source;
      return key;
    }
  }
  return std::nullopt;
}

KeyEvent MergedKeySource::waitKey() {
  for (;;) {
    if (auto key = pollKey()) return *key;
    // Neither can ever give a key: let the first one say so (a used-up
    // script throws) instead of waiting for ever.
    if (!moreKeysPossible()) return first_.waitKey();
    if (idle_) {
      idle_();
    } else {
      std::this_thread::sleep_for(idleSleep);
    }
  }
}

}  // namespace tavo
