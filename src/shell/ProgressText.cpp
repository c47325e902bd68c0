// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/ProgressText.hpp"

#include <algorithm>
#include <cstdio>

#include "astro/Calendar.hpp"

namespace tavo {

// Builds the progress line of a batch from numbers the caller supplies. progressBarText averages
// the missions' fractions, draws the bar and percentage from the result, and appends what
// timeLeftText makes of the same fraction. Nothing is kept between calls.
std::string timeLeftText(double elapsedSeconds, double fraction) {
  constexpr double enoughDone = 0.01;
  constexpr double enoughSeconds = 2.0;
  // The negated range also turns away NaN, and keeps a zero fraction out of the division below.
  if (!(fraction > 0.0 && fraction < 1.0)) return {};
  if (fraction <= enoughDone && elapsedSeconds < enoughSeconds) return {};
  // With 0.25 done after 30 s, 30 * 0.75 / 0.25 gives 90 s left.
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

std::string progressBarText(const std::vector<double>& done, double missionDays, double elapsedSeconds) {
  double sum = 0.0;
  std::size_t finished = 0;
  for (double d : done) {
    sum += d;
    if (d >= 1.0) ++finished;
  }
  // Missions weigh the same whatever their span; an empty list counts as complete.
  const double fraction = done.empty() ? 1.0 : sum / static_cast<double>(done.size());
  constexpr int barWidth = 30;
  // Truncation leaves 0.99 at 29 of 30 cells. The clamp keeps the count of dashes from going
  // negative, which the cast would turn into a huge length.
  const int filled = std::clamp(static_cast<int>(fraction * barWidth), 0, barWidth);
  std::string bar = "[";
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(barWidth - filled), '-');
  bar += ']';
  char text[160];
  if (done.size() == 1) {
    std::snprintf(text, sizeof text, " %3d%%  day %.2f of %.2f", static_cast<int>(fraction * 100.0),
                  fraction * missionDays, missionDays);
  } else {
    std::snprintf(text, sizeof text, " %3d%%  %zu of %zu missions done", static_cast<int>(fraction * 100.0),
                  finished, done.size());
  }
  return bar + text + timeLeftText(elapsedSeconds, fraction);
}

}  // namespace tavo
