// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/Integrator.hpp"

#include "dynamics/Drag.hpp"
#include "dynamics/EquationsOfMotion.hpp"

namespace tavo {

IntegrationResult integrate(ForceModel& model, const IntegratorSettings& settings,
                            const IntegratorHooks& hooks, double& t, double tEnd, StateVector& x) {
  auto equations = [&model](double time, const StateVector& state) {
    return derivatives(model, time, state);
  };
  auto oncePerStep = [&model](double time, const StateVector& state) {
    // The Jacchia drag is evaluated here, at the start of the step, and held
    // in dragAccel for all its stages and retries.
    const DragModel& drag = model.setup.drag;
    if (drag.enabled && drag.atmosphereModel == AtmosphereModel::jacchia1970) dragAcceleration(model, time, state);
  };
  return integrateSystem(equations, oncePerStep, settings.tolerance, hooks, t, tEnd,
                         settings.initialStep, x);
}

}  // namespace tavo
