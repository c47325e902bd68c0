// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/Drag.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/CelestialModel.hpp"
#include "astro/SiderealTime.hpp"
#include "dynamics/AtmosphereTable.hpp"
#include "dynamics/Jacchia1970.hpp"

namespace tavo {

namespace {

// The acceleration -0.5 rho ballisticFactor |w| w for the density rho
// (kg/km^3) and the velocity w (km/s) relative to the atmosphere.
void applyDrag(ForceModel& model, double rho, const Vector3& w) {
  model.atmosphericDensity = rho;
  const double speed = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  for (int i = 0; i < 3; ++i) model.dragAccel[i] = w[i] * (-0.5) * rho * model.setup.drag.ballisticFactor * speed;
}

// Drag under a model set with its own Earth orientation: the altitude, the
// latitude and the longitude of the Earth-fixed position on the ellipsoid,
// the UTC date and time of day of the set's labels, and an atmosphere that
// turns with the Earth's angular velocity.
void dragWithEarthOrientation(ForceModel& model, const CelestialModel& celestial, double t, const StateVector& x) {
  const DragModel& drag = model.setup.drag;
  const EarthOrientation orientation = celestial.earthOrientation(t);
  const Vector3 r = positionOf(x);
  const GeodeticCoordinates point = celestial.geodeticOf(rotated(orientation.inertialToEarthFixed, r));
  double rho = 0.0;
  if (drag.atmosphereModel == AtmosphereModel::us1976) {
    rho = model.atmosphere ? us1976Density(*model.atmosphere, point.altitude) : 0.0;
  } else if (point.altitude >= jacchiaLowerAltitude) {
    const CalendarDate date = celestial.labelAt(t).date;
    rho = jacchia1970Density(date.month, date.day, date.year, date.secondsOfDay / 3600.0, point.longitude,
                             point.latitude, point.altitude, drag.activity);
  }
  const Vector3 carried = crossProduct(orientation.angularVelocity, r);
  applyDrag(model, rho, {x[3] - carried[0], x[4] - carried[1], x[5] - carried[2]});
}

}  // namespace

void dragAcceleration(ForceModel& model, double t, const StateVector& x) {
  const EarthModel& earth = model.setup.earth;
  if (earth.celestial) {
    dragWithEarthOrientation(model, *earth.celestial, t, x);
    return;
  }
  const DragModel& drag = model.setup.drag;
  const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double declination = arcsin(x[2] / r);

  double rho = 0.0;
  if (drag.atmosphereModel == AtmosphereModel::us1976) {
    // The table needs the altitude only.
    const double h = geodeticAltitudeFromGeocentric(r, declination, earth.earthRadius, earth.flattening);
    rho = model.atmosphere ? us1976Density(*model.atmosphere, h) : 0.0;
  } else if (const GeodeticPoint g = geodeticFromGeocentric(r, declination, earth.earthRadius, earth.flattening);
             g.geodeticAltitude >= jacchiaLowerAltitude) {
    const double h = g.geodeticAltitude;
    const CalendarDate date = calendarDate(julianDateAt(earth.julianDate0, t));
    const double utHours = date.secondsOfDay / 3600.0;
    const double rightAscension = atan2Positive(x[1], x[0]);
    const double eastLongitude = mod2pi(rightAscension - (t * earthRotationRate + earth.gst0));
    rho = jacchia1970Density(date.month, date.day, date.year, utHours, eastLongitude,
                             g.geodeticLatitude, h, drag.activity);
  }
  applyDrag(model, rho, {x[3] + earthRotationRate * x[1], x[4] - earthRotationRate * x[0], x[5]});
}

}  // namespace tavo
