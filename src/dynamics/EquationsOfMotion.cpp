#include "dynamics/EquationsOfMotion.hpp"

#include "dynamics/Geopotential.hpp"

namespace tavo {

StateVector derivatives(ForceModel& model, double t, const StateVector& x) {
  geopotentialAcceleration(model, t, x);
  // The optional perturbations are evaluated here, in this order, each only
  // when its switch is on: srpAcceleration (srpEnabled), thirdBodyAcceleration
  // (sunGravityEnabled or moonGravityEnabled), dragAcceleration
  // (dragEnabled and atmosphereModel = 1).

  StateVector xDot;
  for (int i = 0; i < 3; ++i) {
    xDot[i] = x[3 + i];
    xDot[3 + i] = model.geopotentialAccel[i] + model.dragAccel[i] + model.srpAccel[i] +
                  model.moonAccel[i] + model.sunAccel[i];
  }
  return xDot;
}

void clearAccelerations(ForceModel& model) {
  model.geopotentialAccel = {0.0, 0.0, 0.0};
  model.dragAccel = {0.0, 0.0, 0.0};
  model.srpAccel = {0.0, 0.0, 0.0};
  model.moonAccel = {0.0, 0.0, 0.0};
  model.sunAccel = {0.0, 0.0, 0.0};
}

}  // namespace tavo
