/*
 * Turns stop signals into a flag that running code polls. The flag and the saved actions belong to
 * the whole process, so objects must not overlap.
 */
#include "shell/StopSignals.hpp"

#include <csignal>

namespace tavo {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];

extern "C" void onStopSignal(int) { stopRequested = 1; }

}  // namespace

StopSignals::StopSignals() {
  stopRequested = 0;
  for (int k = 0; k < 3; ++k) {
    struct sigaction action {};
    sigaction(stopSignals[k], nullptr, &previousActions[k]);
    // The action is saved before this test, so the destructor can restore all three signals alike.
    if (previousActions[k].sa_handler == SIG_IGN) continue;
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(stopSignals[k], &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  for (int k = 0; k < 3; ++k) sigaction(stopSignals[k], &previousActions[k], nullptr);
}

bool StopSignals::requested() { return stopRequested != 0; }

}  // namespace tavo
