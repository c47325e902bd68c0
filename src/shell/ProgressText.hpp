#pragma once
// The estimate of the time left that the batch progress bar ends with.

#include <string>

namespace tavo {

// "  about 40 s left", "  about 12 min left", "  about 3.4 h left" or
// "  about 9 days left", from the wall time the runs have taken so far (s) and
// the fraction of them done (0..1), assuming the rest goes at the same pace.
// Shown from 1 percent done, or after 2 s for a long run (a run of 1e8 search
// intervals is not 1 percent done for many minutes); empty before, and when
// everything is done.
std::string timeLeftText(double elapsedSeconds, double fraction);

}  // namespace tavo
