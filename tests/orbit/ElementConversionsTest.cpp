// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "astro/SiderealTime.hpp"
#include "astro/Vector3.hpp"
#include "orbit/ElementConversions.hpp"
#include "orbit/Kepler.hpp"
#include "orbit/OrbitTimes.hpp"
#include "OrbitTestSupport.hpp"

using namespace tavo;
using namespace tavo::test;

namespace {

struct FieldExpectation {
  int field;
  double value;
  double tolerance;  // half a unit of the last digit given
};

OrbitConstants workedExampleConstants(double mu) {
  OrbitConstants c;
  c.mu = mu;
  c.earthRadius = 6378.14;
  c.flattening = 1.0 / 298.257;
  c.gst0 = 0.0;
  return c;
}

bool allFinite(const OrbitalElements& el) {
  for (int k = 1; k <= 28; ++k) {
    if (!std::isfinite(el[k])) return false;
  }
  return true;
}

}  // namespace

TEST(StateToElements, WorkedExamples) {
  const double deg = degreesToRadians;
  struct Example {
    double mu;
    StateVector state;
    std::vector<FieldExpectation> expected;
  };
  const Example examples[] = {
      {398600.4415,
       {7000, 0, 0, 0, 5, 6},
       {{semimajorAxisField, 7536.9974, 5e-5},
        {eccentricityField, 0.0712482, 5e-8},
        {inclinationField, 50.19443 * deg, 5e-6 * deg},
        {argumentOfPerigeeField, 0.0, 1e-15},
        {raanField, 0.0, 1e-15},
        {trueAnomalyField, 0.0, 1e-15},
        {periodField, 6511.912, 5e-4},
        {energyField, -26.442920, 5e-7},
        {geodeticAltitudeField, 621.86, 5e-3},
        {perigeeRadiusField, 7000.0, 1e-9},
        {apogeeRadiusField, 8073.9948, 5e-5},
        {perigeeSpeedField, 7.8102497, 5e-8},
        {apogeeSpeedField, 6.7713380, 5e-8},
        {apogeeAltitudeField, 1695.8548, 5e-5},
        {meanMotionField, 0.00096487564, 5e-12}}},
      {398600.4418,
       {6524.834, 6862.875, 6448.296, 4.901327, 5.533756, -1.976341},
       {{semimajorAxisField, 36127.338, 5e-4},
        {eccentricityField, 0.8328534, 5e-8},
        {inclinationField, 87.86913 * deg, 5e-6 * deg},
        {argumentOfPerigeeField, 53.38493 * deg, 5e-6 * deg},
        {raanField, 227.89826 * deg, 5e-6 * deg},
        {trueAnomalyField, 92.33516 * deg, 5e-6 * deg}}},
  };
  for (const auto& ex : examples) {
    OrbitalElements el;
    ASSERT_EQ(stateToElements(0.0, ex.state, workedExampleConstants(ex.mu), el),
              ElementsResult::closedOrbit);
    for (const auto& f : ex.expected) EXPECT_NEAR(el[f.field], f.value, f.tolerance) << "field " << f.field;
    // Perigee and apogee lie at opposite geocentric declinations.
    if (el.perigeeLatitude() != 0.0) {
      EXPECT_LT(el.perigeeLatitude() * el.apogeeLatitude(), 0.0);
    }
  }
}

