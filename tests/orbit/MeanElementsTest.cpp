// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <cmath>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "astro/Vector3.hpp"
#include "orbit/ElementConversions.hpp"
#include "orbit/Kepler.hpp"
#include "orbit/MeanElements.hpp"
#include "OrbitTestSupport.hpp"

using namespace tavo;
using namespace tavo::test;

namespace {

// Working set (a, e, i, raan, w, M) of fields 1..6.
WorkingElements workingOf(const OrbitalElements& el) {
  const double e = el.eccentricity();
  const double ea = eccentricFromTrueAnomaly(el.trueAnomaly(), e);
  return {el.semimajorAxis(), e, el.inclination(), el.raan(), el.argumentOfPerigee(), ea - e * std::sin(ea)};
}

double positionDistance(const OrbitalElements& x, const OrbitalElements& y, const OrbitConstants& k) {
  StateVector sx, sy;
  EXPECT_EQ(elementsToState(x, k, sx), ElementsResult::closedOrbit);
  EXPECT_EQ(elementsToState(y, k, sy), ElementsResult::closedOrbit);
  return vectorNorm({sx[0] - sy[0], sx[1] - sy[1], sx[2] - sy[2]});
}

// Osculating -> mean -> osculating, distance of the positions in km.
double roundTripDistance(const OrbitalElements& osc, const OrbitConstants& k) {
  OrbitalElements mean, back;
  EXPECT_EQ(osculatingToMean(0.0, osc, k, mean), ElementsResult::closedOrbit);
  EXPECT_EQ(meanToOsculating(mean.semimajorAxis(), mean.eccentricity(), mean.inclination(),
                             mean.argumentOfPerigee(), mean.raan(), mean.trueAnomaly(), k, back),
            ElementsResult::closedOrbit);
  return positionDistance(osc, back, k);
}

bool anglesInRange(const WorkingElements& y) {
  for (int k = 2; k < 6; ++k) {
    if (!(y[k] >= 0.0 && y[k] < twoPi)) return false;
  }
  return true;
}

}  // namespace

TEST(MeanElements, WithoutJ2MeanAndOsculatingAgree) {
  OrbitConstants k = earthConstants();
  k.j2 = 0.0;
  const OrbitalElements osc = classical(7000, 0.02, 51.6, 300, 200, 100);
  // Only the anomaly round trip inside remains: rounding.
  for (double d : shortPeriodJ2(workingOf(osc), k)) EXPECT_NEAR(d, 0.0, 1e-14);

  OrbitalElements mean;
  ASSERT_EQ(osculatingToMean(0.0, osc, k, mean), ElementsResult::closedOrbit);
  for (int f = 1; f <= 6; ++f) EXPECT_NEAR(mean[f], osc[f], 1e-11 * std::max(1.0, osc[f])) << f;

  OrbitalElements back;
  ASSERT_EQ(meanToOsculating(7000, 0.02, osc.inclination(), osc.argumentOfPerigee(), osc.raan(),
                             osc.trueAnomaly(), k, back),
            ElementsResult::closedOrbit);
  for (int f = 1; f <= 6; ++f) EXPECT_NEAR(back[f], osc[f], 1e-11 * std::max(1.0, osc[f])) << f;
}

TEST(MeanElements, FixedIterationCountFollowsTheEccentricity) {
  struct Case { double e; int n; };
  const Case cases[] = {{0.0005, 40}, {0.001, 30}, {0.005, 30}, {0.01, 20}, {0.05, 20}, {0.1, 10}, {0.5, 10}};
  for (const auto& c : cases) EXPECT_EQ(fixedIterationCount(c.e), c.n) << c.e;
}

TEST(MeanElements, CorrectionIsOfOrderJ2AndFiniteForPolarOrbits) {
  const OrbitConstants k = earthConstants();
  // i = pi/2 as the program writes it: cos i is tiny but the correction stays finite.
  for (double iRad : {halfPi, 0.5 * pi}) {
    const WorkingElements d = shortPeriodJ2({6778, 0.001, iRad, 1.0, 2.0, 3.0}, k);
    for (double v : d) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(std::fabs(d[0]), 20.0);  // a changes by some km at 400 km height, J2 a (Req/a)^2 ~ 6.5 km
    EXPECT_LT(std::fabs(d[2]), 2e-3);
  }
}

