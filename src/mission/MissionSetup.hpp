#pragma once
// The mission set-up: the small immutable model records of a run, built from
// the mission record (which holds the file's values) and nothing else. The
// force terms, the event geometry and the integrator read these records; none
// of them sees the mission record itself.

#include "dynamics/ForceModels.hpp"
#include "dynamics/Integrator.hpp"
#include "events/SiteGeometry.hpp"
#include "input/RunSettings.hpp"
#include "orbit/EarthModel.hpp"

namespace tavo {

// The Earth constants of the mission and its epoch's sidereal angle.
EarthModel earthModelOf(const RunSettings& settings);

// The geopotential of the mission: its truncation and the constants it uses.
GravityModel gravityModelOf(const RunSettings& settings);

// Every force term's record: geopotential, drag, radiation pressure, Sun and Moon.
ForceModels forceModelsOf(const RunSettings& settings);

// The ground site in radians (the altitude stays in metres).
GroundSite groundSiteOf(const RunSettings& settings);

// The integration tolerance of the mission and the first step of every
// integrate call (180 s).
IntegratorSettings integratorSettingsOf(const RunSettings& settings);

}  // namespace tavo
