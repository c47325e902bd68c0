// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/Jacchia1970.hpp"

#include <algorithm>
#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/SiderealTime.hpp"

namespace tavo {

namespace {

// Computes air density from date, place, altitude and solar activity, with one exospheric
// temperature carrying all solar influence into the vertical profile. jacchia1970Density runs the
// chain: the Sun's geometry feeds the temperature, the temperature fixes a profile integrated
// upward from 90 km, and an altitude-dependent correction is applied last. The profile treats the
// air as one mixed gas up to 105 km and lets each species settle by its own weight above. No state
// is kept between calls; work is in g, cm^3 and decimal logarithms until the final conversion.
constexpr double temperatureAt90 = 183.0;         // K
constexpr double inflectionAltitude = 125.0;      // km
constexpr double densityTemperatureAt90 = 6.3318e-07;  // g/cm^3 K
constexpr double molecularWeightAt90 = 28.878;
constexpr double seaLevelMolecularWeight = 28.96;
// J/(mol K). Weights in g/mol and altitudes in km carry factors 1e-3 and 1e3 that cancel, so the
// integrals divide by this without conversion.
constexpr double gasConstant = 8.31432;
constexpr double avogadro = 6.022570106810315e+23;
constexpr double surfaceGravity = 9.80665;  // m/s^2
constexpr double gravityRadius = 6356.766;  // km
constexpr double heliumAtomMass = 6.646e-24;  // g
constexpr double gramsPerCm3ToKgPerKm3 = 1e12;

// N2, O2, O, Ar, He, H.
constexpr std::array<double, 6> molecularWeight{28.0134, 31.9988, 15.9994, 39.948, 4.0026, 1.00797};
constexpr std::array<double, 6> thermalDiffusion{0.0, 0.0, 0.0, 0.0, -0.38, 0.0};

// H brought into [-pi, pi] by whole turns, starting from its sign.
double normaliseHalfTurn(double h) {
  if (h >= 0.0) {
    while (h - pi > 0.0) h -= twoPi;
  } else {
    while (h + pi < 0.0) h += twoPi;
  }
  return h;
}

// Mean molecular weight between 90 and 105 km.
double meanMolecularWeight(double z) {
  constexpr std::array<double, 7> a{28.15204, -0.085586, 0.0001284, -1.0056e-05,
                                    -1.021e-05, 1.5044e-06, 9.9826e-08};
  // The polynomial is centred on 100 km. At 90 km, u = -10 gives 28.878, which matches
  // molecularWeightAt90.
  const double u = z - 100.0;
  double m = 0.0, p = 1.0;
  for (double ak : a) {
    m += ak * p;
    p *= u;
  }
  return m;
}

// Number densities of N2, O2, O, Ar, He as multiples of the total number
// density of mixed gas of mean molecular weight m.
std::array<double, 5> mixedFractions(double m) {
  const double r = m / seaLevelMolecularWeight;
  // Each O2 molecule lost yields two O atoms, so a lower m means less O2 and more O while the sum
  // stays about 1. At m = 28.878, r = 0.9972 and the O fraction is about 0.0057.
  return {0.7811 * r, 1.20955 * r - 1.0, 2.0 * (1.0 - r), 0.009343 * r, 1.289e-05 * r};
}

double gravity(double z) {
  const double q = 1.0 + z / gravityRadius;
  return surfaceGravity / (q * q);
}

// The temperature profile fixed by the exospheric temperature: a quartic from
// 183 K at 90 km to the inflection at 125 km, then an arctangent rising to T-infinity.
struct TemperatureProfile {
  double tx = 0.0, gx = 0.0, a = 0.0, c3 = 0.0, c4 = 0.0;

  explicit TemperatureProfile(double tInf) {
    // Temperature at the inflection: tInf = 1000 K gives tx of about 422 K and a slope gx of about
    // 13 K/km.
    tx = 0.02385 * tInf - 392.8292 * std::exp(-0.0021357 * tInf) + 444.3807;
    gx = (1.9 * tx - 347.7) / 35.0;
    a = 2.0 * (tInf - tx) / pi;
    // c4 and c3 make the quartic equal 183 K with zero slope at 90 km. c3 uses c4, so c4 must come
    // first.
    c4 = 3.0 * (tx - temperatureAt90 - 35.0 * 2.0 * gx / 3.0) / std::pow(35.0, 4);
    c3 = -gx / (3.0 * 35.0 * 35.0) + 4.0 * c4 * 35.0 / 3.0;
  }
  double lower(double z) const {
    const double u = z - inflectionAltitude;
    return tx + gx * u + c3 * u * u * u + c4 * u * u * u * u;
  }
  double upper(double z) const {
    const double u = z - inflectionAltitude;
    // The value and slope at 125 km equal those of lower, and the arctangent's limit is tx + a
    // pi/2 = tInf. Below 125 km the power 2.5 of a negative u would be NaN, hence the split in at.
    return tx + a * std::atan(gx / a * u * (1.0 + 4.5e-06 * std::pow(u, 2.5)));
  }
  double at(double z) const { return z <= inflectionAltitude ? lower(z) : upper(z); }
};

double mixedDensity(double m, double t, double integral) {
  return densityTemperatureAt90 * m * std::exp(-integral / gasConstant) / (molecularWeightAt90 * t);
}

}  // namespace

std::int16_t dayOfYear(std::int16_t year, std::int16_t month, std::int16_t day) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int k = leap ? 1 : 2;
  // The integer divisions must truncate. 1 March of a common year gives 91 - 2 + 1 - 30 = 60, of a
  // leap year 61.
  return static_cast<std::int16_t>((275 * month) / 9 - k * ((month + 9) / 12) + day - 30);
}