TEST(MeanElements, NegativeMeanEccentricityOfTheFixedIterationIsZero) {
  const OrbitConstants k = earthConstants();
  // A circular osculating orbit: the first subtraction gives e = -(e' - 0) < 0.
  const WorkingElements y = osculatingToMeanFixedIteration({6778, 0.0, 0.9, 0.3, 0.0, 1.0}, k);
  EXPECT_EQ(y[1], 0.0);
  EXPECT_TRUE(anglesInRange(y));
}

TEST(MeanElements, RefuseWhatIsNotAClosedOrbit) {
  const OrbitConstants k = earthConstants();
  const double nan = std::nan("");
  struct Case { double a, e, i; };
  const Case cases[] = {{0, 0.1, 0.5}, {-7000, 0.1, 0.5}, {7000, 1.0, 0.5}, {7000, 1.2, 0.5},
                        {7000, -0.1, 0.5}, {nan, 0.1, 0.5}};
  for (const auto& c : cases) {
    OrbitalElements osc, out;
    osc[1] = c.a, osc[2] = c.e, osc[3] = c.i, osc[4] = 0.1, osc[5] = 0.2, osc[6] = 0.3;
    out.values.fill(42.0);
    EXPECT_EQ(osculatingToMean(0.0, osc, k, out), ElementsResult::notClosedOrbit) << c.a << " " << c.e;
    EXPECT_EQ(meanToOsculating(c.a, c.e, c.i, 0.1, 0.2, 0.3, k, out), ElementsResult::notClosedOrbit)
        << c.a << " " << c.e;
    for (int f = 1; f <= 28; ++f) ASSERT_EQ(out[f], 42.0);  // left as it was
  }
}

// An orbit falling through the atmosphere (perigee 700 km from the centre,
// e = 0.9) is beyond the first-order theory: the solution wanders instead of
// converging, and what it ends on is no mean set of the orbit. It is refused
// rather than taken for one.
TEST(MeanElements, AnOrbitWhoseMeanSetIsNotFoundIsRefused) {
  const OrbitConstants k = earthConstants();
  const OrbitalElements osc = classical(7000, 0.9, 0.9 * radiansToDegrees, 0.3 * radiansToDegrees,
                                        0.2 * radiansToDegrees, 1.0 * radiansToDegrees);
  OrbitalElements out;
  out.values.fill(42.0);
  EXPECT_EQ(osculatingToMean(0.0, osc, k, out), ElementsResult::notClosedOrbit);
  for (int f = 1; f <= 28; ++f) ASSERT_EQ(out[f], 42.0);  // left as it was
}

TEST(MeanElements, OsculatingToMeanToOsculatingWithinAMetre) {
  // Perigee 400 km high for every eccentricity; raan fixed (it enters additively).
  const OrbitConstants k = earthConstants();
  const double eccentricities[] = {0.0, 1e-5, 1e-4, 5e-4, 1e-3, 5e-3, 0.05, 0.5};
  const double inclinations[] = {0.1, 28.5, 51.6, 63.4, 97.8, 120.0};
  double worst = 0.0;
  for (double e : eccentricities)
    for (double iDeg : inclinations)
      for (double w = 0; w < 360; w += 30)
        for (double nu = 0; nu < 360; nu += 15) {
          const double d = roundTripDistance(classical(6778.0 / (1 - e), e, iDeg, w, 40, nu), k);
          worst = std::max(worst, d);
          ASSERT_LT(d, 1e-3) << "e " << e << " i " << iDeg << " w " << w << " nu " << nu;
        }
  // Measured worst: 5e-5 km at e = 0. The short-period correction finds the
  // osculating true anomaly with atan2Positive, whose absolute tolerance 1e-8
  // blurs eccentricity vectors shorter than that: 1e-8 a is 7e-5 km.
  EXPECT_LT(worst, 1e-4);
}

