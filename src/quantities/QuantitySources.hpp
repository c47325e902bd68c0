// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the value of an output quantity is taken from at one output point:
// the state, the output elements (osculating or mean, as the run reports
// them), the geometry of the point and, for the drag quantities, the force
// model's accumulators.

#include "astro/Vector3.hpp"
#include "dynamics/ForceModel.hpp"
#include "events/AuxiliaryGeometry.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

struct QuantitySources {
  const StateVector& state;  // km, km/s, Earth-centred inertial
  const OrbitalElements& elements;
  const AuxiliaryGeometry& geometry;
  // The density and drag acceleration of the point's last drag evaluation;
  // none: they read as 0 (the tables never need them).
  const ForceModel* forces = nullptr;
};

}  // namespace tavo
