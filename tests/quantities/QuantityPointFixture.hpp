// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// An output point whose every plot quantity has a distinct, round value.

#include "astro/AngleHelpers.hpp"
#include "dynamics/ForceModel.hpp"
#include "events/AuxiliaryGeometry.hpp"
#include "orbit/OrbitalElements.hpp"
#include "propagation/RunPlan.hpp"

namespace tavo::testing {

// Fills one output point in its constructor and leaves the members public, so a test can hand them
// on as the sources of a quantity. Angles go in as radians.
struct PlotFixture {
  PlotFixture() {
    plan.epochTime = 45000.0;
    state = {-4123.5, 2000.0, 5000.0, 1.5, -7.25, 0.5};
    elements.semimajorAxis() = 6778.137;
    elements.eccentricity() = 0.001;
    elements.inclination() = 30.0 * degreesToRadians;
    elements.argumentOfPerigee() = 90.0 * degreesToRadians;
    elements.raan() = 180.0 * degreesToRadians;
    elements.trueAnomaly() = 270.0 * degreesToRadians;
    // Set in radians, unlike the angles above: 0.25 * 57.29577951308238 is about 14.32 degrees.
    elements.argumentOfLatitude() = 0.25;
    elements.geodeticAltitude() = 398.5;
    elements.perigeeAltitude() = 393.25;
    elements.apogeeAltitude() = 407.0;
    elements.speed() = 7.66;
    // One km^3 is 1e9 m^3, so this reads as 3.5e-6 kg/m^3.
    forces.atmosphericDensity = 3.5e3;  // kg/km^3
    // The 3-4-5 triangle keeps the magnitude exact on paper.
    forces.dragAccel = {3e-9, 0.0, -4e-9};  // |a| = 5e-9 km/s^2
    geometry.site = {45.0 * degreesToRadians, -5.0 * degreesToRadians, 1500.0, -2.5};
    geometry.shadow = {70.0 * degreesToRadians, 60.0 * degreesToRadians, -20.0 * degreesToRadians,
                       150.0 * degreesToRadians};
  }
  OutputPlan plan;
  StateVector state{};
  OrbitalElements elements;
  AuxiliaryGeometry geometry;
  ForceModel forces;
};

}  // namespace tavo::testing
