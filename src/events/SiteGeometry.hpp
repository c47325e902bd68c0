// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The spacecraft as seen from the mission's ground site: azimuth, elevation,
// slant range and range rate in the site's topocentric south-east-zenith frame,
// on the rotating, flattened Earth.
//
// The site event function of the run is elevation - minimum elevation,
// positive while the spacecraft is above the minimum elevation.

#include "astro/Vector3.hpp"
#include "orbit/EarthModel.hpp"

namespace tavo {

// The values of the last site evaluation (0 until the first one).
struct SiteGeometry {
  double azimuth = 0.0;    // rad, [0, 2pi), from north through east
  double elevation = 0.0;  // rad, [-pi/2, pi/2], above the site's horizontal plane
  double range = 0.0;      // km, slant range
  double rangeRate = 0.0;  // km/s, positive when receding
};

// The mission's ground site.
struct GroundSite {
  double latitude = 0.0;   // rad, geodetic
  double longitude = 0.0;  // rad, east
  double altitude = 0.0;   // metres above the ellipsoid
};

struct SiteInertialState {
  Vector3 position{};  // km, Earth-centred inertial
  Vector3 velocity{};  // km/s, the Earth's rotation only
};

// Inertial position and velocity of the site (on the ellipsoid of radius
// earth.earthRadius km and flattening earth.flattening) when its local
// sidereal angle is localSiderealTime (rad, measured from the inertial x axis).
SiteInertialState siteInertialState(double localSiderealTime, const EarthModel& earth, const GroundSite& site);

// Inertial position and velocity of the site at simulation time t (s): at the
// local sidereal angle mod2pi(earthRotationRate t + gst0 + longitude), or,
// under a model set with its own Earth orientation (earth.celestial), the
// site on that set's ellipsoid turned from the Earth-fixed frame into the
// inertial one, moving with the Earth's angular velocity.
SiteInertialState siteInertialStateAt(double t, const EarthModel& earth, const GroundSite& site);

// Site geometry at simulation time t (s) for the spacecraft state (km, km/s).
// The local sidereal angle is mod2pi(earthRotationRate t + gst0 + longitude);
// under a model set with its own Earth orientation the topocentric frame is
// that of the site's geodetic vertical in the Earth-fixed frame.
// Replaces all four fields of geometry. The azimuth of a spacecraft in the
// zenith follows atan2Positive's rule for a vanishing east component.
void siteGeometry(double t, const StateVector& state, const EarthModel& earth, const GroundSite& site,
                  SiteGeometry& geometry);

// rad/s: how fast the elevation of siteGeometry changes at simulation time t
// for the spacecraft state (km, km/s), from the spacecraft's motion relative
// to the rotating site and the turning of the site's zenith. Positive while
// the spacecraft rises; zero at the peak of a pass. Infinite or NaN for a
// spacecraft in the zenith or the nadir, where the elevation has no rate.
double siteElevationRate(double t, const StateVector& state, const EarthModel& earth, const GroundSite& site);

}  // namespace tavo