TEST(MeanElements, EqualsTheFixedIterationWhereItConverges) {
  const OrbitConstants k = earthConstants();
  for (double e : {0.01, 0.03, 0.1, 0.5, 0.7})
    for (double iDeg : {0.1, 51.6, 97.8, 120.0})
      for (double w = 0; w < 360; w += 45)
        for (double nu = 0; nu < 360; nu += 20) {
          const WorkingElements x = workingOf(classical(6778.0 / (1 - e), e, iDeg, w, 40, nu));
          ASSERT_EQ(convertMeanOsculating(osculatingToMeanDirection, x, k), osculatingToMeanFixedIteration(x, k))
              << "e " << e << " i " << iDeg << " w " << w << " nu " << nu;
        }
  // ... and is a different, correct answer where it does not: a space-station orbit.
  const OrbitalElements osc = classical(6778, 0.0005, 51.6, 90, 40, 0);
  const WorkingElements x = workingOf(osc);
  const WorkingElements fixed = osculatingToMeanFixedIteration(x, k);
  const WorkingElements mean = convertMeanOsculating(osculatingToMeanDirection, x, k);
  const WorkingElements fixedImage = convertMeanOsculating(meanToOsculatingDirection, fixed, k);
  const WorkingElements meanImage = convertMeanOsculating(meanToOsculatingDirection, mean, k);
  const auto distanceToOsculating = [&](const WorkingElements& y) {
    OrbitalElements el;
    el[1] = y[0], el[2] = y[1], el[3] = y[2], el[4] = y[4], el[5] = y[3];
    el[6] = convertAnomaly(2, y[5], y[1]);
    return positionDistance(el, osc, k);  // km
  };
  EXPECT_GT(distanceToOsculating(fixedImage), 1.0);
  EXPECT_LT(distanceToOsculating(meanImage), 1e-6);
}

TEST(MeanElements, MeanToOsculatingToMeanReturnsTheMeanSet) {
  const OrbitConstants k = earthConstants();
  double worstNew = 0.0, worstFixed = 0.0;
  for (double e : {0.0, 1e-4, 2e-3, 0.02, 0.2, 0.6})
    for (double iDeg : {5.0, 51.6, 97.8, 150.0})
      for (double w = 10; w < 360; w += 50)
        for (double m = 5; m < 360; m += 25) {
          const WorkingElements mean{6778.0 / (1 - e), e, iDeg * degreesToRadians, 1.0,
                                     w * degreesToRadians, m * degreesToRadians};
          const WorkingElements osc = convertMeanOsculating(meanToOsculatingDirection, mean, k);
          ASSERT_TRUE(anglesInRange(osc));
          const WorkingElements back = convertMeanOsculating(osculatingToMeanDirection, osc, k);
          ASSERT_TRUE(anglesInRange(back));
          ASSERT_GE(back[1], 0.0);
          OrbitalElements a, b;
          a[1] = mean[0], a[2] = mean[1], a[3] = mean[2], a[4] = mean[4], a[5] = mean[3];
          a[6] = convertAnomaly(2, mean[5], mean[1]);
          b[1] = back[0], b[2] = back[1], b[3] = back[2], b[4] = back[4], b[5] = back[3];
          b[6] = convertAnomaly(2, back[5], back[1]);
          worstNew = std::max(worstNew, positionDistance(a, b, k));
          if (e >= 0.02) {
            const WorkingElements fixed = osculatingToMeanFixedIteration(osc, k);
            b[1] = fixed[0], b[2] = fixed[1], b[3] = fixed[2], b[4] = fixed[4], b[5] = fixed[3];
            b[6] = convertAnomaly(2, fixed[5], fixed[1]);
            worstFixed = std::max(worstFixed, positionDistance(a, b, k));
          }
        }
  // The inverse is exact up to the 1e-8 rad snapping of the anomaly
  // conversions near perigee and apogee: measured under a millimetre.
  EXPECT_LT(worstNew, 1e-4);
  EXPECT_LT(worstFixed, 1e-4);
}