DensitySunPosition densitySunPosition(std::int16_t year, std::int16_t month, std::int16_t day,
                                      double utHours) {
  const double jd = julianDate(month, day, year, utHours);
  const double d = jd - 2415020.0;
  const double T = d / 36525.0;
  const double longitude = mod2pi((0.9856473354 * d + 279.696678 + 0.000303 * T * T) * degreesToRadians);
  const double eps =
      (23.452294 - 0.0130125 * T - 1.64e-06 * T * T + 5.03e-07 * T * T * T) * degreesToRadians;
  DensitySunPosition s;
  s.declination = arcsin(std::sin(longitude) * std::sin(eps));
  // The two arguments are the sine and cosine of the right ascension, which settles the quadrant.
  // The declination never exceeds the obliquity, so its cosine stays well away from zero.
  s.rightAscension = mod2pi(atan2Positive(std::tan(s.declination) / std::tan(eps),
                                          std::cos(longitude) / std::cos(s.declination)));
  return s;
}

// The date order here is month, day, year, while dayOfYear and densitySunPosition take the year
// first. All are int16, so the compiler will not catch a swap.
DensitySolarGeometry densitySolarGeometry(std::int16_t month, std::int16_t day, std::int16_t year,
                                          double utHours, double lambda) {
  DensitySolarGeometry g;
  g.dayNumber = dayOfYear(year, month, day);
  g.yearFraction = g.dayNumber / 365.2422;
  const double localSiderealTime = mod2pi(meanSiderealTime1900(year, month, day, utHours) + lambda);
  const DensitySunPosition sun = densitySunPosition(year, month, day, utHours);
  g.sunDeclination = sun.declination;
  g.hourAngle = normaliseHalfTurn(localSiderealTime - sun.rightAscension);
  return g;
}

double exosphericTemperature(double phi, double sunDeclination, double hourAngle, double yearFraction,
                             const SolarActivity& solar) {
  const double f = solar.solarFlux, fBar = solar.solarFluxAverage, ap = solar.geomagneticIndex;
  const double tc = 383.0 + 3.32 * fBar + 1.8 * (f - fBar);
  // The absolute values keep the sine of theta non-negative, as its power 2.5 needs.
  const double eta = std::fabs(phi - sunDeclination) / 2.0;
  const double theta = std::fabs(phi + sunDeclination) / 2.0;
  constexpr double beta = -0.6457718232379013, gamma = 0.750491578357561, p = 0.10471975511965967;
  const double tau = normaliseHalfTurn(hourAngle + beta + p * std::sin(hourAngle + gamma));
  constexpr double r = 0.31, m = 2.5, n = 3.0;
  const double s = std::pow(std::sin(theta), m);
  const double c = std::pow(std::cos(eta), m);
  // Day-night variation: with latitude and declination both zero, tl runs from tc at tau = pi to
  // 1.31 tc at tau = 0.
  const double tl = tc * (1.0 + r * s) * (1.0 + r * (c - s) / (1.0 + r * s) * std::pow(std::cos(tau / 2.0), n));
  // Zero for ap = 0, about 65 K for ap = 10; the exponential part saturates at 100 K.
  const double geomagnetic = ap + 100.0 * (1.0 - std::exp(-0.08 * ap));
  const double v = 0.5 + 0.5 * std::sin(twoPi * yearFraction + 5.974262029576584);
  const double tauS = yearFraction + 0.1145 * (std::pow(v, 2.16) - 0.5);
  const double semiAnnual =
      2.41 + fBar * (0.349 + 0.206 * std::sin(twoPi * tauS + 3.9531707557671525)) *
                 std::sin(2.0 * twoPi * tauS + 4.321435227937956);
  return tl + geomagnetic + semiAnnual;
}

