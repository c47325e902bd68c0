// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "astro/SiderealTime.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"

namespace tavo {

namespace {

// Computes Greenwich sidereal angles in radians, each reduced by mod2pi on return. The apparent
// time adds a nutation correction to meanSiderealTime, the 1900 formula stands apart with its own
// epoch, and siderealAngleAt advances a given angle at a constant rate.
constexpr double j2000 = 2451545.0;      // Julian date of 2000 January 1, 12 h
constexpr double daysPerCentury = 36525.0;

}  // namespace

double apparentSiderealTime(double jd) {
  const double deg = degreesToRadians;
  const double arcsec = arcsecondsToRadians;
  const double t = (jd - j2000) / daysPerCentury;
  const double u = t / 100.0;

  // Mean longitudes of Sun (280.4665 deg) and Moon (218.3165 deg), and the
  // longitude of the Moon's ascending node.
  const double sunLongitude = mod2pi(36000.7698 * t * deg + 4.895063866544671);
  // The rate is in degrees and converted here; the added constant is already in radians.
  const double moonLongitude = mod2pi(481267.8813 * t * deg + 3.8103417364301966);
  const double node = mod2pi((125.04452 - 1934.136261 * t) * deg);

  const double nutationLongitude =
      (-17.20 * std::sin(node) - 1.32 * std::sin(2.0 * sunLongitude) -
       0.23 * std::sin(2.0 * moonLongitude) + 0.21 * std::sin(2.0 * node)) *
      arcsec;
  const double nutationObliquity =
      (9.20 * std::cos(node) + 0.57 * std::cos(2.0 * sunLongitude) +
       0.10 * std::cos(2.0 * moonLongitude) - 0.09 * std::cos(2.0 * node)) *
      arcsec;

  // Mean obliquity, a polynomial in u = centuries / 100; powers by repeated
  // multiplication.
  const double u2 = u * u;
  const double u3 = u2 * u;
  const double u4 = u3 * u;
  const double u5 = u4 * u;
  const double u6 = u5 * u;
  const double u7 = u6 * u;
  const double u8 = u7 * u;
  const double u9 = u8 * u;
  const double u10 = u9 * u;
  // In arcseconds until the last factor: at J2000 u is 0 and 84381.448 remains, about 23.44
  // degrees.
  const double meanObliquity =
      mod2pi((-4680.93 * u - 1.55 * u2 + 1999.25 * u3 - 51.38 * u4 - 249.67 * u5 - 39.05 * u6 +
              7.12 * u7 + 27.87 * u8 + 5.79 * u9 + 2.45 * u10 + 84381.448) *
             arcsec);
  const double trueObliquity = meanObliquity + nutationObliquity;

  // Projects the nutation in longitude onto the equator; its four terms sum to at most 18.96
  // arcseconds, so the correction stays small.
  return mod2pi(meanSiderealTime(jd) + nutationLongitude * std::cos(trueObliquity));
}

// At jd = 2451545 t is 0 and the two large terms leave 280.46061837 degrees, about 4.895 rad.
double meanSiderealTime(double jd) {
  const double t = (jd - j2000) / daysPerCentury;
  // Written in jd rather than jd - 2451545:
  // -884972278.411973 = 280.46061837 - 360.98564736629 * 2451545.
  return mod2pi((360.98564736629 * jd - 884972278.411973 + 0.000387933 * t * t -
                 t * t * t / 38710000.0) *
                degreesToRadians);
}

// For 1900 January 1, 0 h, t is 0.5 / 36525 and the sum is about 100.1838 degrees.
double meanSiderealTime1900(std::int16_t year, std::int16_t month, std::int16_t day, double utHours) {
  const double jd = julianDate(month, day, year, utHours);
  const double jd1900 = julianDate(1, 0, 1900, 12.0);  // 2415020.0
  const double t = (jd - jd1900) / daysPerCentury;
  const double degrees = 99.690983 + 36000.76893 * t + 0.00038708 * t * t + 15.0 * utHours;
  return mod2pi(degrees * degreesToRadians);
}

// After t = 86400 the product is about 6.30039 rad, so the angle ends about 0.0172 rad past gst0.
double siderealAngleAt(double gst0, double t) { return mod2pi(earthRotationRate * t + gst0); }

}  // namespace tavo
