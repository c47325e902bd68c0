#include "mission/MissionSetup.hpp"

namespace tavo {

EarthModel earthModelOf(const RunSettings& s) {
  EarthModel earth;
  earth.mu = s.mu;
  earth.earthRadius = s.earthRadius;
  earth.flattening = s.flattening;
  earth.j2 = s.j2;
  earth.julianDate0 = s.julianDate0;
  earth.gst0 = s.gst0;
  return earth;
}

GravityModel gravityModelOf(const RunSettings& s) {
  GravityModel field;
  field.mu = s.mu;
  field.earthRadius = s.earthRadius;
  field.j2 = s.j2;
  field.gst0 = s.gst0;
  field.maxDegree = s.gravityMaxDegree;
  field.maxOrder = s.gravityMaxOrder;
  return field;
}

ForceModels forceModelsOf(const RunSettings& s) {
  ForceModels forces;
  forces.earth = earthModelOf(s);
  forces.gravity = gravityModelOf(s);
  forces.drag.enabled = s.dragEnabled;
  forces.drag.atmosphereModel = s.atmosphereModel;
  forces.drag.ballisticFactor = s.ballisticFactor;
  forces.drag.activity = {s.solarFlux, s.solarFluxAverage, s.geomagneticIndex};
  forces.radiationPressure.enabled = s.srpEnabled;
  forces.radiationPressure.coefficient = s.srpCoefficient;
  forces.radiationPressure.area = s.srpArea;
  forces.radiationPressure.spacecraftMass = s.spacecraftMass;
  forces.thirdBodies.sun = s.sunGravityEnabled;
  forces.thirdBodies.moon = s.moonGravityEnabled;
  return forces;
}

GroundSite groundSiteOf(const RunSettings& s) {
  return {s.siteLatitude, s.siteLongitude, s.siteAltitude};
}

IntegratorSettings integratorSettingsOf(const RunSettings& s) {
  IntegratorSettings integrator;
  integrator.tolerance = s.integrationTolerance;
  return integrator;
}

}  // namespace tavo
