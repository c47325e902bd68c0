// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "orbit/Kepler.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"

namespace tavo {

namespace {

// One fourth-order correction of x for f0 = g(x) - M with derivatives f1, f2, f3.
double fourthOrderStep(double f0, double f1, double f2, double f3) {
  const double d1 = -f0 / f1;
  const double d2 = -f0 / (f1 + d1 * f2 / 2.0);
  const double d3 = -f0 / (f1 + d2 * f2 / 2.0 + d2 * d2 * f3 / 6.0);
  return d3;
}

constexpr int keplerCorrections = 2;
// Residual of Kepler's equation (rad) above which the two corrections have
// not converged, the step (rad) at which a restarted solution stops, and the
// cap on its corrections (it converges in three or four).
constexpr double keplerResidualLimit = 1e-12;
constexpr double keplerStepLimit = 1e-15;
constexpr int keplerCorrectionLimit = 12;

double trueFromEccentricHalfAngle(double eccentricAnomaly, double e) {
  return 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(eccentricAnomaly / 2.0));
}

double eccentricFromTrueHalfAngle(double trueAnomaly, double e) {
  return 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(trueAnomaly / 2.0));
}

}  // namespace

KeplerSolution solveKepler(double& meanAnomaly, double e) {
  meanAnomaly = meanAnomaly - std::trunc(meanAnomaly / twoPi) * twoPi;
  const double m = meanAnomaly;
  KeplerSolution out;

  if (e >= 1.0) {
    // A reduced M may be negative; the starting value is taken odd in M so
    // that the logarithm's argument stays positive.
    double h = sgn(m) * std::log(2.0 * std::fabs(m) / e + 1.8);
    for (int k = 0; k < keplerCorrections; ++k) {
      const double sh = std::sinh(h);
      const double ch = std::cosh(h);
      h += fourthOrderStep(e * sh - h - m, e * ch - 1.0, e * sh, e * ch);
    }
    out.eccentricAnomaly = h;
    out.sinE = std::sinh(h);
    out.cosE = std::cosh(h);
    return out;
  }

  double ea = m;
  if (e != 0.0) {
    if (m >= 0.1) {
      ea = m + 0.85 * e;
    } else {
      // Cube root of 6M; a negative reduced M takes the real (negative) root.
      const double root = m >= 0.0 ? std::pow(6.0 * m, 1.0 / 3.0) : -std::pow(-6.0 * m, 1.0 / 3.0);
      ea = m + (root - m) * e * e;
    }
    for (int k = 0; k < keplerCorrections; ++k) {
      const double s = std::sin(ea);
      const double c = std::cos(ea);
      ea += fourthOrderStep(ea - e * s - m, 1.0 - e * c, e * s, e * c);
    }
    // From e of about 0.35 on, the starting value M + 0.85 e lies too far
    // ahead for M in (pi, 2pi) and two corrections leave E wrong by up to a
    // radian. Only then, start again on the side sin M points to and correct
    // until the step vanishes; every result that was right stays bit for bit.
    if (std::fabs(ea - e * std::sin(ea) - m) > keplerResidualLimit) {
      ea = m + 0.85 * e * sgn(std::sin(m));
      for (int k = 0; k < keplerCorrectionLimit; ++k) {
        const double s = std::sin(ea);
        const double c = std::cos(ea);
        const double step = fourthOrderStep(ea - e * s - m, 1.0 - e * c, e * s, e * c);
        ea += step;
        if (std::fabs(step) <= keplerStepLimit) break;
      }
    }
  }
  out.eccentricAnomaly = ea;
  out.sinE = std::sin(ea);
  out.cosE = std::cos(ea);
  return out;
}

double convertAnomaly(std::int16_t mode, double value, double e) {
  double m = value;  // solveKepler reduces its argument; keep that inside
  switch (mode) {
    case 1:
      return solveKepler(m, e).eccentricAnomaly;
    case 2:
      return trueFromEccentricHalfAngle(solveKepler(m, e).eccentricAnomaly, e);
    case 3:
      return value - e * std::sin(value);
    case 4:
      return trueFromEccentricHalfAngle(value, e);
    case 5: {
      const double ea = eccentricFromTrueHalfAngle(value, e);
      return ea - e * std::sin(ea);
    }
    case 6:
      return eccentricFromTrueHalfAngle(value, e);
    default:
      return value;
  }
}

double eccentricFromTrueAnomaly(double trueAnomaly, double e) {
  return atan2Positive(std::sin(trueAnomaly) * std::sqrt(1.0 - e * e), std::cos(trueAnomaly) + e);
}

double trueFromEccentricAnomaly(double sinE, double cosE, double e) {
  return atan2Positive(std::sqrt(1.0 - e * e) * sinE, cosE - e);
}

}  // namespace tavo
