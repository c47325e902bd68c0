// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The force-model context of one run: what the force terms read and the
// accumulators they write.
//
// Each force term overwrites its own accumulator (km/s^2, Earth-centred
// inertial); the equations of motion sum them in the order geopotential, drag,
// radiation pressure, Moon, Sun. A switched-off term contributes nothing
// because its accumulator keeps the zero that clearAccelerations left in it at
// the start of the run.

#include <memory>

#include "astro/Vector3.hpp"
#include "astro/EphemerisMemo.hpp"
#include "dynamics/CoefficientGroups.hpp"
#include "dynamics/ForceModels.hpp"
#include "dynamics/GravityTables.hpp"

namespace tavo {

// The U.S. 1976 density table that the drag term reads (defined with the
// atmosphere models).
struct AtmosphereTable;

struct ForceModel {
  ForceModels setup;                         // switches, constants, j2, gst0
  const GravityTables* gravity = nullptr;    // unnormalised C(n,m), S(n,m)
  const AtmosphereTable* atmosphere = nullptr;  // for AtmosphereModel::us1976
  // The coefficients of gravity rearranged for the field evaluation; none:
  // it reads the tables as they are.
  std::shared_ptr<const CoefficientGroups> groupedGravity;

  Vector3 geopotentialAccel{};  // km/s^2, Earth gravity including the central term
  Vector3 dragAccel{};          // km/s^2
  Vector3 srpAccel{};           // km/s^2
  Vector3 moonAccel{};          // km/s^2
  Vector3 sunAccel{};           // km/s^2
  double atmosphericDensity = 0.0;  // kg/km^3, of the last drag evaluation
  // The Sun and Moon of the latest times, for the radiation pressure and the
  // third-body terms.
  EphemerisMemo ephemerides;
};

// A force model of these records and tables, accumulators zero.
inline ForceModel makeForceModel(const ForceModels& setup, const GravityTables& gravity,
                                 const AtmosphereTable* atmosphere = nullptr) {
  ForceModel model;
  model.setup = setup;
  model.gravity = &gravity;
  model.atmosphere = atmosphere;
  model.groupedGravity = groupCoefficients(gravity);
  return model;
}

}  // namespace tavo
