/*
 * Extrapolates the elapsed time linearly and words the remainder in a fitting unit.
 */
#include "shell/ProgressText.hpp"

#include <cstdio>

#include "astro/Calendar.hpp"

namespace tavo {

std::string timeLeftText(double elapsedSeconds, double fraction) {
  constexpr double enoughDone = 0.01;
  constexpr double enoughSeconds = 2.0;
  // Written as a negated test so that a NaN fraction also gives no text.
  if (!(fraction > 0.0 && fraction < 1.0)) return {};
  if (fraction <= enoughDone && elapsedSeconds < enoughSeconds) return {};
  // 30 s at fraction 0.25 leave 30 * 0.75 / 0.25 = 90 s.
  const double left = elapsedSeconds * (1.0 - fraction) / fraction;
  char text[64];
  if (left < 120.0) {
    std::snprintf(text, sizeof text, "  about %.0f s left", left);
  } else if (left < 120.0 * 60.0) {
    std::snprintf(text, sizeof text, "  about %.0f min left", left / 60.0);
  } else if (left < 48.0 * 3600.0) {
    std::snprintf(text, sizeof text, "  about %.1f h left", left / 3600.0);
  } else {
    std::snprintf(text, sizeof text, "  about %.0f days left", left / secondsPerDay);
  }
  return text;
}

}  // namespace tavo
