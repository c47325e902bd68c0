// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The mission set-up: the small immutable model records of a run, built from
// the mission record (which holds the file's values) and nothing else. The
// force terms, the event geometry and the integrator read these records; none
// of them sees the mission record itself.

#include "dynamics/ForceModels.hpp"
#include "dynamics/Integrator.hpp"
#include "events/SiteGeometry.hpp"
#include "input/MissionTimes.hpp"
#include "input/RunSettings.hpp"
#include "mission/ModelSet.hpp"
#include "orbit/EarthModel.hpp"
#include "propagation/RunPlan.hpp"
#include "quantities/RunOutputs.hpp"

namespace tavo {

// The Earth constants of the mission with the j2 of its gravity field, the
// flattening f = 1 / (value read), the Julian date of its epoch date and the
// sidereal angle there.
EarthModel earthModelOf(const RunSettings& settings, double j2);

// The geopotential of the mission: its truncation and the constants it uses.
GravityModel gravityModelOf(const RunSettings& settings, double j2);

// km^2/kg: 1e-6 Cd A / m of the drag coefficient, area (m^2) and mass (kg);
// 0 for a mass of 0.
double ballisticFactorOf(const RunSettings& settings);

// Every force term's record: geopotential, drag, radiation pressure, Sun and Moon.
ForceModels forceModelsOf(const RunSettings& settings, double j2);

// The ground site in radians (read in degrees; the altitude stays in metres).
GroundSite groundSiteOf(const RunSettings& settings);

// The integration tolerance of the mission and the first step of every
// integrate call (180 s).
IntegratorSettings integratorSettingsOf(const RunSettings& settings);

// The output points of the run: its times, the elements it reports and the
// geometries its tables and plot need.
OutputPlan outputPlanOf(const RunSettings& settings);

// What event mode looks for: the threshold in the code's internal unit, and
// the report interval, the whole part of the print-step field.
EventPlan eventPlanOf(const RunSettings& settings);

// The tables of the mission, with the mission's name for their headers.
TablePlan tablePlanOf(const RunSettings& settings);

// The end-of-run plot of the mission.
PlotPlan plotPlanOf(const RunSettings& settings);

// Every model record of a run of the mission.
// j2 is that of the gravity field read for it (GravityField::j2).
RunModels runModelsOf(const RunSettings& settings, double j2);

// The model records of a run of the mission under the chosen model set. The
// modern set gives the Earth, the output plan and the integrator its own
// time scales, Earth orientation, Sun and Moon (frames/ModernSky.hpp) and
// carries the step; where it cannot be built for the mission (an epoch
// before 1960, a run beyond the Earth orientation file, an ellipsoid that
// is not oblate) the records say why in RunModels::refusal.
RunModels runModelsOf(const RunSettings& settings, double j2, const ModelChoice& choice);

}  // namespace tavo