namespace {

// Two-body plus J2 acceleration, km/s^2: the force the short-period theory removes.
Vector3 j2Acceleration(const Vector3& r, const OrbitConstants& k) {
  const double rmag = vectorNorm(r);
  const double z2 = (r[2] / rmag) * (r[2] / rmag);
  const double f = 1.5 * k.j2 * (k.earthRadius / rmag) * (k.earthRadius / rmag);
  const double g = -k.mu / (rmag * rmag * rmag);
  return {g * r[0] * (1 + f * (1 - 5 * z2)), g * r[1] * (1 + f * (1 - 5 * z2)), g * r[2] * (1 + f * (3 - 5 * z2))};
}

StateVector rk4Step(const StateVector& s, double h, const OrbitConstants& k) {
  const auto deriv = [&](const StateVector& x) {
    const Vector3 acc = j2Acceleration(positionOf(x), k);
    return StateVector{x[3], x[4], x[5], acc[0], acc[1], acc[2]};
  };
  const auto add = [](const StateVector& x, const StateVector& d, double c) {
    StateVector y;
    for (int j = 0; j < 6; ++j) y[j] = x[j] + c * d[j];
    return y;
  };
  const StateVector k1 = deriv(s), k2 = deriv(add(s, k1, h / 2)), k3 = deriv(add(s, k2, h / 2)),
                    k4 = deriv(add(s, k3, h));
  StateVector y;
  for (int j = 0; j < 6; ++j) y[j] = s[j] + h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
  return y;
}

}  // namespace

TEST(MeanElements, MeanOrbitOfANearCircularOrbitIsSmoothOverADay) {
  // A space-station orbit under J2 alone, reported every minute for a day.
  const OrbitConstants k = earthConstants();
  StateVector s;
  ASSERT_EQ(elementsToState(classical(6778, 0.0005, 51.6, 90, 40, 0), k, s), ElementsResult::closedOrbit);
  std::vector<double> t, a, u, along;
  double meanE = 0.0;
  const double h = 10.0;
  for (int step = 0; step <= 8640; ++step) {
    if (step % 6 == 0) {
      OrbitalElements osc, mean;
      ASSERT_EQ(stateToElements(step * h, s, k, osc), ElementsResult::closedOrbit);
      ASSERT_EQ(osculatingToMean(step * h, osc, k, mean), ElementsResult::closedOrbit);
      t.push_back(step * h);
      a.push_back(mean.semimajorAxis());
      u.push_back(mean.argumentOfLatitude());
      along.push_back(mean.argumentOfPerigee() + mean.meanAnomaly());
      meanE = std::max(meanE, mean.eccentricity());
    }
    s = rk4Step(s, h, k);
  }
  // Mean a is constant under J2 up to the second-order terms the theory
  // leaves out (measured 5 m); the osculating a swings by about 20 km.
  const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
  EXPECT_LT(*hi - *lo, 0.01);

  // Row to row, the mean argument of latitude advances by the mean motion
  // with J2's secular rates plus the equation of the centre, 2e sin M, which
  // moves an increment by at most 2e n dt (mean e is about 1e-3 here, so
  // 1.5e-4 rad). A wrong mean orbit jumps by kilometres (1e-3 rad and more).
  std::vector<double> du;
  for (std::size_t j = 1; j < u.size(); ++j) du.push_back(std::remainder(u[j] - u[j - 1], twoPi));
  const double meanIncrement = std::accumulate(du.begin(), du.end(), 0.0) / du.size();
  for (std::size_t j = 0; j < du.size(); ++j) {
    ASSERT_NEAR(du[j], meanIncrement, 2.2 * meanE * meanIncrement) << "row " << j + 1;
  }

  // Without the equation of the centre, w + M is a straight line in time to
  // the level of the neglected terms (measured 1e-6 rad, 7 m along track).
  for (std::size_t j = 1; j < along.size(); ++j) along[j] = along[j - 1] + std::remainder(along[j] - along[j - 1], twoPi);
  const double n = static_cast<double>(t.size());
  double st = 0, sv = 0, stt = 0, stv = 0;
  for (std::size_t j = 0; j < t.size(); ++j) st += t[j], sv += along[j], stt += t[j] * t[j], stv += t[j] * along[j];
  const double rate = (n * stv - st * sv) / (n * stt - st * st);
  const double offset = (sv - rate * st) / n;
  double worst = 0.0;
  for (std::size_t j = 0; j < t.size(); ++j) worst = std::max(worst, std::fabs(along[j] - offset - rate * t[j]));
  EXPECT_LT(worst, 3e-6);
}

