// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The times at which a run's print or search intervals end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dynamics/Integrator.hpp"

namespace tavo {

// End of interval k (k >= 1) of a run cut into steps of `step` s from `start`:
// start + k step, computed from the index so that the rounding of each step
// does not add up over the intervals (summed, the 100 000th interval of
// 5.256 min ended a few microseconds short of a one-year run's end, which then
// had two rows stamped with its final time). A time closer to finalTime than
// that rounding, or than the integrator can tell from arriving
// (endTimeTolerance), is finalTime itself. Where the steps and times are exact
// in binary (whole seconds, say) the result is the sum, bit for bit.
inline double intervalEndTime(double start, double step, std::int64_t k, double finalTime) {
  const double span = static_cast<double>(k) * step;
  const double t = start + span;
  // The step, its product with k and the sum each round once, and so does
  // finalTime: a few units in the last place of the larger time.
  const double rounding =
      8.0 * std::numeric_limits<double>::epsilon() * (std::fabs(start) + std::fabs(span));
  return std::fabs(t - finalTime) <= std::max(rounding, endTimeTolerance) ? finalTime : t;
}

}  // namespace tavo
