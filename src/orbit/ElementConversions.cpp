// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "orbit/ElementConversions.hpp"

#include <cmath>
#include <numbers>

#include "astro/AngleHelpers.hpp"
#include "astro/CelestialModel.hpp"
#include "astro/SiderealTime.hpp"
#include "orbit/Kepler.hpp"

namespace tavo {

namespace {

bool allFinite(const StateVector& s) {
  for (double x : s) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

// The orbit plane of a retrograde orbit so close to the equator (within about
// 1e-8 rad of 180 deg) that 1 + hhat3 rounds to 0 and the equinoctial
// parameters have no finite value. The plane is then described from the
// opposite pole, cot(i/2) sin raan and cot(i/2) cos raan, and f, g are the
// frame the equinoctial one tends to there: f the node direction turned back
// by raan within the plane, g = hhat x f. The node is taken as 0 within
// 1e-10 rad of 180 deg, as it is near 0 deg: the tiny components of hhat that
// would give it are rounding noise for an integrated state. Returns i (rad,
// close to pi), with raan, fhat and ghat.
double retrogradeFrame(const Vector3& hhat, double& raan, Vector3& fhat, Vector3& ghat) {
  const double pr = hhat[0] / (1.0 - hhat[2]);
  const double qr = -hhat[1] / (1.0 - hhat[2]);
  const double s = std::sqrt(pr * pr + qr * qr);
  const double i = pi - 2.0 * std::atan(s);
  // The direction of (pr, qr) from unit components: atan2Positive's absolute
  // tolerance of 1e-8 is larger than both.
  raan = pi - i > nearZeroElementTolerance ? atan2Positive(pr / s, qr / s) : 0.0;
  const Vector3 node{std::cos(raan), std::sin(raan), 0.0};
  const Vector3 ahead = crossProduct(hhat, node);
  const double c = std::cos(raan), sn = std::sin(raan);
  fhat = {c * node[0] - sn * ahead[0], c * node[1] - sn * ahead[1], c * node[2] - sn * ahead[2]};
  ghat = {sn * node[0] + c * ahead[0], sn * node[1] + c * ahead[1], sn * node[2] + c * ahead[2]};
  return i;
}

}  // namespace

namespace {

// A state with the classical elements of its orbit.
struct StateOrbit {
  Vector3 r, v;       // km, km/s
  double rmag, vmag;  // km, km/s
  double a, e, i, raan, argp, nu;  // km, -, rad
  double nodeLongitude;  // rad, of the node from Greenwich
  double greenwich;      // rad, the Greenwich angle at the state's time
  bool hasNode;          // false: an equatorial orbit, whose node is taken at raan 0
  Vector3 fhat, ghat;    // the unit vectors f, g of the orbit plane
};

// The classical elements of the state at time t; false when the state
// describes no closed orbit (not finite, radial motion, a >= infinity or
// e >= 1).
bool classicalElementsOf(double t, const StateVector& state, const OrbitConstants& constants, StateOrbit& o) {
  const double mu = constants.mu;
  const double eps = nearZeroElementTolerance;
  if (!allFinite(state) || !(mu > 0.0)) return false;

  const Vector3 r = positionOf(state);
  const Vector3 v = velocityOf(state);
  const double rmag = vectorNorm(r);
  const double vmag = vectorNorm(v);
  if (!(rmag > 0.0)) return false;
  const Vector3 rhat = unitVector(r);

  const Vector3 h = crossProduct(r, v);
  if (!(vectorNorm(h) > 0.0)) return false;  // radial motion
  const Vector3 hhat = unitVector(h);

  const Vector3 vOverMu{v[0] / mu, v[1] / mu, v[2] / mu};
  const Vector3 vxh = crossProduct(vOverMu, h);
  const Vector3 eVec{vxh[0] - rhat[0], vxh[1] - rhat[1], vxh[2] - rhat[2]};

  const double a = 1.0 / (2.0 / rmag - vmag * vmag / mu);
  if (!(a > 0.0) || !std::isfinite(a)) return false;

  const double greenwich = earthRotationRate * t + constants.gst0;
  double i = 0.0;
  double raan = 0.0;
  double nodeLongitude = 0.0;
  bool hasNode = true;
  Vector3 fhat, ghat;  // the unit vectors f, g of the orbit plane
  if (1.0 + hhat[2] != 0.0) {
    // Equinoctial parameters p = tan(i/2) sin raan, q = tan(i/2) cos raan.
    const double p = hhat[0] / (1.0 + hhat[2]);
    const double q = -hhat[1] / (1.0 + hhat[2]);
    const double k = 1.0 / (1.0 + p * p + q * q);
    fhat = {k * (1.0 - p * p + q * q), k * (2.0 * p * q), k * (-2.0 * p)};
    ghat = {k * (2.0 * p * q), k * (1.0 + p * p - q * q), k * (2.0 * q)};
    i = 2.0 * std::atan(std::sqrt(p * p + q * q));
    if (i > eps) {
      raan = atan2Positive(p, q);
      nodeLongitude = mod2pi(raan - greenwich);
    } else {
      nodeLongitude = mod2pi(greenwich);
      hasNode = false;
    }
  } else {
    i = retrogradeFrame(hhat, raan, fhat, ghat);
    nodeLongitude = mod2pi(raan - greenwich);
  }

  const double he = dotProduct(eVec, ghat);
  const double ke = dotProduct(eVec, fhat);
  const double x = dotProduct(r, fhat);
  const double y = dotProduct(r, ghat);

  const double e = std::sqrt(he * he + ke * ke);
  if (!(e < 1.0)) return false;
  const double trueLongitude = atan2Positive(y, x);

  double argp = 0.0;
  if (e > eps) {
    const double perigeeLongitude = atan2Positive(he, ke);
    argp = mod2pi(perigeeLongitude - raan);
  }
  const double nu = mod2pi(trueLongitude - raan - argp);
  o = {r, v, rmag, vmag, a, e, i, raan, argp, nu, nodeLongitude, greenwich, hasNode, fhat, ghat};
  return true;
}

// The east longitude (rad, [0, 2pi)) of an Earth-fixed direction.
double longitudeOf(const Vector3& earthFixed) {
  const double lambda = std::atan2(earthFixed[1], earthFixed[0]);
  return lambda < 0.0 ? lambda + 2.0 * std::numbers::pi : lambda;
}

// The Earth-fixed fields of elements from the Earth orientation of a model
// set that brings its own: the sub-satellite point, the node's longitude,
// and the geodetic altitude and latitude of the perigee and the apogee, whose
// direction in the orbit plane (fhat, ghat) lies at the longitude raan +
// argp. An orbit without a node (equatorial) takes, as the classic
// conversion does, the angle of the Greenwich meridian from the inertial x
// axis, here the negated longitude of that axis.
void setEarthFixedElements(const StateOrbit& o, const CelestialModel& model, double t, OrbitalElements& el) {
  const Matrix3 m = model.earthOrientation(t).inertialToEarthFixed;
  const GeodeticCoordinates sub = model.geodeticOf(rotated(m, o.r));
  el[geodeticLatitudeField] = sub.latitude;
  el[eastLongitudeField] = sub.longitude;
  el[geodeticAltitudeField] = sub.altitude;
  if (o.hasNode) {
    el[nodeLongitudeField] = longitudeOf(rotated(m, {std::cos(o.raan), std::sin(o.raan), 0.0}));
  } else {
    const double xAxis = longitudeOf(rotated(m, {1.0, 0.0, 0.0}));
    el[nodeLongitudeField] = xAxis > 0.0 ? 2.0 * std::numbers::pi - xAxis : 0.0;
  }
  const double c = std::cos(o.raan + o.argp), s = std::sin(o.raan + o.argp);
  const Vector3 perigee{c * o.fhat[0] + s * o.ghat[0], c * o.fhat[1] + s * o.ghat[1], c * o.fhat[2] + s * o.ghat[2]};
  const double rp = el[perigeeRadiusField], ra = el[apogeeRadiusField];
  const GeodeticCoordinates low = model.geodeticOf(rotated(m, {rp * perigee[0], rp * perigee[1], rp * perigee[2]}));
  const GeodeticCoordinates high =
      model.geodeticOf(rotated(m, {-ra * perigee[0], -ra * perigee[1], -ra * perigee[2]}));
  el[perigeeAltitudeField] = low.altitude;
  el[perigeeLatitudeField] = low.latitude;
  el[apogeeAltitudeField] = high.altitude;
  el[apogeeLatitudeField] = high.latitude;
}

// Fields 7..28 of elements from the state and its classical elements.
void setDerivedElements(const StateOrbit& o, const OrbitConstants& constants, OrbitalElements& el) {
  const double mu = constants.mu;
  const Vector3& r = o.r;
  const double a = o.a, e = o.e, i = o.i, argp = o.argp, nu = o.nu, rmag = o.rmag, vmag = o.vmag;
  const double ea = eccentricFromTrueAnomaly(nu, e);
  const double ma = ea - e * std::sin(ea);

  const double theta = mod2pi(o.greenwich);
  const double xf = std::cos(theta) * r[0] + std::sin(theta) * r[1];
  const double yf = std::cos(theta) * r[1] - std::sin(theta) * r[0];
  const double eastLongitude = atan2Positive(yf, xf);

  const double energy = vmag * vmag * 0.5 - mu / rmag;
  const double period = twoPi * a * std::sqrt(a / mu);

  const double rp = a * (1.0 - e);
  const double ra = a * (1.0 + e);
  const double perigeeSpeed = std::sqrt(2.0 * mu * ra / (rp * (ra + rp)));
  const double apogeeSpeed = std::sqrt(2.0 * mu * rp / (ra * (ra + rp)));

  const double req = constants.earthRadius;
  const double f = constants.flattening;
  const double perigeeDeclination = arcsin(std::sin(i) * std::sin(argp));
  const GeodeticPoint perigee = geodeticFromGeocentric(rp, perigeeDeclination, req, f);
  const double apogeeDeclination = arcsin(std::sin(i) * std::sin(pi + argp));
  const GeodeticPoint apogee = geodeticFromGeocentric(ra, apogeeDeclination, req, f);

  const double flightPathAngle = arcsin(dotProduct(r, o.v) / (rmag * vmag));
  const double declination = arcsin(r[2] / rmag);
  const GeodeticPoint sub = geodeticFromGeocentric(rmag, declination, req, f);
  const double meanMotion = std::sqrt(mu / (a * a * a));
  const double rightAscension = atan2Positive(r[1], r[0]);

  el[periodField] = period;
  el[argumentOfLatitudeField] = mod2pi(nu + argp);
  el[nodeLongitudeField] = o.nodeLongitude;
  el[energyField] = energy;
  el[flightPathAngleField] = flightPathAngle;
  el[rightAscensionField] = rightAscension;
  el[declinationField] = declination;
  el[geodeticLatitudeField] = sub.geodeticLatitude;
  el[eastLongitudeField] = eastLongitude;
  el[geodeticAltitudeField] = sub.geodeticAltitude;
  el[perigeeRadiusField] = rp;
  el[apogeeRadiusField] = ra;
  el[perigeeSpeedField] = perigeeSpeed;
  el[apogeeSpeedField] = apogeeSpeed;
  el[perigeeAltitudeField] = perigee.geodeticAltitude;
  el[apogeeAltitudeField] = apogee.geodeticAltitude;
  el[perigeeLatitudeField] = perigee.geodeticLatitude;
  el[apogeeLatitudeField] = apogee.geodeticLatitude;
  el[meanMotionField] = meanMotion;
  el[meanAnomalyField] = ma;
  el[eccentricAnomalyField] = ea;
  el[speedField] = vmag;
}

}  // namespace

ElementsResult stateToElements(double t, const StateVector& state, const OrbitConstants& constants,
                               OrbitalElements& elements) {
  StateOrbit o;
  if (!classicalElementsOf(t, state, constants, o)) return ElementsResult::notClosedOrbit;
  setClassicalElements(elements, o.a, o.e, o.i, o.argp, o.raan, o.nu);
  setDerivedElements(o, constants, elements);
  if (constants.celestial) setEarthFixedElements(o, *constants.celestial, t, elements);
  return ElementsResult::closedOrbit;
}

ElementsResult elementsToState(const OrbitalElements& elements, const OrbitConstants& constants,
                               StateVector& state) {
  const double a = elements[semimajorAxisField];
  const double e = elements[eccentricityField];
  const double i = elements[inclinationField];
  const double argp = elements[argumentOfPerigeeField];
  const double raan = elements[raanField];
  const double nu = elements[trueAnomalyField];
  const double mu = constants.mu;
  for (double x : {a, e, i, argp, raan, nu}) {
    if (!std::isfinite(x)) return ElementsResult::notClosedOrbit;
  }
  if (!(a > 0.0) || !(std::fabs(e) < 1.0) || !(mu > 0.0)) return ElementsResult::notClosedOrbit;

  const double p = a * (1.0 - e * e);
  const double r = p / (1.0 + e * std::cos(nu));
  const double u = argp + nu;
  const double k = std::sqrt(mu / p);

  const double cO = std::cos(raan), sO = std::sin(raan);
  const double ci = std::cos(i), si = std::sin(i);
  const double cu = std::cos(u), su = std::sin(u);
  const double cw = std::cos(argp), sw = std::sin(argp);

  state[0] = r * (cO * cu - sO * ci * su);
  state[1] = r * (sO * cu + cO * ci * su);
  state[2] = r * si * su;
  state[3] = -k * (cO * (su + e * sw) + sO * ci * (cu + e * cw));
  state[4] = -k * (sO * (su + e * sw) - cO * ci * (cu + e * cw));
  state[5] = k * si * (cu + e * cw);
  return ElementsResult::closedOrbit;
}

}  // namespace tavo
