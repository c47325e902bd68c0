// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Interpolation between the states of an ephemeris, as a reader of the file
// does it, and the choice of the degree the file recommends.
//
// A reader interpolating with degree n at time t takes n + 1 consecutive
// states (Lagrange; Hermite takes (n + 1) / 2 with their velocities) whose
// middle interval holds t, moved inward at the ends of the states; every
// component is interpolated alike (Lagrange) or the velocity is the
// derivative of the position polynomial (Hermite). The ends, where the
// window cannot be centred, are less accurate: the useable span is where it
// can.

#include <cstddef>
#include <optional>
#include <vector>

#include "astro/Vector3.hpp"

namespace tavo {

// A state at a time in seconds on one uniform scale (TAI, or the run's clock).
struct TimedState {
  double t = 0.0;  // s
  StateVector x{};  // km, km/s
};

enum class InterpolationMethod { lagrange, hermite };

// The first of the states a window of `count` states at time t takes:
// t in its middle interval (for an even count half on each side; for an odd
// one the extra state on the nearer side), moved inward at the ends. states
// in increasing time, at least `count` of them.
std::size_t interpolationWindowStart(const std::vector<TimedState>& states, double t, std::size_t count);

// How many states a method of a degree takes: n + 1 (Lagrange), (n + 1) / 2
// rounded up (Hermite, which fits position and velocity at each).
std::size_t interpolationStatesFor(InterpolationMethod method, int degree);

// The state at t interpolated from count states starting at window.
StateVector lagrangeAt(const TimedState* window, std::size_t count, double t);
StateVector hermiteAt(const TimedState* window, std::size_t count, double t);

// The state at t from states (in increasing time, t within their span) with
// the method and degree; a degree that asks for more states than there are
// uses them all.
StateVector interpolateStates(const std::vector<TimedState>& states, double t, InterpolationMethod method,
                              int degree);

// The degree an ephemeris recommends for Lagrange interpolation, measured on
// the states integrated at the midpoints of its intervals: the least odd
// degree whose centred windows are within the bound at every midpoint (or,
// when none is, the one that comes nearest), and the span where its windows
// can be centred. The degree is chosen within half the bound, so that a
// reader is within it also at times near the midpoints and against an
// orbit integrated along other steps (the states' own error, millimetres).
constexpr double interpolationBound = 1e-3;  // km: 1 m
constexpr double interpolationChoiceBound = 0.5 * interpolationBound;
constexpr int highestInterpolationDegree = 15;
struct InterpolationChoice {
  int degree = 1;
  double worstPosition = 0.0;  // km, at the midpoints of the useable span
  double worstVelocity = 0.0;  // km/s
  bool withinBound = true;  // worstPosition <= interpolationChoiceBound
  std::size_t useableFirst = 0, useableLast = 0;  // indices of states
};
// midpoints[k] is the state between states[k] and states[k + 1]. Nothing for
// fewer than two states.
std::optional<InterpolationChoice> chooseInterpolation(const std::vector<TimedState>& states,
                                                       const std::vector<TimedState>& midpoints);

}  // namespace tavo
