// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/EquationsOfMotion.hpp"

#include "dynamics/Drag.hpp"
#include "dynamics/Geopotential.hpp"
#include "dynamics/RadiationPressure.hpp"
#include "dynamics/ThirdBody.hpp"

namespace tavo {

StateVector derivatives(ForceModel& model, double t, const StateVector& x) {
  geopotentialAcceleration(model, t, x);
  // The optional perturbations, each only when its switch is on. Drag with
  // the Jacchia model is evaluated once per step by the integrator instead;
  // any other model number gives no drag.
  const ForceModels& s = model.setup;
  if (s.radiationPressure.enabled) srpAcceleration(model, t, x);
  if (s.thirdBodies.sun || s.thirdBodies.moon) thirdBodyAcceleration(model, t, x);
  if (s.drag.enabled && s.drag.atmosphereModel == AtmosphereModel::us1976) dragAcceleration(model, t, x);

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