TEST(StateToElements, CircularAndEquatorialConventions) {
  OrbitConstants k = earthConstants();
  k.gst0 = 1.0;
  const double t = 5000.0;
  const double greenwich = mod2pi(earthRotationRate * t + k.gst0);

  // Circular: argument of perigee 0, true anomaly = argument of latitude, E = M = nu.
  StateVector s;
  ASSERT_EQ(elementsToState(classical(7000, 0, 30, 0, 40, 100), k, s), ElementsResult::closedOrbit);
  OrbitalElements el;
  ASSERT_EQ(stateToElements(t, s, k, el), ElementsResult::closedOrbit);
  EXPECT_LT(el.eccentricity(), 1e-10);
  EXPECT_EQ(el.argumentOfPerigee(), 0.0);
  EXPECT_NEAR(el.trueAnomaly(), 100 * degreesToRadians, 1e-12);
  EXPECT_NEAR(el.argumentOfLatitude(), el.trueAnomaly(), 1e-15);
  EXPECT_NEAR(el.eccentricAnomaly(), el.trueAnomaly(), 1e-12);
  EXPECT_NEAR(el.meanAnomaly(), el.trueAnomaly(), 1e-12);
  EXPECT_NEAR(el.nodeLongitude(), mod2pi(40 * degreesToRadians - greenwich), 1e-12);

  // Equatorial: raan 0 and the node longitude is the Greenwich angle itself.
  ASSERT_EQ(elementsToState(classical(7000, 0.01, 0, 30, 70, 50), k, s), ElementsResult::closedOrbit);
  ASSERT_EQ(stateToElements(t, s, k, el), ElementsResult::closedOrbit);
  EXPECT_EQ(el.raan(), 0.0);
  EXPECT_DOUBLE_EQ(el.nodeLongitude(), greenwich);
  EXPECT_NEAR(el.argumentOfPerigee(), 100 * degreesToRadians, 1e-12);  // longitude of perigee
  EXPECT_NEAR(el.trueAnomaly(), 50 * degreesToRadians, 1e-12);
  // The sub-satellite east longitude: right ascension less the Greenwich angle.
  EXPECT_NEAR(el.eastLongitude(), mod2pi(el.rightAscension() - greenwich), 1e-12);
}

TEST(StateToElements, InvertsElementsToStateOverAGrid) {
  const OrbitConstants k = earthConstants();
  double worstA = 0, worstE = 0, worstI = 0, worstRaan = 0, worstArgLat = 0, worstApse = 0;
  for (double a : {6678.0, 7000.0, 26560.0, 42164.0})
    for (double e : {1e-4, 0.01, 0.3, 0.9})
      for (double iDeg : {0.01, 28.5, 90.0, 151.0, 179.9})
        for (double w = 5; w < 360; w += 47)
          for (double raan = 10; raan < 360; raan += 61)
            for (double nu = 0; nu < 360; nu += 37) {
              const OrbitalElements x = classical(a, e, iDeg, w, raan, nu);
              StateVector s;
              ASSERT_EQ(elementsToState(x, k, s), ElementsResult::closedOrbit);
              OrbitalElements y;
              ASSERT_EQ(stateToElements(0.0, s, k, y), ElementsResult::closedOrbit);
              worstA = std::max(worstA, std::fabs(y.semimajorAxis() - a) / a);
              worstE = std::max(worstE, std::fabs(y.eccentricity() - e));
              worstI = std::max(worstI, std::fabs(y.inclination() - x.inclination()));
              worstRaan = std::max(worstRaan, std::fabs(angleDifference(y.raan(), x.raan())) *
                                                  std::sin(x.inclination()));
              worstArgLat = std::max(worstArgLat,
                                     std::fabs(angleDifference(y.argumentOfLatitude(),
                                                               x.argumentOfPerigee() + x.trueAnomaly())));
              // The perigee direction comes from atan2Positive of components of
              // size e, whose absolute tolerance 1e-8 would snap it within 1e-8 / e
              // of an axis; no grid direction lies that close. Its error times e
              // is what positions see.
              worstApse = std::max(worstApse,
                                   std::fabs(angleDifference(y.argumentOfPerigee(), x.argumentOfPerigee())) * e);
              ASSERT_TRUE(allFinite(y));
            }
  // Bounds a few times the worst rounding seen: relative 2e-14 in a, 1.3e-13 rad
  // in i (at 179.9 deg the equinoctial parameters lose four digits), 1e-14 elsewhere.
  EXPECT_LT(worstA, 1e-13);
  EXPECT_LT(worstE, 1e-14);
  EXPECT_LT(worstI, 1e-12);
  EXPECT_LT(worstRaan, 1e-13);
  EXPECT_LT(worstArgLat, 1e-12);
  EXPECT_LT(worstApse, 1e-13);
}

