#pragma once
// The Earth of a mission: its constants and its orientation at the epoch.
// Built once per run from the mission record (mission set-up) and read by the
// force terms, the geometry of the events and the element conversions.

#include "orbit/OrbitalElements.hpp"

namespace tavo {

struct EarthModel {
  double mu = 0.0;           // km^3/s^2
  double earthRadius = 0.0;  // km, equatorial
  double flattening = 0.0;   // dimensionless f
  double j2 = 0.0;           // dimensionless, -C(2,0) of the gravity file
  double julianDate0 = 0.0;  // days, Julian date of 0 h UT of the epoch date (simulation time 0)
  double gst0 = 0.0;         // rad, Greenwich apparent sidereal angle at simulation time 0

  OrbitConstants orbitConstants() const { return {mu, earthRadius, flattening, j2, gst0}; }
};

}  // namespace tavo
