// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Earth of a mission: its constants and its orientation at the epoch.
// Built once per run from the mission record (mission set-up) and read by the
// force terms, the geometry of the events and the element conversions.

#include <memory>

#include "astro/CelestialModel.hpp"
#include "astro/Ephemeris.hpp"
#include "astro/EphemerisMemo.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

struct EarthModel {
  double mu = 0.0;           // km^3/s^2
  double earthRadius = 0.0;  // km, equatorial
  double flattening = 0.0;   // dimensionless f
  double j2 = 0.0;           // dimensionless, -C(2,0) of the gravity file
  double julianDate0 = 0.0;  // days, Julian date of 0 h UT of the epoch date (simulation time 0)
  double gst0 = 0.0;         // rad, Greenwich apparent sidereal angle at simulation time 0
  // The time scales, the Earth's orientation and the Sun and the Moon of a
  // model set that brings its own (the modern set); null for the classic
  // set, whose Earth turns uniformly from gst0 and whose Sun and Moon are
  // the series at julianDate0 + t / 86400.
  std::shared_ptr<const CelestialModel> celestial;

  OrbitConstants orbitConstants() const { return {mu, earthRadius, flattening, j2, gst0, celestial.get()}; }
};

// The Sun and the Moon at simulation time t (s) of the Earth's model set: its
// celestial model's, or else the series (through memo when one is given:
// the same values).
SunEphemeris sunAt(const EarthModel& earth, double t, EphemerisMemo* memo = nullptr);
MoonEphemeris moonAt(const EarthModel& earth, double t, EphemerisMemo* memo = nullptr);

}  // namespace tavo