TEST(StateToElements, DerivedFieldsAgreeWithTheOrbitGeometry) {
  // Relations of the conic and of spherical trigonometry, not the formulas of
  // the conversion: flight-path angle tan g = e sin nu / (1 + e cos nu),
  // declination sin d = sin i sin u, vis-viva speed, r = a (1 - e cos E),
  // Kepler's equation; at perigee (nu = 0) and apogee (nu = 180 deg) the
  // sub-satellite point is the perigee or apogee point.
  const OrbitConstants k = earthConstants();
  for (double e : {0.1, 0.6})
    for (double iDeg : {30.0, 120.0})
      for (double wDeg : {40.0, 250.0})
        for (double nuDeg : {0.0, 75.0, 180.0, 300.0}) {
          const OrbitalElements x = classical(9000, e, iDeg, wDeg, 15, nuDeg);
          StateVector s;
          ASSERT_EQ(elementsToState(x, k, s), ElementsResult::closedOrbit);
          OrbitalElements el;
          ASSERT_EQ(stateToElements(0.0, s, k, el), ElementsResult::closedOrbit);
          SCOPED_TRACE(testing::Message() << "e " << e << " i " << iDeg << " w " << wDeg << " nu " << nuDeg);
          const double nu = x.trueAnomaly(), rmag = vectorNorm(positionOf(s));
          EXPECT_NEAR(el.flightPathAngle(), std::atan(e * std::sin(nu) / (1 + e * std::cos(nu))), 1e-12);
          EXPECT_NEAR(std::sin(el.declination()), std::sin(x.inclination()) * std::sin(x.argumentOfPerigee() + nu),
                      1e-12);
          EXPECT_NEAR(el.speed() * el.speed(), k.mu * (2 / rmag - 1 / 9000.0), 1e-11);
          EXPECT_NEAR(rmag, 9000 * (1 - e * std::cos(el.eccentricAnomaly())), 1e-8);
          EXPECT_NEAR(el.meanAnomaly(), el.eccentricAnomaly() - e * std::sin(el.eccentricAnomaly()), 1e-12);
          EXPECT_NEAR(el.meanMotion() * el.period(), twoPi, 1e-12);
          if (nuDeg == 0.0) {
            EXPECT_NEAR(el.perigeeAltitude(), el.geodeticAltitude(), 1e-8);
            EXPECT_NEAR(el.perigeeLatitude(), el.geodeticLatitude(), 1e-12);
            EXPECT_NEAR(el.perigeeSpeed(), el.speed(), 1e-12);
          }
          if (nuDeg == 180.0) {
            EXPECT_NEAR(el.apogeeAltitude(), el.geodeticAltitude(), 1e-8);
            EXPECT_NEAR(el.apogeeLatitude(), el.geodeticLatitude(), 1e-12);
            EXPECT_NEAR(el.apogeeSpeed(), el.speed(), 1e-12);
          }
        }
}

TEST(ElementsToState, EnergyAndAngularMomentumMatchTheElements) {
  const OrbitConstants k = earthConstants();
  for (double a : {6700.0, 26560.0})
    for (double e : {0.0, 0.2, 0.85})
      for (double iDeg : {0.0, 63.4, 120.0})
        for (double nu = 0; nu < 360; nu += 45) {
          const OrbitalElements x = classical(a, e, iDeg, 123.0, 77.0, nu);
          StateVector s;
          ASSERT_EQ(elementsToState(x, k, s), ElementsResult::closedOrbit);
          const Vector3 r = positionOf(s), v = velocityOf(s);
          const double energy = 0.5 * dotProduct(v, v) - k.mu / vectorNorm(r);
          EXPECT_NEAR(energy, -k.mu / (2 * a), 1e-13 * k.mu / a);
          const Vector3 h = crossProduct(r, v);
          const double hExpected = std::sqrt(k.mu * a * (1 - e * e));
          EXPECT_NEAR(vectorNorm(h), hExpected, 1e-13 * hExpected);
          // The orbit normal points along (sin i sin raan, -sin i cos raan, cos i).
          const double i = x.inclination(), raan = x.raan();
          const Vector3 n{std::sin(i) * std::sin(raan), -std::sin(i) * std::cos(raan), std::cos(i)};
          EXPECT_NEAR(dotProduct(unitVector(h), n), 1.0, 1e-14);
          EXPECT_NEAR(vectorNorm(r), a * (1 - e * e) / (1 + e * std::cos(x.trueAnomaly())), 1e-11 * a);
        }
}

