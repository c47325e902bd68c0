// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Jacchia 1970 thermospheric density model.
//
// Exospheric temperature from solar flux, geomagnetic index, season and the
// Sun's position relative to the spacecraft; a fixed temperature profile
// from 183 K at 90 km; mixed gas up to 105 km and diffusive equilibrium of
// N2, O2, O, Ar, He and H above; a seasonal-latitudinal correction below
// 170 km and a helium correction above 500 km. Valid from 90 km up. Works in
// g/cm^3 and per cm^3 inside; the final density is kg/km^3.

#include <array>
#include <cmath>
#include <cstdint>

namespace tavo {

// The solar and geomagnetic inputs of the mission file.
struct SolarActivity {
  double solarFlux = 0.0;         // 1e-22 W m^-2 Hz^-1, daily 10.7 cm flux F
  double solarFluxAverage = 0.0;  // 1e-22 W m^-2 Hz^-1, averaged 10.7 cm flux Fbar
  double geomagneticIndex = 0.0;  // planetary index Ap
};

// Day number in the year, 1 January = 1 (Gregorian leap-year rule).
std::int16_t dayOfYear(std::int16_t year, std::int16_t month, std::int16_t day);

struct DensitySunPosition {
  double rightAscension = 0.0;  // rad, [0, 2pi)
  double declination = 0.0;     // rad
};
// The model's own Sun: mean longitude only (no equation of the centre) on the
// ecliptic of date, at universal time utHours (h) of the date.
DensitySunPosition densitySunPosition(std::int16_t year, std::int16_t month, std::int16_t day,
                                      double utHours);

struct DensitySolarGeometry {
  double sunDeclination = 0.0;  // rad
  double hourAngle = 0.0;       // rad, the Sun's hour angle at the spacecraft, [-pi, pi]
  std::int16_t dayNumber = 0;   // 1 January = 1
  double yearFraction = 0.0;    // dayNumber / 365.2422
};
// Sun geometry at east longitude lambda (rad) and universal time utHours (h).
DensitySolarGeometry densitySolarGeometry(std::int16_t month, std::int16_t day, std::int16_t year,
                                          double utHours, double lambda);

// Exospheric temperature (K) at geodetic latitude phi (rad), for the Sun's
// declination and hour angle (rad) and the year fraction.
double exosphericTemperature(double phi, double sunDeclination, double hourAngle, double yearFraction,
                             const SolarActivity& solar);

// Species order of the profile: N2, O2, O, Ar, He, H.
enum DensitySpecies : int { speciesN2, speciesO2, speciesO, speciesAr, speciesHe, speciesH };

struct DensityProfile {
  double temperature = 0.0;                 // K at h
  std::array<double, 6> logNumberDensity{};  // log10 per cm^3; see densityProfile
  double meanMolecularWeight = 0.0;         // g/mol
  double density = 0.0;                     // g/cm^3
  double logDensity = 0.0;                  // log10 of density
};
// Temperature, composition and density at altitude h (km, >= 90) for the
// exospheric temperature tInf (K). Up to 105 km the gas is mixed and the
// hydrogen log is 0. Above, the species logs are clamped at 0 from below; below
// 500 km hydrogen counts in the density but its log is reported as 0.
DensityProfile densityProfile(double h, double tInf);

// Correction to log10 density below 160 km for season and latitude phi (rad),
// for the day number N; zero above 160 km and at the equator, odd in phi.
double seasonalLatitudinalTerm(double h, double phi, int dayNumber);

struct HeliumCorrection {
  double logDensity = 0.0;        // log10 g/cm^3
  double logHeliumDensity = 0.0;  // log10 per cm^3
};
// Seasonal-latitudinal variation of helium at latitude phi for the Sun's
// declination (rad), applied to log10 density and log10 helium number density.
HeliumCorrection heliumVariation(double logDensity, double logHeliumDensity, double phi,
                                 double sunDeclination);

// Integral of f from a to b by repeated Simpson rule with interval halving:
// from 2 up to 1024 intervals, stopping when two successive values agree to a
// relative 1e-4. a == b gives 0.
template <class F>
double simpsonIntegral(F&& f, double a, double b) {
  double previous = 0.0;
  double trapezoid = (b - a) * (f(a) + f(b)) / 2.0;
  double s = 0.0;
  int intervals = 1;
  for (int j = 1; j <= 10; ++j) {
    intervals *= 2;
    const double dz = (b - a) / intervals;
    double oddSum = 0.0;
    for (int k = 1; k < intervals; k += 2) oddSum += f(a + k * dz);
    s = trapezoid + 4.0 * dz * oddSum;  // three times the Simpson value
    if (std::abs(s) * 0.0001 - std::abs(s - previous) >= 0.0) break;
    previous = s;
    trapezoid = (trapezoid + s) / 4.0;
  }
  return s / 3.0;
}

// Density (kg/km^3) on the date (month, day, year) at utHours (h) UT, east
// longitude lambda (rad), geodetic latitude phi (rad) and geodetic altitude h
// (km, at least 90).
double jacchia1970Density(std::int16_t month, std::int16_t day, std::int16_t year, double utHours,
                          double lambda, double phi, double h, const SolarActivity& solar);

}  // namespace tavo