DensityProfile densityProfile(double h, double tInf) {
  const TemperatureProfile tp(tInf);
  DensityProfile out;
  out.temperature = tp.at(h);

  const double mixedTop = std::min(h, 105.0);
  const double i1 = simpsonIntegral(
      [&](double z) { return meanMolecularWeight(z) * gravity(z) / tp.lower(z); }, 90.0, mixedTop);

  if (h <= 105.0) {
    const double m = meanMolecularWeight(h);
    const double rho = mixedDensity(m, out.temperature, i1);
    const double n = avogadro * rho / m;
    const std::array<double, 5> fr = mixedFractions(m);
    for (int i = 0; i < 5; ++i) out.logNumberDensity[i] = std::log10(fr[i] * n);
    // Hydrogen is left out of the mixed gas, so this zero is a filler, not a computed density.
    out.logNumberDensity[speciesH] = 0.0;
    out.meanMolecularWeight = m;
    out.density = rho;
    out.logDensity = std::log10(rho);
    return out;
  }

  const double m105 = meanMolecularWeight(105.0);
  const double t105 = tp.lower(105.0);
  const double rho105 = mixedDensity(m105, t105, i1);
  const double n105 = avogadro * rho105 / m105;
  const std::array<double, 5> fr = mixedFractions(m105);

  std::array<double, 6> n{};
  // Hydrogen is anchored at 500 km and integrated from there. The limits are passed in ascending
  // order and the sign restored below 500 km, so hydrogen grows denser downward.
  if (h > inflectionAltitude) {
    const double t500 = tp.upper(500.0);
    const double logT500 = std::log10(t500);
    const double logH500 = 73.13 - 39.4 * logT500 + 5.5 * logT500 * logT500;
    double ih = simpsonIntegral([&](double z) { return gravity(z) / tp.upper(z); }, std::min(h, 500.0),
                                std::max(h, 500.0));
    if (h < 500.0) ih = -ih;
    n[speciesH] = std::pow(10.0, logH500) * (t500 / out.temperature) *
                  std::exp(-molecularWeight[speciesH] * ih / gasConstant);
  }
  const double i2 = simpsonIntegral([&](double z) { return gravity(z) / tp.at(z); }, 105.0, h);
  // Each species falls off with its own weight from its 105 km share. Helium's thermal diffusion
  // lowers its temperature exponent to 0.62.
  for (int i = 0; i < 5; ++i)
    n[i] = fr[i] * n105 * std::pow(t105 / out.temperature, 1.0 + thermalDiffusion[i]) *
           std::exp(-molecularWeight[i] * i2 / gasConstant);

  double mass = 0.0, count = 0.0;
  for (int i = 0; i < 6; ++i) {
    mass += molecularWeight[i] * n[i];
    count += n[i];
  }
  out.density = mass / avogadro;
  out.meanMolecularWeight = avogadro * out.density / count;
  out.logDensity = std::log10(out.density);
  // Below 500 km the hydrogen law is not reported, though it counts in the density.
  if (h < 500.0) n[speciesH] = 1e-06;
  for (int i = 0; i < 6; ++i) {
    const double l = std::log10(n[i]);
    // Densities under one per cm^3 are reported as 0, including a zero count, whose logarithm is
    // minus infinity.
    out.logNumberDensity[i] = l < 0.0 ? 0.0 : l;
  }
  return out;
}

double seasonalLatitudinalTerm(double h, double phi, int dayNumber) {
  if (h > 160.0) return 0.0;
  const double x = h - 90.0;
  const double s = std::sin(phi);
  const double delta =
      0.014 * x * std::exp(-0.0013 * x * x) * std::sin(0.0172 * dayNumber + 1.72) * s * s;
  // The correction is odd in latitude, and sin^2 phi makes it vanish at the equator, so the sign
  // change causes no jump. By 160 km its amplitude is under 0.002.
  return phi < 0.0 ? -delta : delta;
}

HeliumCorrection heliumVariation(double logDensity, double logHeliumDensity, double phi,
                                 double sunDeclination) {
  const double nHe = std::pow(10.0, logHeliumDensity);
  const double a = std::fabs(1.5888893514322335 * sunDeclination);
  // b is positive in the Sun's hemisphere, so helium shifts to the winter side: delta is about
  // +0.65 a at the winter pole, -0.35 a at the summer pole and almost 0 at the equator.
  const double b = sunDeclination < 0.0 ? -phi / 2.0 : phi / 2.0;
  const double sb = std::sin(0.7854 - b);
  const double delta = a * (sb * sb * sb - 0.35356);
  HeliumCorrection c;
  c.logHeliumDensity = logHeliumDensity + delta;
  // Only the change in helium mass is added, since the incoming density already contains nHe.
  const double rho = std::pow(10.0, logDensity) + heliumAtomMass * (std::pow(10.0, c.logHeliumDensity) - nHe);
  c.logDensity = std::log10(rho);
  return c;
}

double jacchia1970Density(std::int16_t month, std::int16_t day, std::int16_t year, double utHours,
                          double lambda, double phi, double h, const SolarActivity& solar) {
  const DensitySolarGeometry g = densitySolarGeometry(month, day, year, utHours, lambda);
  const double tInf = exosphericTemperature(phi, g.sunDeclination, g.hourAngle, g.yearFraction, solar);
  const DensityProfile p = densityProfile(h, tInf);
  double logRho = p.logDensity;
  double correction = 0.0;
  // The corrections act on different altitudes: the seasonal one adds to the logarithm, the helium
  // one replaces it, and between 170 and 500 km the profile is used as it is.
  if (h <= 170.0) {
    correction = seasonalLatitudinalTerm(h, phi, g.dayNumber);
  } else if (h > 500.0) {
    logRho = heliumVariation(logRho, p.logNumberDensity[speciesHe], phi, g.sunDeclination).logDensity;
  }
  return std::pow(10.0, logRho + correction) * gramsPerCm3ToKgPerKm3;
}

}  // namespace tavo