TEST(ElementConversions, RefuseWhatIsNotAClosedOrbit) {
  const OrbitConstants k = earthConstants();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double escape = std::sqrt(2 * k.mu / 7000.0);
  const StateVector states[] = {
      {0, 0, 0, 0, 0, 0},                   // zero vector
      {7000, 0, 0, 0, 0, 0},                // at rest: no angular momentum
      {7000, 0, 0, 3, 0, 0},                // radial motion
      {7000, 0, 0, 0, 0, 0},                // (again, with the record pre-filled below)
      {0, 0, 0, 0, 7.5, 0},                 // zero position
      {7000, 0, 0, 0, escape, 0},           // parabolic: a infinite
      {7000, 0, 0, 0, 1.2 * escape, 0.1},   // hyperbolic: a < 0
      {nan, 0, 0, 0, 7.5, 0},
      {7000, 0, 0, 0, inf, 0},
  };
  for (const auto& s : states) {
    OrbitalElements el;
    el.values.fill(42.0);
    EXPECT_EQ(stateToElements(0.0, s, k, el), ElementsResult::notClosedOrbit)
        << s[0] << " " << s[3] << " " << s[4] << " " << s[5];
    for (int f = 1; f <= 28; ++f) ASSERT_EQ(el[f], 42.0);  // left as it was
  }

  const OrbitalElements elements[] = {
      classical(0, 0.1, 10, 0, 0, 0),   classical(-7000, 0.1, 10, 0, 0, 0),
      classical(7000, 1, 10, 0, 0, 0),  classical(7000, 1.5, 10, 0, 0, 0),
      classical(7000, -1, 10, 0, 0, 0), classical(nan, 0.1, 10, 0, 0, 0),
      classical(7000, 0.1, 10, 0, 0, inf),
  };
  for (const auto& x : elements) {
    StateVector s{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(elementsToState(x, k, s), ElementsResult::notClosedOrbit) << x[1] << " " << x[2];
    EXPECT_EQ(s, (StateVector{1, 2, 3, 4, 5, 6}));
  }
}

// An orbit of inclination 180 deg (also given as -180 or 540) lies so close
// to the retrograde equator that 1 + hhat3 rounds to 0, where the equinoctial
// parameters have no value. It is still a closed orbit: its elements have i
// at pi and rebuild the state, with the node at 0 within 1e-10 rad of 180 deg
// and taken from the state just outside.
TEST(StateToElements, RetrogradeEquatorialOrbitsConvertAndRebuildTheirState) {
  OrbitConstants k = earthConstants();
  k.gst0 = 1.0;
  const double t = 5000.0;
  const double greenwich = mod2pi(earthRotationRate * t + k.gst0);
  struct Case {
    double iDeg, raanDeg;
    double expectedRaanDeg;  // 0 where the node is taken as 0
  };
  const Case cases[] = {
      {180.0, 40.0, 0.0},
      {-180.0, 40.0, 0.0},
      {540.0, 300.0, 0.0},
      {180.0 - 1e-7, 40.0, 40.0},  // 1.7e-9 rad from 180 deg: still no equinoctial value
  };
  for (const Case& c : cases)
    for (double e : {0.0, 0.1}) {
      StateVector s;
      ASSERT_EQ(elementsToState(classical(7000, e, c.iDeg, 30, c.raanDeg, 50), k, s),
                ElementsResult::closedOrbit);
      OrbitalElements el;
      ASSERT_EQ(stateToElements(t, s, k, el), ElementsResult::closedOrbit) << c.iDeg << " " << e;
      ASSERT_TRUE(allFinite(el));
      EXPECT_NEAR(el.inclination(), pi, 2e-9) << c.iDeg;
      EXPECT_LE(el.inclination(), pi);
      EXPECT_NEAR(el.raan(), c.expectedRaanDeg * degreesToRadians, 1e-6) << c.iDeg;
      EXPECT_NEAR(el.nodeLongitude(), mod2pi(el.raan() - greenwich), 1e-12);
      EXPECT_NEAR(el.eccentricity(), e, 1e-14);
      StateVector rebuilt;
      ASSERT_EQ(elementsToState(el, k, rebuilt), ElementsResult::closedOrbit);
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(rebuilt[j], s[j], 1e-8) << c.iDeg << " " << e << " position " << j;
        EXPECT_NEAR(rebuilt[j + 3], s[j + 3], 1e-11) << c.iDeg << " " << e << " velocity " << j;
      }
    }
}

