#include "dynamics/Drag.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/SiderealTime.hpp"
#include "dynamics/AtmosphereTable.hpp"
#include "dynamics/Jacchia1970.hpp"

namespace tavo {

void dragAcceleration(ForceModel& model, double t, const StateVector& x) {
  const EarthModel& earth = model.setup.earth;
  const DragModel& drag = model.setup.drag;
  const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const GeodeticPoint g = geodeticFromGeocentric(r, arcsin(x[2] / r), earth.earthRadius, earth.flattening);
  const double h = g.geodeticAltitude;

  double rho = 0.0;
  if (drag.atmosphereModel == AtmosphereModel::us1976) {
    rho = model.atmosphere ? us1976Density(*model.atmosphere, h) : 0.0;
  } else if (h >= jacchiaLowerAltitude) {
    const CalendarDate date = calendarDate(julianDateAt(earth.julianDate0, t));
    const double utHours = date.secondsOfDay / 3600.0;
    const double rightAscension = atan2Positive(x[1], x[0]);
    const double eastLongitude = mod2pi(rightAscension - (t * earthRotationRate + earth.gst0));
    rho = jacchia1970Density(date.month, date.day, date.year, utHours, eastLongitude,
                             g.geodeticLatitude, h, drag.activity);
  }
  model.atmosphericDensity = rho;

  const Vector3 w = {x[3] + earthRotationRate * x[1], x[4] - earthRotationRate * x[0], x[5]};
  const double speed = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  for (int i = 0; i < 3; ++i) model.dragAccel[i] = w[i] * (-0.5) * rho * drag.ballisticFactor * speed;
}

}  // namespace tavo
