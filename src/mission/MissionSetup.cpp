// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "mission/MissionSetup.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/SiderealTime.hpp"
#include "events/EventCatalogue.hpp"
#include "frames/ModernSky.hpp"

namespace tavo {

// Turns the flat mission record into the separate model records that the forces, integrator,
// output and event search read. Small builders each fill one record, and runModelsOf gathers them;
// its form with a ModelChoice builds the classic records first and then alters them for the other
// model set. The Earth constants come from earthModelOf wherever they are needed, so the records
// agree on them. Each call computes afresh from the settings and j2, with no state shared between
// calls.
EarthModel earthModelOf(const RunSettings& s, double j2) {
  EarthModel earth;
  earth.mu = s.mu;
  earth.earthRadius = s.earthRadius;
  // The mission holds the inverse: 298.257 becomes about 0.0033528.
  earth.flattening = 1.0 / s.inverseFlattening;
  earth.j2 = j2;
  earth.julianDate0 = missionTimesOf(s).julianDate0;
  earth.gst0 = apparentSiderealTime(earth.julianDate0);
  return earth;
}

// The factor 1e-6 turns square metres into square kilometres: a coefficient of 2.2, an area of 10
// and a mass of 1000 give 2.2e-8. The test for zero matters because forceModelsOf calls this with
// drag off too, when the mass may be 0.
double ballisticFactorOf(const RunSettings& s) {
  // Used only with drag on, where the reader has made sure the mass is positive.
  return s.spacecraftMass != 0.0 ? 1e-6 * s.dragCoefficient * s.dragArea / s.spacecraftMass : 0.0;
}

GravityModel gravityModelOf(const RunSettings& s, double j2) {
  const EarthModel earth = earthModelOf(s, j2);
  // The braces fill GravityModel by position, so this order has to follow the order of its fields.
  return {earth.mu, earth.earthRadius, earth.j2, earth.gst0, s.gravityMaxDegree, s.gravityMaxOrder};
}

ForceModels forceModelsOf(const RunSettings& s, double j2) {
  ForceModels forces;
  forces.earth = earthModelOf(s, j2);
  forces.gravity = gravityModelOf(s, j2);
  // A force that is switched off still gets its other values; the flag alone says whether it
  // counts.
  forces.drag.enabled = s.dragEnabled;
  forces.drag.atmosphereModel = s.atmosphereModel;
  forces.drag.ballisticFactor = ballisticFactorOf(s);
  forces.drag.coefficient = s.dragCoefficient;
  forces.drag.area = s.dragArea;
  forces.drag.spacecraftMass = s.spacecraftMass;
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
  return {s.siteLatitude * degreesToRadians, s.siteLongitude * degreesToRadians, s.siteAltitude};
}

IntegratorSettings integratorSettingsOf(const RunSettings& s) {
  IntegratorSettings integrator;
  // Only the tolerance comes from the mission; the other fields keep the defaults of
  // IntegratorSettings.
  integrator.tolerance = s.integrationTolerance;
  return integrator;
}

OutputPlan outputPlanOf(const RunSettings& s) {
  OutputPlan plan;
  const MissionTimes times = missionTimesOf(s);
  plan.epochTime = times.epochTime;
  plan.finalTime = times.finalTime;
  plan.printStep = times.printStep;
  plan.julianDate0 = times.julianDate0;
  plan.meanElements = s.outputElementsKind == ElementsKind::mean;
  // The geometries the tables, the plot and the event code read.
  auto needed = [&s](EventGeometry geometry) {
    // The event code counts whatever the event mode is, whereas a plot or table counts only when
    // enabled. One enabled table with site geometry is thus enough to set siteNeeded.
    if (eventKind(s.eventCode).geometry == geometry) return true;
    if (s.plotsEnabled && plotQuantityKind(s.plotQuantity).geometry == geometry) return true;
    for (OutputTable table : outputTables) {
      if (outputFileOf(s.outputFiles, table).enabled && outputTableKind(table).geometry == geometry) return true;
    }
    return false;
  };
  plan.siteNeeded = needed(EventGeometry::site);
  plan.shadowNeeded = needed(EventGeometry::shadow);
  plan.sensorNeeded = needed(EventGeometry::sensor);
  return plan;
}

EventPlan eventPlanOf(const RunSettings& s) {
  EventPlan plan;
  plan.eventMode = s.eventMode;
  plan.code = s.eventCode;
  plan.threshold = convertedThreshold(s.eventCode, s.eventThreshold);
  plan.searchStep = s.searchStep;
  plan.rootTolerance = s.rootTolerance;
  // The fraction is cut, not rounded: 2.9 gives 2, and 0.5 gives 0.
  plan.reportInterval = std::trunc(s.printStepMinutes);
  return plan;
}

TablePlan tablePlanOf(const RunSettings& s) { return {s.inputFileName, s.outputFiles}; }

PlotPlan plotPlanOf(const RunSettings& s) {
  // The mean flag follows the same setting as the output plan, so the plot and the reported
  // elements are of one kind.
  return {s.plotsEnabled, s.plotQuantity, s.outputElementsKind == ElementsKind::mean};
}

RunModels runModelsOf(const RunSettings& s, double j2) {
  RunModels models;
  models.forces = forceModelsOf(s, j2);
  models.integrator = integratorSettingsOf(s);
  models.site = groundSiteOf(s);
  models.output = outputPlanOf(s);
  models.events = eventPlanOf(s);
  return models;
}

RunModels runModelsOf(const RunSettings& s, double j2, const ModelChoice& choice) {
  RunModels models = runModelsOf(s, j2);
  // The classic set leaves here with the records untouched and with no sky built.
  if (choice.set == ModelSet::classic) return models;
  models.modelSet = modelSetName(choice.set);
  ModernSkyPlan plan;
  plan.year = s.epochYear;
  plan.month = s.epochMonth;
  plan.day = s.epochDay;
  // The times are those of the output plan already built, so the sky is made for the same span
  // that the run will cover.
  plan.epochTime = models.output.epochTime;
  plan.finalTime = models.output.finalTime;
  plan.earthRadius = models.forces.earth.earthRadius;
  plan.flattening = models.forces.earth.flattening;
  plan.earthOrientation = choice.earthOrientation;
  auto made = ModernSky::make(plan);
  // ModernSky::make returns either a reason or the sky. After a refusal the records already carry
  // the chosen set's name but still hold the classic Earth and output, so a caller has to look at
  // refusal before using them.
  if (auto* why = std::get_if<std::string>(&made)) {
    models.refusal = *why;
    return models;
  }
  const auto sky = std::get<std::shared_ptr<const ModernSky>>(made);
  // The Earth and the output plan share ownership of one constant sky, so forces and reported
  // quantities rest on the same time scales and orientation, and it lives as long as either
  // record.
  models.forces.earth.celestial = sky;
  models.output.celestial = sky;
  models.integrator.carryStep = true;
  return models;
}

}  // namespace tavo