TEST(StateToElements, NoNaNForFiniteStates) {
  // Random finite states, from nearly radial to hyperbolic and retrograde:
  // either refused or 28 finite fields.
  const OrbitConstants k = earthConstants();
  std::mt19937_64 rng(20240617);
  std::uniform_real_distribution<double> pos(-50000.0, 50000.0), vel(-12.0, 12.0);
  for (int n = 0; n < 20000; ++n) {
    StateVector s{pos(rng), pos(rng), pos(rng), vel(rng), vel(rng), vel(rng)};
    if (n % 4 == 1) s[2] = s[5] = 0.0;           // equatorial, either direction
    if (n % 4 == 2) s = {s[0], 0, 0, 7.0, s[0] * 1e-12, 0};  // almost radial
    if (n % 4 == 3) s[5] = -1e-12;               // almost retrograde equatorial
    OrbitalElements el;
    if (stateToElements(1234.5, s, k, el) == ElementsResult::closedOrbit) {
      ASSERT_TRUE(allFinite(el)) << n;
      ASSERT_LT(el.eccentricity(), 1.0);
    }
  }
}

TEST(Kepler, ReducesMeanAnomalyAndSolves) {
  double m = 7.0;
  const KeplerSolution s = solveKepler(m, 0.1);
  EXPECT_EQ(m, 7.0 - std::trunc(7.0 / twoPi) * twoPi);  // handed back reduced
  EXPECT_NEAR(s.eccentricAnomaly - 0.1 * std::sin(s.eccentricAnomaly), m, 1e-15);
  EXPECT_EQ(s.sinE, std::sin(s.eccentricAnomaly));

  m = 7.0;
  const KeplerSolution circular = solveKepler(m, 0.0);
  EXPECT_EQ(circular.eccentricAnomaly, 7.0 - std::trunc(7.0 / twoPi) * twoPi);

  // Over every eccentricity of an Earth orbit and the whole revolution,
  // Kepler's equation holds to 1e-12 rad (the high-eccentricity starting value
  // ahead of perigee included).
  double worst = 0;
  for (double e : {1e-4, 0.05, 0.3, 0.5, 0.74, 0.9, 0.97})
    for (double ma = -6.2; ma < 6.3; ma += 0.01) {
      double mm = ma;
      const KeplerSolution k = solveKepler(mm, e);
      worst = std::max(worst, std::fabs(k.eccentricAnomaly - e * k.sinE - mm));
    }
  EXPECT_LT(worst, 1e-12);

  // Hyperbolic: e sinh H - H = M.
  for (double ma : {0.5, 2.0, -3.0}) {
    double mm = ma;
    const KeplerSolution h = solveKepler(mm, 1.5);
    EXPECT_NEAR(1.5 * std::sinh(h.eccentricAnomaly) - h.eccentricAnomaly, ma, 1e-9) << ma;
  }
}

TEST(Kepler, AnomalyConversionsAgree) {
  for (double e : {0.0, 0.1, 0.7}) {
    for (double ma = 0.05; ma < twoPi; ma += 0.3) {
      const double ea = convertAnomaly(1, ma, e);
      const double nu = convertAnomaly(2, ma, e);
      EXPECT_NEAR(std::remainder(convertAnomaly(3, ea, e) - ma, twoPi), 0.0, 1e-12);
      EXPECT_NEAR(std::remainder(convertAnomaly(4, ea, e) - nu, twoPi), 0.0, 1e-12);
      EXPECT_NEAR(std::remainder(convertAnomaly(5, nu, e) - ma, twoPi), 0.0, 1e-12);
      EXPECT_NEAR(std::remainder(convertAnomaly(6, nu, e) - ea, twoPi), 0.0, 1e-12);
      // The half-angle results lie in (-pi, pi) and agree with the quadrant-safe forms.
      EXPECT_LT(std::fabs(nu), pi + 1e-15);
      EXPECT_NEAR(std::remainder(trueFromEccentricAnomaly(std::sin(ea), std::cos(ea), e) - nu, twoPi), 0.0, 1e-12);
      EXPECT_NEAR(std::remainder(eccentricFromTrueAnomaly(nu, e) - ea, twoPi), 0.0, 1e-12);
    }
  }
}

