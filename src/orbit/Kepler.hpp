// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Kepler's equation and the conversions among mean, eccentric and true anomaly.
// Angles in radians.

#include <cstdint>

namespace tavo {

struct KeplerSolution {
  double eccentricAnomaly = 0.0;  // rad (H, the hyperbolic anomaly, for e >= 1)
  double sinE = 0.0;              // sin E (sinh H for e >= 1)
  double cosE = 0.0;              // cos E (cosh H for e >= 1)
};

// Eccentric anomaly E from the mean anomaly M (rad) and eccentricity e.
// M is reduced to (-2pi, 2pi) by M - fix(M / 2pi) 2pi and that reduced value is
// handed back through meanAnomaly. Two fixed fourth-order corrections from
// M + 0.85 e (M >= 0.1) or M + ((6M)^(1/3) - M) e^2; e = 0 gives E = M without
// correction. Where those two leave a residual above 1e-12 rad (e from about
// 0.35 with M in (pi, 2pi)), E is solved again from M + 0.85 e sgn(sin M) to
// convergence.
// For e >= 1 the hyperbolic equation e sinh H - H = M is solved the same way,
// starting from H = ln(2M / e + 1.8) (odd in M).
KeplerSolution solveKepler(double& meanAnomaly, double e);

// The anomaly conversions by mode (value and result in rad, 0 <= e < 1):
//   1 M to E, 2 M to true, 3 E to M, 4 E to true, 5 true to M, 6 true to E.
// Results that pass through a half-angle tangent (modes 2, 4, 5, 6) lie in
// (-pi, pi); callers that need [0, 2pi) reduce them. The reduction that
// solveKepler applies to M stays inside (the argument is copied). Any other
// mode gives the value back unchanged.
double convertAnomaly(std::int16_t mode, double value, double e);

// Eccentric anomaly in [0, 2pi) of the true anomaly nu (rad), 0 <= e < 1, by
// the four-quadrant inverse tangent of sin(nu) sqrt(1 - e^2) and cos(nu) + e.
double eccentricFromTrueAnomaly(double trueAnomaly, double e);
// True anomaly in [0, 2pi) from sin E, cos E, 0 <= e < 1, by the four-quadrant
// inverse tangent of sqrt(1 - e^2) sin E and cos E - e.
double trueFromEccentricAnomaly(double sinE, double cosE, double e);

}  // namespace tavo
