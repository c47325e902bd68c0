#include "dynamics/Integrator.hpp"

#include "dynamics/Drag.hpp"
#include "dynamics/EquationsOfMotion.hpp"

namespace tavo {

IntegrationResult integrate(ForceModel& model, const IntegratorHooks& hooks, double& t,
                            double tEnd, double h0, StateVector& x) {
  auto equations = [&model](double time, const StateVector& state) {
    return derivatives(model, time, state);
  };
  auto oncePerStep = [&model](double time, const StateVector& state) {
    // The Jacchia drag is evaluated here, at the start of the step, and held
    // in dragAccel for all its stages and retries.
    const RunSettings& s = *model.settings;
    if (s.dragEnabled && s.atmosphereModel == 2) dragAcceleration(model, time, state);
  };
  return integrateSystem(equations, oncePerStep, model.settings->integrationTolerance, hooks, t,
                         tEnd, h0, x);
}

}  // namespace tavo
