// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchSignals.hpp"

#include <csignal>

namespace tavo {

namespace {

// Set by SIGINT, SIGTERM and SIGHUP while a batch runs; the runs stop as on
// Esc. The handler then gives SIGINT and SIGTERM back their default action,
// so that a second one ends the program at once, whatever it is doing. Not
// SIGHUP: a closed terminal sends it twice (the system and the shell).
volatile std::sig_atomic_t batchSignalled = 0;
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t stopSignalHandled[3] = {0, 0, 0};  // by onBatchSignal, in stopSignals' order

extern "C" void onBatchSignal(int) {
  batchSignalled = 1;
  for (int k = 0; k < 3; ++k) {
    if (stopSignalHandled[k] && stopSignals[k] != SIGHUP) std::signal(stopSignals[k], SIG_DFL);
  }
}

}  // namespace

bool batchStopRequested() { return batchSignalled != 0; }

BatchSignals::BatchSignals() {
  batchSignalled = 0;
  for (int k = 0; k < 3; ++k) {
    const int sig = stopSignals[k];
    previous_[k] = std::signal(sig, SIG_IGN);
    stopSignalHandled[k] = previous_[k] != SIG_IGN;
    if (stopSignalHandled[k]) std::signal(sig, onBatchSignal);
  }
  previousPipe_ = std::signal(SIGPIPE, SIG_IGN);
}

BatchSignals::~BatchSignals() {
  std::signal(SIGPIPE, previousPipe_);
  for (int k = 0; k < 3; ++k) {
    stopSignalHandled[k] = 0;
    std::signal(stopSignals[k], previous_[k]);
  }
}

}  // namespace tavo
