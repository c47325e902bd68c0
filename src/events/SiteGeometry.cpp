// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "events/SiteGeometry.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/CelestialModel.hpp"
#include "astro/SiderealTime.hpp"

namespace tavo {

// Places a ground site in inertial space and derives from it the azimuth, elevation, range and
// range rate of a spacecraft. siteGeometry and siteInertialStateAt choose the Earth model: with
// earth.celestial set, its orientation matrix and angular velocity turn the site; otherwise a
// uniform rotation about the z axis does, through the local sidereal angle. Either way the site
// state comes first, then the line of sight, which is projected on the site's south, east and
// zenith axes. siteElevationRate differentiates that zenith projection analytically.
SiteInertialState siteInertialState(double localSiderealTime, const EarthModel& earth, const GroundSite& site) {
  const double f = earth.flattening;
  const double req = earth.earthRadius;
  const double phi = site.latitude;
  const double sinPhi = std::sin(phi);
  // 2f - f^2 is the squared eccentricity of the ellipsoid. d is 1 on the equator and 1 - f at the
  // poles.
  const double d = std::sqrt(1.0 - (2.0 * f - f * f) * sinPhi * sinPhi);
  // Horizontal and axial radii of the site; the altitude is read in metres.
  const double c = req / d + 0.001 * site.altitude;
  // The factor (1 - f)^2 flattens the axial radius. At a pole d = 1 - f, so s becomes (1 - f) req
  // plus the altitude, the polar radius.
  const double s = (1.0 - f) * (1.0 - f) * req / d + 0.001 * site.altitude;
  SiteInertialState inertial;
  inertial.position = {c * std::cos(phi) * std::cos(localSiderealTime),
                       c * std::cos(phi) * std::sin(localSiderealTime), s * sinPhi};
  // Cross product of a rotation vector along z with the position, so there is no z component. The
  // position must be filled in first.
  inertial.velocity = {-earthRotationRate * inertial.position[1], earthRotationRate * inertial.position[0], 0.0};
  return inertial;
}

namespace {

// The site as a point of the celestial model's ellipsoid (altitude in km).
GeodeticCoordinates geodeticSite(const GroundSite& site) {
  // GroundSite holds metres, the ellipsoid functions take kilometres.
  return {site.latitude, site.longitude, 0.001 * site.altitude};
}

SiteInertialState siteWithEarthOrientation(const CelestialModel& celestial, const EarthOrientation& orientation,
                                           const GroundSite& site) {
  SiteInertialState inertial;
  // The matrix leads from inertial to Earth-fixed, so the Earth-fixed site goes through its
  // inverse. The velocity below is built from this inertial position and depends on the order.
  inertial.position = rotatedBack(orientation.inertialToEarthFixed, celestial.earthFixedOf(geodeticSite(site)));
  inertial.velocity = crossProduct(orientation.angularVelocity, inertial.position);
  return inertial;
}

// siteGeometry under a model set with its own Earth orientation: the line of
// sight turned into the Earth-fixed frame, and there into the site's south,
// east and zenith.
void siteGeometryWithEarthOrientation(const CelestialModel& celestial, double t, const StateVector& state,
                                      const GroundSite& ground, SiteGeometry& geometry) {
  // One orientation serves both the site position and the turning of the line of sight, so the two
  // belong to the same instant.
  const EarthOrientation orientation = celestial.earthOrientation(t);
  const SiteInertialState site = siteWithEarthOrientation(celestial, orientation, ground);
  const Vector3 rho{state[0] - site.position[0], state[1] - site.position[1], state[2] - site.position[2]};
  geometry.range = vectorNorm(rho);
  // Only the direction is turned, since a rotation leaves the range as it is. The range must not
  // be zero here.
  const Vector3 u = rotated(orientation.inertialToEarthFixed,
                            {rho[0] / geometry.range, rho[1] / geometry.range, rho[2] / geometry.range});
  const double sPhi = std::sin(ground.latitude), cPhi = std::cos(ground.latitude);
  const double sLambda = std::sin(ground.longitude), cLambda = std::cos(ground.longitude);
  // u is Earth-fixed at this point, so the axes use the geographic longitude and not a sidereal
  // angle.
  const double south = sPhi * cLambda * u[0] + sPhi * sLambda * u[1] - cPhi * u[2];
  const double east = -sLambda * u[0] + cLambda * u[1];
  const double zenith = cPhi * cLambda * u[0] + cPhi * sLambda * u[1] + sPhi * u[2];
  geometry.elevation = arcsin(zenith);
  geometry.azimuth = atan2Positive(east, -south);
  const Vector3 relativeVelocity{state[3] - site.velocity[0], state[4] - site.velocity[1],
                                 state[5] - site.velocity[2]};
  // rho and the relative velocity are both still inertial. Their dot product needs no rotation,
  // and the site's own motion has already been subtracted.
  geometry.rangeRate = dotProduct(rho, relativeVelocity) / geometry.range;
}

// rad: the classic local sidereal angle of the site at t.
double localSiderealAngle(double t, const EarthModel& earth, const GroundSite& ground) {
  return mod2pi(earthRotationRate * t + earth.gst0 + ground.longitude);
}

}  // namespace

SiteInertialState siteInertialStateAt(double t, const EarthModel& earth, const GroundSite& site) {
  // The site's longitude enters through its geodetic coordinates on this path, and through the
  // sidereal angle on the other.
  if (earth.celestial) return siteWithEarthOrientation(*earth.celestial, earth.celestial->earthOrientation(t), site);
  return siteInertialState(localSiderealAngle(t, earth, site), earth, site);
}

void siteGeometry(double t, const StateVector& state, const EarthModel& earth, const GroundSite& ground,
                  SiteGeometry& geometry) {
  if (earth.celestial) {
    siteGeometryWithEarthOrientation(*earth.celestial, t, state, ground, geometry);
    return;
  }
  // The same theta places the site and orients its axes below; two different angles would tilt the
  // line of sight against the horizon.
  const double theta = localSiderealAngle(t, earth, ground);
  const SiteInertialState site = siteInertialState(theta, earth, ground);
  const Vector3 rho{state[0] - site.position[0], state[1] - site.position[1],
                    state[2] - site.position[2]};
  geometry.range = std::sqrt(rho[0] * rho[0] + rho[1] * rho[1] + rho[2] * rho[2]);
  const Vector3 u{rho[0] / geometry.range, rho[1] / geometry.range, rho[2] / geometry.range};

  const double sPhi = std::sin(ground.latitude);
  const double cPhi = std::cos(ground.latitude);
  const double sTheta = std::sin(theta);
  const double cTheta = std::cos(theta);
  // Projection of the inertial direction on the site's axes. For latitude 0 and theta 0 it reduces
  // to south = -u[2], east = u[1] and zenith = u[0].
  const double south = sPhi * cTheta * u[0] + sPhi * sTheta * u[1] - cPhi * u[2];
  const double east = -sTheta * u[0] + cTheta * u[1];
  const double zenith = cPhi * cTheta * u[0] + cPhi * sTheta * u[1] + sPhi * u[2];
  geometry.elevation = arcsin(zenith);
  geometry.azimuth = atan2Positive(east, -south);  // north is -south

  const Vector3 relativeVelocity{state[3] - site.velocity[0], state[4] - site.velocity[1],
                                 state[5] - site.velocity[2]};
  geometry.rangeRate = dotProduct(rho, relativeVelocity) / geometry.range;
}

// Differentiates sin(elevation) = u . zenith by the product rule, then divides by cos(elevation)
// to get the rate of the angle itself.
double siteElevationRate(double t, const StateVector& state, const EarthModel& earth, const GroundSite& ground) {
  const double theta = mod2pi(earthRotationRate * t + earth.gst0 + ground.longitude);
  const SiteInertialState site = siteInertialState(theta, earth, ground);
  const Vector3 rho{state[0] - site.position[0], state[1] - site.position[1], state[2] - site.position[2]};
  const double range = std::sqrt(rho[0] * rho[0] + rho[1] * rho[1] + rho[2] * rho[2]);
  const Vector3 u{rho[0] / range, rho[1] / range, rho[2] / range};
  const Vector3 v{state[3] - site.velocity[0], state[4] - site.velocity[1], state[5] - site.velocity[2]};
  // The zenith of the geodetic site and its turn with the Earth.
  const double cPhi = std::cos(ground.latitude);
  const Vector3 zenith{cPhi * std::cos(theta), cPhi * std::sin(theta), std::sin(ground.latitude)};
  // The zenith direction is fixed to the Earth, so it turns about z just as the site's position
  // does.
  const Vector3 zenithRate{-earthRotationRate * zenith[1], earthRotationRate * zenith[0], 0.0};
  // sin(elevation) = u . zenith; u turns with the part of v across it.
  const double along = dotProduct(u, v);
  // Removing the part of v along u leaves the motion that turns the line of sight. With u = (1, 0,
  // 0) and v = (7, 0, 0), along is 7 and uRate is zero, so only the zenith's turn remains.
  const Vector3 uRate{(v[0] - along * u[0]) / range, (v[1] - along * u[1]) / range, (v[2] - along * u[2]) / range};
  const double sinElevation = dotProduct(u, zenith);
  // The square root is cos(elevation): 1 on the horizon, 0 in the zenith or nadir.
  return (dotProduct(uRate, zenith) + dotProduct(u, zenithRate)) / std::sqrt(1.0 - sinElevation * sinElevation);
}

}  // namespace tavo
