#include "platform/ProcessSignals.hpp"

#include <csignal>

namespace tavo {

void ignoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tavo
