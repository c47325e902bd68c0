// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The batch progress bar and the estimate of the time left that it ends with.

#include <string>
#include <vector>

namespace tavo {

// "  about 40 s left", "  about 12 min left", "  about 3.4 h left" or
// "  about 9 days left", from the wall time the runs have taken so far (s) and
// the fraction of them done (0..1), assuming the rest goes at the same pace.
// Shown from 1 percent done, or after 2 s for a long run (a run of 1e8 search
// intervals is not 1 percent done for many minutes); empty before, and when
// everything is done.
std::string timeLeftText(double elapsedSeconds, double fraction);

// The bar: "[#####-----]  50%  day 0.12 of 0.25" for one mission (its span
// in days), "... 3 of 8 missions done" for several, then the time left;
// done holds the fraction of each mission's span reached (0..1).
std::string progressBarText(const std::vector<double>& done, double missionDays, double elapsedSeconds);

}  // namespace tavo
