// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/OemInterpolation.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavo {

// Evaluates an orbit between tabulated states with Lagrange or Hermite polynomials, and measures
// which Lagrange degree suits a table. interpolateStates turns method and degree into a number of
// states, places the window around t and passes a pointer to its first state to one of the two
// evaluators. chooseInterpolation places its own centred windows and calls lagrangeAt directly.
// Nothing is kept between calls. The times must strictly increase, since both evaluators divide by
// their differences.
std::size_t interpolationWindowStart(const std::vector<TimedState>& states, double t, std::size_t count) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(states.size());
  const std::ptrdiff_t c = static_cast<std::ptrdiff_t>(count);
  if (n <= c) return 0;
  // The interval [i, i + 1] that holds t.
  const auto after = std::upper_bound(states.begin(), states.end(), t,
                                      [](double time, const TimedState& s) { return time < s.t; });
  // upper_bound finds the first state later than t, so a t equal to a state's time takes the
  // interval that begins there. The clamp keeps i + 1 a valid index when t lies before the first
  // state or at or after the last.
  std::ptrdiff_t i = std::clamp<std::ptrdiff_t>((after - states.begin()) - 1, 0, n - 2);
  // With c = 4 and i = 5 the window is states 4 to 7, two on each side of t.
  std::ptrdiff_t start = i + 1 - c / 2;
  if (c % 2 == 1) {
    // With c = 3 and i = 5 the window is states 4 to 6 or 5 to 7; a tie goes to the left.
    const bool nearerLeft = t - states[static_cast<std::size_t>(i)].t <= states[static_cast<std::size_t>(i) + 1].t - t;
    start = nearerLeft ? i - (c - 1) / 2 : i + 1 - (c - 1) / 2;
  }
  // With n = 10 and c = 4, i = 0 gives start -1, moved to 0, and i = 8 gives 7, moved to 6.
  return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(start, 0, n - c));
}

std::size_t interpolationStatesFor(InterpolationMethod method, int degree) {
  const std::size_t n = static_cast<std::size_t>(std::max(degree, 1));
  // Degree 7 takes 9 / 2 = 4 states with Hermite, degree 8 takes 5.
  return method == InterpolationMethod::lagrange ? n + 1 : (n + 2) / 2;
}

StateVector lagrangeAt(const TimedState* window, std::size_t count, double t) {
  // Times from the first state of the window: the differences keep their digits.
  const double origin = window[0].t;
  const double x = t - origin;
  StateVector result{};
  for (std::size_t j = 0; j < count; ++j) {
    const double tj = window[j].t - origin;
    double weight = 1.0;
    for (std::size_t k = 0; k < count; ++k) {
      // At a state's own time its weight is exactly 1 and the others have a zero factor, so that
      // state comes back unchanged.
      if (k != j) weight *= (x - (window[k].t - origin)) / (tj - (window[k].t - origin));
    }
    for (int i = 0; i < 6; ++i) result[i] += weight * window[j].x[i];
  }
  return result;
}

StateVector hermiteAt(const TimedState* window, std::size_t count, double t) {
  // Newton's divided differences on the doubled nodes z (each state's time
  // twice, the velocity standing for the first difference there), for each
  // position component; the velocity is the derivative of that polynomial.
  const std::size_t m = 2 * count;
  const double origin = window[0].t;
  std::vector<double> z(m), q(m);
  for (std::size_t k = 0; k < m; ++k) z[k] = window[k / 2].t - origin;
  const double x = t - origin;
  StateVector result{};
  for (int axis = 0; axis < 3; ++axis) {
    for (std::size_t k = 0; k < m; ++k) q[k] = window[k / 2].x[axis];
    // q[k] becomes f[z_0 .. z_k], column by column from the bottom up.
    for (std::size_t order = 1; order < m; ++order) {
      // Runs downward because q[k - 1] must still hold the difference of the order before.
      for (std::size_t k = m - 1; k >= order; --k) {
        const double span = z[k] - z[k - order];
        // The span is zero only at order 1 between the two copies of one state, as long as the
        // times differ.
        q[k] = span == 0.0 ? window[k / 2].x[axis + 3] : (q[k] - q[k - 1]) / span;
      }
    }
    // Horner for the value and its derivative.
    double value = q[m - 1], slope = 0.0;
    for (std::size_t k = m - 1; k-- > 0;) {
      // The slope comes first: the product rule needs the value from before this step. A single
      // state gives slope v and value p + v * x.
      slope = slope * (x - z[k]) + value;
      value = value * (x - z[k]) + q[k];
    }
    result[axis] = value;
    result[axis + 3] = slope;
  }
  return result;
}

StateVector interpolateStates(const std::vector<TimedState>& states, double t, InterpolationMethod method,
                              int degree) {
  // The states must not be empty, since the address of states[start] is taken below.
  const std::size_t count = std::min(interpolationStatesFor(method, degree), states.size());
  const std::size_t start = interpolationWindowStart(states, t, count);
  return method == InterpolationMethod::lagrange ? lagrangeAt(&states[start], count, t)
                                                 : hermiteAt(&states[start], count, t);
}

std::optional<InterpolationChoice> chooseInterpolation(const std::vector<TimedState>& states,
                                                       const std::vector<TimedState>& midpoints) {
  const std::size_t n = states.size();
  if (n < 2 || midpoints.size() + 1 < n) return std::nullopt;
  std::optional<InterpolationChoice> best;
  for (int degree = 1; degree <= highestInterpolationDegree; degree += 2) {
    const std::size_t count = static_cast<std::size_t>(degree) + 1;
    if (count > n) break;
    // Intervals i whose window i - (degree - 1) / 2 .. i + (degree + 1) / 2 lies inside.
    const std::size_t half = static_cast<std::size_t>(degree - 1) / 2;
    InterpolationChoice choice;
    choice.degree = degree;
    choice.useableFirst = half;
    choice.useableLast = n - 1 - half;
    // With n = 10 and degree 7, half is 3: i runs from 3 to 5 and the useable states are 3 to 6.
    for (std::size_t i = half; i + 1 + half < n; ++i) {
      const TimedState& mid = midpoints[i];
      const StateVector x = lagrangeAt(&states[i - half], count, mid.t);
      const Vector3 dr{x[0] - mid.x[0], x[1] - mid.x[1], x[2] - mid.x[2]};
      const Vector3 dv{x[3] - mid.x[3], x[4] - mid.x[4], x[5] - mid.x[5]};
      choice.worstPosition = std::max(choice.worstPosition, vectorNorm(dr));
      choice.worstVelocity = std::max(choice.worstVelocity, vectorNorm(dv));
    }
    choice.withinBound = choice.worstPosition <= interpolationChoiceBound;
    if (choice.withinBound) return choice;
    // Strictly less, so that the lower degree stays on a tie. The velocity error is reported but
    // does not take part in the choice.
    if (!best || choice.worstPosition < best->worstPosition) best = choice;
  }
  return best;
}

}  // namespace tavo
