// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The force model of the reference integration, written from the published
// definitions of the program's models and not from its code: the field by
// GeographicLib's spherical-harmonic gradient (full normalisation), the
// program's Sun and Moon series, drag with a co-rotating atmosphere, point-mass
// third bodies and radiation pressure with the conical shadow switch.
//
// The Sun, the Moon and the Earth's orientation are replaceable, so that the
// same integration measures what a better ephemeris or frame would change.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ReferenceTypes.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"

namespace GeographicLib {
class SphericalHarmonic;
}

namespace tavo::validate {

// The program's fixed constants, as its force model defines them.
constexpr double earthRotationRate = 7.292115486e-05;  // rad/s
constexpr double moonMu = 4902.793;                     // km^3/s^2
constexpr double sunMu = 132712438000.0;                // km^3/s^2
constexpr double astronomicalUnit = 149597870.66;       // km

struct ReferenceModel {
  RunSettings settings;
  // The Earth's field about the Earth-fixed axes, central term included; null
  // for degree 0, where only the central term acts.
  std::shared_ptr<const GeographicLib::SphericalHarmonic> field;
  // U.S. 1976 densities (kg/km^3) at the 756 tabulated altitudes.
  std::vector<double> us1976;
  // Geocentric Sun and Moon at simulation time t (s).
  std::function<BodyState(double t)> sun;
  std::function<BodyState(double t)> moon;
  // The rotation from the inertial frame into the Earth-fixed one at t.
  std::function<Matrix3(double t)> inertialToEarthFixed;
  // The Earth's angular velocity (rad/s, inertial axes) that the atmosphere
  // turns with; null: the program's rate about the inertial z axis.
  std::function<Vec3(double t)> earthAngularVelocity;
  // The geodetic altitude and latitude of drag from the Earth-fixed position
  // (inertialToEarthFixed) rather than from the inertial one.
  bool geodeticInEarthFixedFrame = false;
  // Atmospheric density (kg/km^3) of the second model at t, position r (km),
  // geodetic altitude h (km) and geodetic latitude phi (rad); h >= 90.
  std::function<double(double t, const Vec3& r, double h, double phi)> thermosphere;
  // When set, the radiation pressure takes this shadow state instead of the
  // cone test: the located reference holds it between the switches.
  std::optional<bool> heldShadow;
};

// The cone test of the radiation pressure at r (km) with the Sun: in the
// shadow (penumbra counted), and a function of the position that is
// continuous and negative in the shadow, zero where the pressure switches
// (for orbits where the umbra's edge lies on the night side, sin of the
// Earth's angular radius less the umbra's above 0: every Earth orbit).
struct ShadowTest {
  bool inShadow = false;
  double boundary = 0.0;
};
ShadowTest radiationShadow(const RunSettings& settings, const Vec3& r, const BodyState& sun);
// The boundary function at time t (s) and state x.
double shadowBoundary(const ReferenceModel& model, double t, const State6& x);

// The model of a mission as read by the program's reader; the U.S. 1976
// table is read from the file us1976File ("" leaves it zero).
ReferenceModel makeReferenceModel(const RunSettings& settings, const GravityTables& gravity,
                                  const std::string& us1976File);

// The rotation about z by angle (rad): inertial to a frame turned by angle.
Matrix3 rotationZ(double angle);

// Total acceleration (km/s^2, inertial) at t (s) and state x.
Vec3 acceleration(const ReferenceModel& model, double t, const State6& x);

// The field alone (km/s^2, inertial, central term included).
Vec3 earthField(const ReferenceModel& model, double t, const Vec3& r);

// U.S. 1976 density (kg/km^3) at geodetic altitude h (km) by linear
// interpolation in the table; zero above 1000 km.
double us1976Density(const std::vector<double>& table, double h);

// Geodetic altitude (km) and latitude (rad) by the second-order series in the
// flattening that the program's model defines.
struct Geodetic {
  double altitude = 0.0;
  double latitude = 0.0;
};
Geodetic geodeticSeries(double r, double declination, double earthRadius, double flattening);

}  // namespace tavo::validate