TEST(OrbitTimes, TimesToPerigeeAndNode) {
  const OrbitConstants k = earthConstants();
  const double period = twoPi * 7000.0 * std::sqrt(7000.0 / k.mu);
  struct Case {
    double e, wDeg, nuDeg;
    double toPerigee, toNode;  // s
    double tolerance;
  };
  const Case cases[] = {
      {0.1, 30, 0, 0.0, -1, 1e-9},                 // at perigee
      {0.1, 330, 30, -1, 0.0, 1e-9},               // at the ascending node
      {0.0, 90, 270, period / 4, 0.0, 1e-9},        // circular: a quarter to perigee, at the node
      {0.0, 0, 180, period / 2, period / 2, 1e-9},  // circular: uniform motion
  };
  for (const auto& c : cases) {
    OrbitalElements el = classical(7000, c.e, 50, c.wDeg, 0, c.nuDeg);
    el.period() = period;
    const TimesToPerigeeAndNode t = timesToPerigeeAndNode(el);
    if (c.toPerigee >= 0) {
      EXPECT_NEAR(t.timeToPerigee, c.toPerigee, c.tolerance) << c.nuDeg;
    }
    if (c.toNode >= 0) {
      EXPECT_NEAR(t.timeToAscendingNode, c.toNode, c.tolerance) << c.nuDeg;
    }
  }
  // Just after perigee the next one is almost a full period away.
  OrbitalElements el = classical(7000, 0.3, 50, 10, 0, 1e-3);
  el.period() = period;
  const TimesToPerigeeAndNode t = timesToPerigeeAndNode(el);
  EXPECT_LT(period - t.timeToPerigee, 1.0);
  EXPECT_GT(period - t.timeToPerigee, 0.0);
  // Independent check: time to perigee is (2pi - M) / n.
  el = classical(7000, 0.3, 50, 10, 0, 200);
  el.period() = period;
  const double ma = convertAnomaly(5, el.trueAnomaly(), 0.3);
  EXPECT_NEAR(timesToPerigeeAndNode(el).timeToPerigee, (twoPi - mod2pi(ma)) / twoPi * period, 1e-9);
  // ... and the time to the node is the mean anomaly still to go to nu = 2pi - w.
  for (double wDeg : {10.0, 100.0, 250.0})
    for (double nuDeg : {20.0, 170.0, 300.0}) {
      el = classical(7000, 0.3, 50, wDeg, 0, nuDeg);
      el.period() = period;
      const double toGo = convertAnomaly(5, twoPi - el.argumentOfPerigee(), 0.3) - convertAnomaly(5, el.trueAnomaly(), 0.3);
      EXPECT_NEAR(timesToPerigeeAndNode(el).timeToAscendingNode, mod2pi(toGo) / twoPi * period, 1e-9)
          << wDeg << " " << nuDeg;
    }
}

TEST(OrbitTimes, PerturbedPeriods) {
  OrbitConstants k = earthConstants();
  const OrbitalElements el = classical(7000, 0.01, 51.6, 40, 0, 0);
  const double period = twoPi * 7000.0 * std::sqrt(7000.0 / k.mu);
  k.j2 = 0.0;
  PerturbedPeriods p = perturbedPeriods(el, k);
  EXPECT_DOUBLE_EQ(p.nodalPeriod, period);
  EXPECT_DOUBLE_EQ(p.anomalisticPeriod, period);
  // With J2 both move by the order of J2 (Req/a)^2, about 1e-3 of a period.
  k = earthConstants();
  p = perturbedPeriods(el, k);
  EXPECT_LT(std::fabs(p.nodalPeriod / period - 1), 5e-3);
  EXPECT_LT(std::fabs(p.anomalisticPeriod / period - 1), 5e-3);
  EXPECT_NE(p.nodalPeriod, period);
}

TEST(OrbitTimes, PerturbedPeriodsOfEccentricOrbits) {
  // The first-order formulas evaluated independently (in another language)
  // for orbits where each factor in e, i and w counts: a wrong power of
  // 1 + e cos w, 1 - e^2 or 1 - e moves a period by a second or more.
  const OrbitConstants k = earthConstants();
  struct Case { double a, e, iRad, wRad, nodal, anomalistic; };
  const Case cases[] = {
      {6778, 0.001, 0.9, 1.2, 5541.74274010283, 5558.254565484984},
      {8000, 0.2, 1.7, 4.0, 7120.176433344895, 7130.9837397279925},
      {26000, 0.7, 2.5, 0.2, 41573.02055473156, 41577.955496611015},
  };
  for (const auto& c : cases) {
    OrbitalElements el;
    el[semimajorAxisField] = c.a;
    el[eccentricityField] = c.e;
    el[inclinationField] = c.iRad;
    el[argumentOfPerigeeField] = c.wRad;
    const PerturbedPeriods p = perturbedPeriods(el, k);
    EXPECT_NEAR(p.nodalPeriod, c.nodal, 1e-8) << c.e;  // s: rounding of the two evaluations
    EXPECT_NEAR(p.anomalisticPeriod, c.anomalistic, 1e-8) << c.e;
  }
}
