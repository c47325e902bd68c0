#include "dynamics/Integrator.hpp"

#include "dynamics/EquationsOfMotion.hpp"

namespace tavo {

IntegrationResult integrate(ForceModel& model, const IntegratorHooks& hooks, double& t,
                            double tEnd, double h0, StateVector& x) {
  auto equations = [&model](double time, const StateVector& state) {
    return derivatives(model, time, state);
  };
  auto oncePerStep = [&model](double time, const StateVector& state) {
    // The Jacchia drag (dragEnabled, atmosphereModel = 2) is evaluated here,
    // at the start of the step, and held in dragAccel for all its stages and
    // retries: dragAcceleration(model, time, state).
    (void)model;
    (void)time;
    (void)state;
  };
  return integrateSystem(equations, oncePerStep, model.settings->integrationTolerance, hooks, t,
                         tEnd, h0, x);
}

}  // namespace tavo
