// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/Clock.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace tavo {

double SystemClock::secondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t tt = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  // The broken-down time holds whole seconds only, so the part below a second comes from the same
  // reading of now: 13:00:05.25 gives 46800 + 5 + 0.25 = 46805.25.
  const double fraction =
      static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000) / 1e6;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

void SystemClock::nap(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void ManualClock::advance(double seconds) {
  // Wraps at midnight: 86399.5 advanced by 1 gives 0.5, as on a wall clock.
  now_ = std::fmod(now_ + seconds, secondsPerClockDay);
}

}  // namespace tavo
