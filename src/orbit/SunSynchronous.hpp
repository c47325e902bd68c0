// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The inclination of a sun-synchronous orbit: the one at which the Earth's
// J2 turns the orbit's plane eastward as fast as the mean Sun moves along
// the equator, once per tropical year, so that the plane keeps its angle to
// the Sun.

#include <optional>

namespace tavo {

// The mean Sun's rate along the equator, rad/s: one turn per tropical year
// of 365.24219 days.
constexpr double meanSunRate = 2.0 * 3.14159265358979323846 / (365.24219 * 86400.0);

// The secular rate of the ascending node under J2 alone, rad/s, for mean
// elements a (km), e and i (rad), with mu (km^3/s^2), the equatorial radius
// (km) and j2:  -3/2 n J2 (R / p)^2 cos i,  n = sqrt(mu / a^3), p = a (1 - e^2).
double nodeRateJ2(double a, double e, double i, double mu, double earthRadius, double j2);

// The inclination (rad, in (pi/2, pi)) at which nodeRateJ2 is meanSunRate;
// nothing when no inclination gives it (an orbit so high or a J2 so small
// that even a polar-to-retrograde plane turns too slowly), or for arguments
// outside a > 0, 0 <= e < 1, mu > 0, j2 > 0.
std::optional<double> sunSynchronousInclination(double a, double e, double mu, double earthRadius, double j2);

}  // namespace tavo