namespace {

// Largest distance (rad) of an angle series from its least-squares straight
// line in time, after unwrapping the turns.
double distanceFromStraightLine(const std::vector<double>& t, std::vector<double> v) {
  for (std::size_t j = 1; j < v.size(); ++j) v[j] = v[j - 1] + std::remainder(v[j] - v[j - 1], twoPi);
  const double n = static_cast<double>(t.size());
  double st = 0, sv = 0, stt = 0, stv = 0;
  for (std::size_t j = 0; j < t.size(); ++j) st += t[j], sv += v[j], stt += t[j] * t[j], stv += t[j] * v[j];
  const double rate = (n * stv - st * sv) / (n * stt - st * st);
  const double offset = (sv - rate * st) / n;
  double worst = 0.0;
  for (std::size_t j = 0; j < t.size(); ++j) worst = std::max(worst, std::fabs(v[j] - offset - rate * t[j]));
  return worst;
}

double spread(const std::vector<double>& v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return *hi - *lo;
}

}  // namespace

TEST(MeanElements, EccentricOrbitsUnderJ2KeepNoShortPeriodTerms) {
  // Under J2 alone the first-order mean a, e and i are constant and the mean
  // raan, w and w + M move at constant rates. Reported every minute over a
  // day, what is left is the second-order remainder (measured: a 22 m, e
  // 1.6e-6, i 1.2e-6, angles 1e-6 to 8e-6 rad from a straight line), while the
  // osculating raan and w swing by 1e-4 to 1e-2 rad. The terms of the
  // correction that carry e are tested here: a wrong factor or sign in one of
  // them leaves 1e-5 rad or more in an angle, or 0.2 km in a, at e = 0.5.
  const OrbitConstants k = earthConstants();
  struct Case { double a, e, iDeg; };
  const Case cases[] = {{8000, 0.1, 51.6}, {10000, 0.3, 63.4}, {8000, 0.1, 97.8}, {14000, 0.5, 28.5}};
  for (const auto& c : cases) {
    StateVector s;
    ASSERT_EQ(elementsToState(classical(c.a, c.e, c.iDeg, 57.3, 40.1, 0), k, s), ElementsResult::closedOrbit);
    std::vector<double> t, a, e, i, raan, w, along;
    const double h = 10.0;
    for (int step = 0; step <= 8640; ++step) {
      if (step % 6 == 0) {
        OrbitalElements osc, mean;
        ASSERT_EQ(stateToElements(step * h, s, k, osc), ElementsResult::closedOrbit);
        ASSERT_EQ(osculatingToMean(step * h, osc, k, mean), ElementsResult::closedOrbit);
        t.push_back(step * h);
        a.push_back(mean.semimajorAxis());
        e.push_back(mean.eccentricity());
        i.push_back(mean.inclination());
        raan.push_back(mean.raan());
        w.push_back(mean.argumentOfPerigee());
        along.push_back(mean.argumentOfPerigee() + mean.meanAnomaly());
      }
      s = rk4Step(s, h, k);
    }
    SCOPED_TRACE(testing::Message() << "e " << c.e << " i " << c.iDeg);
    EXPECT_LT(spread(a), 0.05);  // km
    EXPECT_LT(spread(e), 4e-6);
    EXPECT_LT(spread(i), 3e-6);
    EXPECT_LT(distanceFromStraightLine(t, raan), 5e-6);
    EXPECT_LT(distanceFromStraightLine(t, w), 2e-5);
    EXPECT_LT(distanceFromStraightLine(t, along), 5e-6);
  }
}
