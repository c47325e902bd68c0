// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The 28-field orbital element record.
//
// The field order is part of the interface: event thresholds, output tables,
// plot quantities and the summary screen address the fields by their number
// 1..28. Angles are radians; lengths km; speeds km/s; times s.

#include <array>

namespace tavo {

class CelestialModel;

enum ElementField : int {
  semimajorAxisField = 1,        // km
  eccentricityField = 2,         // -
  inclinationField = 3,          // rad, [0, pi]
  argumentOfPerigeeField = 4,    // rad, [0, 2pi)
  raanField = 5,                 // rad, [0, 2pi)
  trueAnomalyField = 6,          // rad, [0, 2pi)
  periodField = 7,               // s, Keplerian
  argumentOfLatitudeField = 8,   // rad, mod2pi(nu + w)
  nodeLongitudeField = 9,        // rad, Earth-fixed east longitude of the ascending node
  energyField = 10,              // km^2/s^2
  flightPathAngleField = 11,     // rad, [-pi/2, pi/2]
  rightAscensionField = 12,      // rad, [0, 2pi)
  declinationField = 13,         // rad
  geodeticLatitudeField = 14,    // rad
  eastLongitudeField = 15,       // rad, [0, 2pi)
  geodeticAltitudeField = 16,    // km
  perigeeRadiusField = 17,       // km
  apogeeRadiusField = 18,        // km
  perigeeSpeedField = 19,        // km/s
  apogeeSpeedField = 20,         // km/s
  perigeeAltitudeField = 21,     // km
  apogeeAltitudeField = 22,      // km
  perigeeLatitudeField = 23,     // rad
  apogeeLatitudeField = 24,      // rad
  meanMotionField = 25,          // rad/s
  meanAnomalyField = 26,         // rad, [0, 2pi)
  eccentricAnomalyField = 27,    // rad, [0, 2pi)
  speedField = 28,               // km/s
};

struct OrbitalElements {
  // values[k] holds field k (1..28); values[0] is not used.
  std::array<double, 29> values{};

  double& operator[](int k) { return values[static_cast<std::size_t>(k)]; }
  double operator[](int k) const { return values[static_cast<std::size_t>(k)]; }

  double& semimajorAxis() { return values[semimajorAxisField]; }
  double& eccentricity() { return values[eccentricityField]; }
  double& inclination() { return values[inclinationField]; }
  double& argumentOfPerigee() { return values[argumentOfPerigeeField]; }
  double& raan() { return values[raanField]; }
  double& trueAnomaly() { return values[trueAnomalyField]; }
  double& period() { return values[periodField]; }
  double& argumentOfLatitude() { return values[argumentOfLatitudeField]; }
  double& nodeLongitude() { return values[nodeLongitudeField]; }
  double& energy() { return values[energyField]; }
  double& flightPathAngle() { return values[flightPathAngleField]; }
  double& rightAscension() { return values[rightAscensionField]; }
  double& declination() { return values[declinationField]; }
  double& geodeticLatitude() { return values[geodeticLatitudeField]; }
  double& eastLongitude() { return values[eastLongitudeField]; }
  double& geodeticAltitude() { return values[geodeticAltitudeField]; }
  double& perigeeRadius() { return values[perigeeRadiusField]; }
  double& apogeeRadius() { return values[apogeeRadiusField]; }
  double& perigeeSpeed() { return values[perigeeSpeedField]; }
  double& apogeeSpeed() { return values[apogeeSpeedField]; }
  double& perigeeAltitude() { return values[perigeeAltitudeField]; }
  double& apogeeAltitude() { return values[apogeeAltitudeField]; }
  double& perigeeLatitude() { return values[perigeeLatitudeField]; }
  double& apogeeLatitude() { return values[apogeeLatitudeField]; }
  double& meanMotion() { return values[meanMotionField]; }
  double& meanAnomaly() { return values[meanAnomalyField]; }
  double& eccentricAnomaly() { return values[eccentricAnomalyField]; }
  double& speed() { return values[speedField]; }

  double semimajorAxis() const { return values[semimajorAxisField]; }
  double eccentricity() const { return values[eccentricityField]; }
  double inclination() const { return values[inclinationField]; }
  double argumentOfPerigee() const { return values[argumentOfPerigeeField]; }
  double raan() const { return values[raanField]; }
  double trueAnomaly() const { return values[trueAnomalyField]; }
  double period() const { return values[periodField]; }
  double argumentOfLatitude() const { return values[argumentOfLatitudeField]; }
  double nodeLongitude() const { return values[nodeLongitudeField]; }
  double energy() const { return values[energyField]; }
  double flightPathAngle() const { return values[flightPathAngleField]; }
  double rightAscension() const { return values[rightAscensionField]; }
  double declination() const { return values[declinationField]; }
  double geodeticLatitude() const { return values[geodeticLatitudeField]; }
  double eastLongitude() const { return values[eastLongitudeField]; }
  double geodeticAltitude() const { return values[geodeticAltitudeField]; }
  double perigeeRadius() const { return values[perigeeRadiusField]; }
  double apogeeRadius() const { return values[apogeeRadiusField]; }
  double perigeeSpeed() const { return values[perigeeSpeedField]; }
  double apogeeSpeed() const { return values[apogeeSpeedField]; }
  double perigeeAltitude() const { return values[perigeeAltitudeField]; }
  double apogeeAltitude() const { return values[apogeeAltitudeField]; }
  double perigeeLatitude() const { return values[perigeeLatitudeField]; }
  double apogeeLatitude() const { return values[apogeeLatitudeField]; }
  double meanMotion() const { return values[meanMotionField]; }
  double meanAnomaly() const { return values[meanAnomalyField]; }
  double eccentricAnomaly() const { return values[eccentricAnomalyField]; }
  double speed() const { return values[speedField]; }
};

// Fields 1..6 of elements: semimajor axis a (km), eccentricity e, inclination
// i, argument of perigee w, node raan and true anomaly nu (rad). The other
// fields keep their values.
inline void setClassicalElements(OrbitalElements& elements, double a, double e, double i, double w,
                                 double raan, double nu) {
  elements[semimajorAxisField] = a;
  elements[eccentricityField] = e;
  elements[inclinationField] = i;
  elements[argumentOfPerigeeField] = w;
  elements[raanField] = raan;
  elements[trueAnomalyField] = nu;
}

// The run values the element conversions read: set from the mission and
// gravity files, never built in.
struct OrbitConstants {
  double mu = 0.0;           // km^3/s^2
  double earthRadius = 0.0;  // km, equatorial
  double flattening = 0.0;   // f (the mission file gives 1/f)
  double j2 = 0.0;           // -C(2,0) of the gravity file
  double gst0 = 0.0;         // rad, Greenwich sidereal angle at simulation time 0
  // The Earth's orientation of a model set that brings its own (the modern
  // one): with it, the Earth-fixed quantities (node and east longitude, the
  // geodetic latitudes and altitudes) come from its Earth-fixed frame and
  // ellipsoid, and gst0 is not used. Null: the classic uniform turn from gst0.
  const CelestialModel* celestial = nullptr;
};

}  // namespace tavo
