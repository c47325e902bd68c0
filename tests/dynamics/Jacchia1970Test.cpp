// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "dynamics/Jacchia1970.hpp"

using namespace tavo;

namespace {

constexpr double avogadro = 6.022570106810315e+23;
constexpr std::array<double, 6> weights{28.0134, 31.9988, 15.9994, 39.948, 4.0026, 1.00797};

double meanWeightAt90() {
  // M(z) at z - 100 = -10.
  const double u = -10.0;
  return 28.15204 - 0.085586 * u + 0.0001284 * u * u - 1.0056e-05 * std::pow(u, 3) -
         1.021e-05 * std::pow(u, 4) + 1.5044e-06 * std::pow(u, 5) + 9.9826e-08 * std::pow(u, 6);
}

}  // namespace

TEST(DayOfYear, LeapYearRuleAndMonthStarts) {
  struct Case {
    std::int16_t year, month, day, expected;
  };
  const Case cases[] = {
      {2001, 1, 1, 1},     {2001, 2, 28, 59},  {2001, 3, 1, 60},   {2001, 12, 31, 365},
      {2000, 3, 1, 61},    {2000, 12, 31, 366}, {1996, 3, 1, 61},  {1900, 3, 1, 60},
      {2100, 12, 31, 365},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dayOfYear(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

TEST(SimpsonIntegral, ConvergesAndHandlesEmptyAndReversedIntervals) {
  // Simpson is exact for cubics: the first comparison already converges.
  EXPECT_NEAR(simpsonIntegral([](double x) { return x * x * x; }, 0.0, 2.0), 4.0, 1e-12);
  EXPECT_EQ(simpsonIntegral([](double x) { return std::exp(x); }, 3.0, 3.0), 0.0);
  // Halving stops once two values agree to a relative 1e-4; Simpson's error
  // is then about a fifteenth of that difference.
  EXPECT_NEAR(simpsonIntegral([](double x) { return std::exp(-x); }, 0.0, 5.0), 1.0 - std::exp(-5.0), 1e-5);
  EXPECT_NEAR(simpsonIntegral([](double x) { return std::exp(-x); }, 5.0, 0.0), std::exp(-5.0) - 1.0, 1e-5);
}

TEST(DensitySunPosition, EquinoxAndSolstice) {
  // Mean longitude only, so a degree or so from the true Sun.
  const DensitySunPosition march = densitySunPosition(2000, 3, 20, 12.0);
  EXPECT_NEAR(march.declination * radiansToDegrees, 0.0, 1.5);
  const DensitySunPosition june = densitySunPosition(2000, 6, 21, 0.0);
  EXPECT_NEAR(june.declination * radiansToDegrees, 23.44, 0.2);
  EXPECT_NEAR(june.rightAscension * radiansToDegrees, 90.0, 2.5);
}

TEST(DensitySolarGeometry, HourAngleStaysWithinHalfATurnAndPeaksAtLocalNoon) {
  for (double lambda = 0.0; lambda < twoPi; lambda += 0.3) {
    for (double ut = 0.0; ut < 24.0; ut += 2.5) {
      const DensitySolarGeometry g = densitySolarGeometry(9, 23, 1994, ut, lambda);
      EXPECT_GE(g.hourAngle, -pi);
      EXPECT_LE(g.hourAngle, pi);
    }
  }
  // At Greenwich near 12 h UT the Sun is near the meridian (equation of time
  // and the mean-longitude Sun leave a few degrees).
  const DensitySolarGeometry noon = densitySolarGeometry(9, 23, 1994, 12.0, 0.0);
  EXPECT_NEAR(noon.hourAngle * radiansToDegrees, 0.0, 5.0);
  EXPECT_EQ(noon.dayNumber, 266);
  EXPECT_NEAR(noon.yearFraction, 266 / 365.2422, 1e-15);
}

TEST(ExosphericTemperature, ZeroFluxAndApLeaveTheBaseProfilePlusTheSemiAnnualConstant) {
  const SolarActivity quiet{0.0, 0.0, 0.0};
  struct Case {
    double phi, dec, hourAngle, yearFraction;
  };
  const Case cases[] = {{0.0, 0.0, 0.0, 0.2}, {0.7, -0.3, 2.5, 0.6}, {-1.2, 0.4, -3.0, 0.95}};
  for (const Case& c : cases) {
    const double eta = std::fabs(c.phi - c.dec) / 2.0, theta = std::fabs(c.phi + c.dec) / 2.0;
    double tau = c.hourAngle - 0.6457718232379013 + 0.10471975511965967 * std::sin(c.hourAngle + 0.750491578357561);
    while (tau > pi) tau -= twoPi;
    while (tau < -pi) tau += twoPi;
    const double s = std::pow(std::sin(theta), 2.5), cc = std::pow(std::cos(eta), 2.5);
    const double expected =
        383.0 * (1.0 + 0.31 * s) * (1.0 + 0.31 * (cc - s) / (1.0 + 0.31 * s) * std::pow(std::cos(tau / 2.0), 3)) +
        2.41;
    EXPECT_NEAR(exosphericTemperature(c.phi, c.dec, c.hourAngle, c.yearFraction, quiet), expected, 1e-9);
  }
  // The geomagnetic term adds Ap + 100 (1 - exp(-0.08 Ap)) and nothing else.
  const SolarActivity stormy{0.0, 0.0, 50.0};
  EXPECT_NEAR(exosphericTemperature(0.3, 0.1, 1.0, 0.4, stormy) - exosphericTemperature(0.3, 0.1, 1.0, 0.4, quiet),
              50.0 + 100.0 * (1.0 - std::exp(-4.0)), 1e-9);
}

TEST(DensityProfile, NinetyKilometresIsTheFixedLowerBoundary) {
  const double m90 = meanWeightAt90();
  EXPECT_NEAR(m90, 28.878, 5e-4);
  for (double tInf : {500.0, 1000.0, 2000.0}) {
    const DensityProfile p = densityProfile(90.0, tInf);
    EXPECT_NEAR(p.temperature, 183.0, 1e-9) << tInf;
    EXPECT_NEAR(p.meanMolecularWeight, m90, 1e-12);
    EXPECT_NEAR(p.density / (6.3318e-07 * m90 / (28.878 * 183.0)), 1.0, 1e-12);
    EXPECT_EQ(p.logNumberDensity[speciesH], 0.0);
  }
}

TEST(DensityProfile, MixingRegionEndsAt105AndTheDiffusionBranchContinuesFromIt) {
  for (double tInf : {600.0, 1400.0}) {
    const DensityProfile at = densityProfile(105.0, tInf);
    const DensityProfile above = densityProfile(105.0 + 1e-6, tInf);
    // Both branches start from the same 105 km state. The species fractions
    // weigh 0.999997 M rather than M, so the diffusion branch starts 3.6e-6
    // lighter than the mixed density; anything more would be a real jump.
    EXPECT_NEAR(above.density / at.density, 1.0, 1e-5) << tInf;
    EXPECT_NEAR(above.temperature, at.temperature, 1e-3);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(above.logNumberDensity[i], at.logNumberDensity[i], 1e-6) << i;
    // At 105 km the mixed composition: the fractions follow M, and the number
    // densities add up to the mass density.
    double mass = 0.0;
    for (int i = 0; i < 5; ++i) mass += weights[i] * std::pow(10.0, at.logNumberDensity[i]);
    EXPECT_NEAR(mass / avogadro / at.density, 1.0, 2e-3) << "the mixed fractions hold M(105)";
  }
}

TEST(DensityProfile, HydrogenCountsBelow500KmThoughItsLogIsReportedAsZero) {
  struct Case {
    double h;
    bool hydrogenReported;
  };
  const Case cases[] = {{115.0, false}, {300.0, false}, {499.0, false}, {650.0, true}, {1000.0, true}};
  for (const Case& c : cases) {
    const DensityProfile p = densityProfile(c.h, 900.0);
    double heavy = 0.0;
    for (int i = 0; i < 5; ++i) heavy += weights[i] * std::pow(10.0, p.logNumberDensity[i]);
    heavy /= avogadro;
    if (c.hydrogenReported) {
      EXPECT_GT(p.logNumberDensity[speciesH], 0.0) << c.h;
      const double withH = heavy + weights[speciesH] * std::pow(10.0, p.logNumberDensity[speciesH]) / avogadro;
      // A species whose log is clamped at 0 (argon high up) is read back as
      // one particle per cm^3, which adds under 1e-4 at 1000 km.
      EXPECT_NEAR(withH / p.density, 1.0, 1e-4) << c.h;
    } else {
      EXPECT_EQ(p.logNumberDensity[speciesH], 0.0) << c.h;
      if (c.h > 125.0) {
        EXPECT_GT(p.density - heavy, 0.0) << c.h;  // integrated hydrogen still in the density
      } else {
        EXPECT_NEAR(p.density / heavy, 1.0, 1e-12) << c.h;  // no hydrogen below 125 km
      }
    }
  }
}

TEST(SeasonalLatitudinalTerm, VanishesAtItsEdgesAndIsOddInLatitude) {
  const int day = 100;
  EXPECT_EQ(seasonalLatitudinalTerm(120.0, 0.0, day), 0.0);
  EXPECT_EQ(seasonalLatitudinalTerm(90.0, 0.8, day), 0.0);
  EXPECT_EQ(seasonalLatitudinalTerm(160.001, 0.8, day), 0.0);
  EXPECT_NE(seasonalLatitudinalTerm(160.0, 0.8, day), 0.0);
  const double north = seasonalLatitudinalTerm(120.0, 0.8, day);
  EXPECT_NE(north, 0.0);
  EXPECT_EQ(seasonalLatitudinalTerm(120.0, -0.8, day), -north);
  // The seasonal factor sin(0.0172 N + 1.72) changes sign through the year.
  EXPECT_LT(seasonalLatitudinalTerm(120.0, 0.8, 10) * seasonalLatitudinalTerm(120.0, 0.8, 200), 0.0);
}

TEST(HeliumVariation, VanishesWithoutSunDeclinationAndFollowsTheWinterHemisphere) {
  const double logRho = -16.0, logHe = 6.0;
  const HeliumCorrection none = heliumVariation(logRho, logHe, 0.7, 0.0);
  EXPECT_EQ(none.logHeliumDensity, logHe);
  EXPECT_NEAR(none.logDensity, logRho, 1e-15);
  // With the Sun north, helium decreases in the north and increases in the south;
  // a southern Sun mirrors that.
  const double dec = 0.4;
  EXPECT_LT(heliumVariation(logRho, logHe, 0.7, dec).logHeliumDensity, logHe);
  EXPECT_GT(heliumVariation(logRho, logHe, -0.7, dec).logHeliumDensity, logHe);
  EXPECT_NEAR(heliumVariation(logRho, logHe, 0.7, -dec).logHeliumDensity,
              heliumVariation(logRho, logHe, -0.7, dec).logHeliumDensity, 1e-15);
  // The density changes by the mass of the helium added.
  const HeliumCorrection c = heliumVariation(logRho, logHe, -0.7, dec);
  EXPECT_NEAR(std::pow(10.0, c.logDensity) - 1e-16, 6.646e-24 * (std::pow(10.0, c.logHeliumDensity) - 1e6), 1e-28);
}

TEST(Jacchia1970Density, CorrectionsApplyOnlyInTheirAltitudeBands) {
  const SolarActivity solar{150.0, 150.0, 10.0};
  const std::int16_t month = 12, day = 21, year = 1995;
  const double ut = 6.0, lambda = 1.0, phi = 0.9;
  const DensitySolarGeometry g = densitySolarGeometry(month, day, year, ut, lambda);
  const double tInf = exosphericTemperature(phi, g.sunDeclination, g.hourAngle, g.yearFraction, solar);
  const auto bare = [&](double h) { return densityProfile(h, tInf).density * 1e12; };
  // 170 < h <= 500: no correction at all.
  for (double h : {171.0, 300.0, 500.0})
    EXPECT_NEAR(jacchia1970Density(month, day, year, ut, lambda, phi, h, solar) / bare(h), 1.0, 1e-12) << h;
  // Below 160 km the seasonal-latitudinal factor; 160..170 km none.
  EXPECT_NEAR(jacchia1970Density(month, day, year, ut, lambda, phi, 120.0, solar) / bare(120.0),
              std::pow(10.0, seasonalLatitudinalTerm(120.0, phi, g.dayNumber)), 1e-12);
  EXPECT_NEAR(jacchia1970Density(month, day, year, ut, lambda, phi, 165.0, solar) / bare(165.0), 1.0, 1e-12);
  // Above 500 km the helium correction (winter solstice, northern latitude: more helium).
  EXPECT_GT(jacchia1970Density(month, day, year, ut, lambda, phi, 800.0, solar), bare(800.0) * 1.01);
}

// The Jacchia family's densities span known ranges at low (F10.7 = 70) and
// high (F10.7 = 250) solar activity; checked over a day at the equator and at
// 45 deg so that the diurnal bulge is included. Values on the equator at
// Greenwich, 1994 March 21, Ap = 10, in kg/m^3, at 12 h and 3 h UT:
//   F = 70:  200 km 2.5e-10 / 1.7e-10, 400 km 1.7e-12 / 5.6e-13,
//            600 km 4.8e-14 / 1.2e-14, 800 km 5.4e-15 / 2.7e-15
//   F = 250: 200 km 4.3e-10 / 3.9e-10, 400 km 1.6e-11 / 8.8e-12,
//            600 km 1.7e-12 / 6.5e-13, 800 km 2.6e-13 / 7.1e-14
TEST(Jacchia1970Density, LowAndHighSolarActivityFallInTheModelFamilyRanges) {
  struct Band {
    double flux, h, low, high;  // kg/m^3
  };
  const Band bands[] = {
      {70.0, 200.0, 1.5e-10, 3.2e-10},  {70.0, 400.0, 4e-13, 3e-12},
      {70.0, 600.0, 1.2e-14, 1.2e-13},  {70.0, 800.0, 2e-15, 2e-14},
      {250.0, 200.0, 3.2e-10, 6e-10},   {250.0, 400.0, 8e-12, 3e-11},
      {250.0, 600.0, 5e-13, 4e-12},     {250.0, 800.0, 5e-14, 7e-13},
  };
  for (const Band& b : bands) {
    const SolarActivity solar{b.flux, b.flux, 10.0};
    for (double phi : {0.0, 0.785}) {
      for (double ut = 0.0; ut < 24.0; ut += 3.0) {
        const double rho = jacchia1970Density(3, 21, 1994, ut, 0.0, phi, b.h, solar) * 1e-9;
        EXPECT_GT(rho, b.low) << "F " << b.flux << " h " << b.h << " ut " << ut;
        EXPECT_LT(rho, b.high) << "F " << b.flux << " h " << b.h << " ut " << ut;
      }
    }
  }
}
