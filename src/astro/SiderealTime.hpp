// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Greenwich sidereal time: the angle that turns inertial positions into
// Earth-fixed ones. Radians throughout.

#include <cstdint>

namespace tavo {

// Rotation rate of the Earth relative to the equinox, rad/s.
constexpr double earthRotationRate = 7.292115486e-05;

// Greenwich apparent sidereal time at Julian date jd (days, UT), rad in
// [0, 2pi): the standard mean sidereal time polynomial plus the equation of
// the equinoxes from the low-accuracy nutation series (four terms).
double apparentSiderealTime(double jd);
// Its mean part alone: Greenwich mean sidereal time at jd, rad in [0, 2pi).
double meanSiderealTime(double jd);

// Greenwich mean sidereal time of the density model, rad in [0, 2pi), from the
// 1900 formula 99.690983 + 36000.76893 T + 0.00038708 T^2 + 15 utHours degrees,
// T in Julian centuries from 1900 January 0, 12 h. T already contains the time
// of day and the 15 utHours term comes on top of it; the model was fitted so.
double meanSiderealTime1900(std::int16_t year, std::int16_t month, std::int16_t day, double utHours);

// Greenwich sidereal angle at simulation time t (s), given gst0 (rad), the
// angle at t = 0: gst0 + earthRotationRate t, reduced to [0, 2pi).
double siderealAngleAt(double gst0, double t);

}  // namespace tavo
