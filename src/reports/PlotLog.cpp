/*
 * Turns each output point of a run into one pair of days and quantity and appends it to a
 * fixed-size log. recordPlotPoint picks the slot, gets the selected quantity from
 * plotQuantityValue and hands a full log to the caller's hook before the next series begins. The
 * log's count carries over from call to call; rows beyond it may still hold pairs of an earlier
 * series.
 */
#include "reports/PlotLog.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "dynamics/ForceModel.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"
#include "events/AuxiliaryGeometry.hpp"

namespace tavo {

namespace {

// A cubic kilometre holds 1e9 cubic metres, so 1 kg/km^3 is 1e-9 kg/m^3.
constexpr double kilogramsPerCubicKilometreToPerCubicMetre = 1e-9;
constexpr double millionths = 1000000.0;

double magnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

double plotQuantityValue(int plotQuantity, const StateVector& state, const OrbitalElements& elements,
                         const AuxiliaryGeometry& geometry, const ForceModel& forces) {
  switch (plotQuantity) {
    case 1: return elements.semimajorAxis();
    case 2: return elements.eccentricity();
    case 3: return elements.inclination() * radiansToDegrees;
    case 4: return elements.argumentOfPerigee() * radiansToDegrees;
    case 5: return elements.raan() * radiansToDegrees;
    case 6: return elements.trueAnomaly() * radiansToDegrees;
    case 7: return elements.argumentOfLatitude() * radiansToDegrees;
    case 8: return elements.geodeticAltitude();
    case 9: return elements.perigeeAltitude();
    case 10: return elements.apogeeAltitude();
    case 11: return forces.atmosphericDensity * kilogramsPerCubicKilometreToPerCubicMetre;
    case 12:
      // A drag acceleration equal to standardGravity, 0.00980665 km/s^2, gives 1000000.
      return magnitude(forces.dragAccel[0], forces.dragAccel[1], forces.dragAccel[2]) * millionths /
             standardGravity;
    case 13: return state[0];
    case 14: return state[1];
    case 15: return state[2];
    case 16: return magnitude(state[0], state[1], state[2]);
    case 17: return state[3];
    case 18: return state[4];
    case 19: return state[5];
    case 20: return elements.speed();
    case 21: return geometry.site.azimuth * radiansToDegrees;
    case 22: return geometry.site.elevation * radiansToDegrees;
    case 23: return geometry.site.range;
    case 24: return geometry.site.rangeRate;
    case 25: return geometry.shadow.penumbraAngle * radiansToDegrees;
    case 26: return geometry.shadow.umbraAngle * radiansToDegrees;
    case 27: return geometry.shadow.sunOrbitPlaneAngle * radiansToDegrees;
    case 28: return geometry.shadow.phaseAngle * radiansToDegrees;
    default: return 0.0;
  }
}

void recordPlotPoint(PlotLog& log, const RunSettings& settings, const OutputPlan& plan, double t, const StateVector& state,
                     const OrbitalElements& elements, const AuxiliaryGeometry& geometry,
                     const ForceModel& forces, const PlotLogFullHook& drawFullLog) {
  // A log that was filled elsewhere (the plotter) to capacity starts afresh
  // rather than writing past its end.
  if (log.plotPointCount < 0 || log.plotPointCount >= plotLogCapacity) log.plotPointCount = 0;
  // The count is raised before it serves as the index, so the first pair lands in points[1] and
  // row 0 stays the flag row. The check above leaves at most 1999 here, so n cannot pass 2000, the
  // array's last row.
  log.plotPointCount = static_cast<std::int16_t>(log.plotPointCount + 1);
  const auto n = static_cast<std::size_t>(log.plotPointCount);
  log.points[n] = {static_cast<float>(daysSinceEpoch(t, plan.epochTime)),
                   static_cast<float>(plotQuantityValue(settings.plotQuantity, state, elements, geometry, forces))};
  if (log.plotPointCount == plotLogCapacity) {
    // The hook must run before the two lines below, which change points[1] and the count it reads.
    // Calling an empty std::function would throw, hence the test.
    if (drawFullLog) drawFullLog(log);
    // The carried point fills one place, so the next series is full after 1999 more calls.
    log.points[1] = log.points[plotLogCapacity];
    log.plotPointCount = 1;
  }
}

}  // namespace tavo
