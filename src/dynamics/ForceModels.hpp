// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The immutable records of a run's force terms, built from the mission by the
// mission set-up: what each term needs and nothing else.

#include <cstdint>

#include "dynamics/Jacchia1970.hpp"
#include "orbit/EarthModel.hpp"

namespace tavo {

// The geopotential: a spherical-harmonic expansion to (maxDegree, maxOrder)
// of the coefficient tables, about the Earth's centre.
struct GravityModel {
  double mu = 0.0;             // km^3/s^2
  double earthRadius = 0.0;    // km, the reference radius of the expansion
  double j2 = 0.0;             // dimensionless, the closed-form (2,0) term
  double gst0 = 0.0;           // rad, Greenwich angle at simulation time 0
  std::int16_t maxDegree = 0;  // 0..40
  std::int16_t maxOrder = 0;   // 0..40
};

// The atmosphere of the drag term (mission line 124). A mission may give
// any whole number: one that names neither model gives no drag.
enum class AtmosphereModel : std::int16_t {
  us1976 = 1,       // the U.S. 1976 density table (ATMOS76.DAT), at every derivative evaluation
  jacchia1970 = 2,  // the Jacchia 1970 model, once per integration step
};

constexpr AtmosphereModel atmosphereModelOf(std::int16_t number) { return static_cast<AtmosphereModel>(number); }
constexpr int atmosphereModelNumber(AtmosphereModel model) { return static_cast<int>(model); }

struct DragModel {
  bool enabled = false;
  AtmosphereModel atmosphereModel{};
  double ballisticFactor = 0.0;  // km^2/kg: 1e-6 Cd A / m, what the drag term reads
  // The values the ballistic factor is made of, as the mission gives them
  // (the plot's annotation shows them).
  double coefficient = 0.0;     // dimensionless, Cd
  double area = 0.0;            // m^2
  double spacecraftMass = 0.0;  // kg
  SolarActivity activity;
};

struct RadiationPressureModel {
  bool enabled = false;
  double coefficient = 0.0;     // dimensionless, Cr
  double area = 0.0;            // m^2
  double spacecraftMass = 0.0;  // kg
};

struct ThirdBodyModel {
  bool sun = false;
  bool moon = false;
};

// Everything the equations of motion of a run read besides the coefficient
// and density tables.
struct ForceModels {
  EarthModel earth;
  GravityModel gravity;
  DragModel drag;
  RadiationPressureModel radiationPressure;
  ThirdBodyModel thirdBodies;
};

}  // namespace tavo
