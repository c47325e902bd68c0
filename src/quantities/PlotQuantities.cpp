// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "quantities/PlotQuantities.hpp"

#include <array>
#include <cmath>

#include "astro/AngleHelpers.hpp"

namespace tavo {

namespace {

using G = EventGeometry;
using S = QuantitySources;

// Density arrives in kg/km^3 and is plotted in kg/m^3. A cubic kilometre holds 1e9 cubic metres,
// so 0.004 kg/km^3 becomes 4e-12 kg/m^3.
constexpr double kilogramsPerCubicKilometreToPerCubicMetre = 1e-9;
// Used with standardGravity to turn an acceleration in km/s^2 into micro-g: 9.80665e-9 km/s^2
// times 1e6, divided by 0.00980665, gives 1. The acceleration has to be in km/s^2 like
// standardGravity, or the ratio is off by the unit factor.
constexpr double millionths = 1000000.0;

// Euclidean length in the unit of its components, shared by the drag and position rows. The speed
// row does not use it: it asks the output elements, not the velocity part of the state.
double magnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
// Reads what the force model last stored and computes nothing, so the result belongs to this
// output point only if drag was last evaluated there. Without a force model it is 0, which a plot
// cannot tell from a true zero density.
double density(const S& s) { return s.forces ? s.forces->atmosphericDensity : 0.0; }
// Length of the stored drag acceleration, so the plotted deceleration carries no direction and is
// never negative.
double dragMagnitude(const S& s) {
  // Has to come before the reference below is bound, because forces may be null.
  if (!s.forces) return 0.0;
  const Vector3& a = s.forces->dragAccel;
  return magnitude(a[0], a[1], a[2]);
}

// Index 0 is the row of no quantity; rows 1..28 are the quantities.
const std::array<PlotQuantityKind, plotQuantityCount + 1> catalogue = {{
    {},
    {"semimajor axis", "km", G::none, [](const S& s) { return s.elements.semimajorAxis(); },
     "SMA (km)", false, true, "Semimajor Axis vs Time"},
    {"eccentricity", "", G::none, [](const S& s) { return s.elements.eccentricity(); },
     "Eccentricity", false, true, "Orbital Eccentricity vs Time"},
    {"inclination", "deg", G::none, [](const S& s) { return s.elements.inclination() * radiansToDegrees; },
     "Inclination", true, true, "Orbital Inclination vs Time"},
    {"argument of perigee", "deg", G::none,
     [](const S& s) { return s.elements.argumentOfPerigee() * radiansToDegrees; },
     "Arg of perigee", true, true, "Argument of Perigee vs Time"},
    {"right ascension of the ascending node", "deg", G::none,
     [](const S& s) { return s.elements.raan() * radiansToDegrees; }, "RAAN", true, true, "RAAN vs Time"},
    {"true anomaly", "deg", G::none, [](const S& s) { return s.elements.trueAnomaly() * radiansToDegrees; },
     "True anomaly", true, true, "True Anomaly vs Time"},
    {"argument of latitude", "deg", G::none,
     [](const S& s) { return s.elements.argumentOfLatitude() * radiansToDegrees; },
     "Arg latitude", true, true, "Argument of Latitude vs Time"},
    {"geodetic altitude", "km", G::none, [](const S& s) { return s.elements.geodeticAltitude(); },
     "Altitude (km)", false, true, "Geodetic Altitude vs Time"},
    {"perigee altitude", "km", G::none, [](const S& s) { return s.elements.perigeeAltitude(); },
     "Hp (km)", false, true, "Perigee Altitude vs Time"},
    {"apogee altitude", "km", G::none, [](const S& s) { return s.elements.apogeeAltitude(); },
     "Ha (km)", false, true, "Apogee Altitude vs Time"},
    {"atmospheric density", "kg/m^3", G::none,
     [](const S& s) { return density(s) * kilogramsPerCubicKilometreToPerCubicMetre; },
     "Density", false, false, "Atmospheric Density vs Time", "Density units = kg/m^3"},
    {"drag deceleration", "micro-g", G::none,
     [](const S& s) { return dragMagnitude(s) * millionths / standardGravity; },
     "Deceleration", false, false, "Drag Deceleration vs Time",
     "Deceleration units = micro-g's (9.80665E-6 m/sec^2)"},
    {"position x", "km", G::none, [](const S& s) { return s.state[0]; },
     "Rx (km)", false, false, "X-component of Position Vector vs Time"},
    {"position y", "km", G::none, [](const S& s) { return s.state[1]; },
     "Ry (km)", false, false, "Y-component of Position Vector vs Time"},
    {"position z", "km", G::none, [](const S& s) { return s.state[2]; },
     "Rz (km)", false, false, "Z-component of Position Vector vs Time"},
    {"position magnitude", "km", G::none, [](const S& s) { return magnitude(s.state[0], s.state[1], s.state[2]); },
     "Rmag (km)", false, false, "Position Magnitude vs Time"},
    {"velocity x", "km/s", G::none, [](const S& s) { return s.state[3]; },
     "Vx (kps)", false, false, "X-component of Velocity Vector vs Time"},
    {"velocity y", "km/s", G::none, [](const S& s) { return s.state[4]; },
     "Vy (kps)", false, false, "Y-component of Velocity Vector vs Time"},
    {"velocity z", "km/s", G::none, [](const S& s) { return s.state[5]; },
     "Vz (kps)", false, false, "Z-component of Velocity Vector vs Time"},
    {"speed", "km/s", G::none, [](const S& s) { return s.elements.speed(); },
     "Vmag (kps)", false, false, "Velocity Magnitude vs Time"},
    // The y titles of the site angles carry no degree sign.
    {"site azimuth", "deg", G::site, [](const S& s) { return s.geometry.site.azimuth * radiansToDegrees; },
     "Azimuth", false, false, "Azimuth Angle vs Time"},
    {"site elevation", "deg", G::site, [](const S& s) { return s.geometry.site.elevation * radiansToDegrees; },
     "Elevation", false, false, "Elevation Angle vs Time"},
    {"slant range", "km", G::site, [](const S& s) { return s.geometry.site.range; },
     "Slant Range", false, false, "Slant Range vs Time"},
    {"range rate", "km/s", G::site, [](const S& s) { return s.geometry.site.rangeRate; },
     "Range-rate", false, false, "Range-rate vs Time"},
    {"penumbra angle", "deg", G::shadow,
     [](const S& s) { return s.geometry.shadow.penumbraAngle * radiansToDegrees; },
     "Penumbra", true, false, "Penumbra Angle vs Time"},
    {"umbra angle", "deg", G::shadow, [](const S& s) { return s.geometry.shadow.umbraAngle * radiansToDegrees; },
     "Umbra angle", true, false, "Umbra Angle vs Time"},
    {"Sun-orbit-plane angle", "deg", G::shadow,
     [](const S& s) { return s.geometry.shadow.sunOrbitPlaneAngle * radiansToDegrees; },
     "Sun-OP angle", true, false, "Sun-Orbit Plane Angle vs Time"},
    {"phase angle", "deg", G::shadow, [](const S& s) { return s.geometry.shadow.phaseAngle * radiansToDegrees; },
     "Phase angle", true, false, "Phase Angle vs Time"},
}};

}  // namespace

// plotQuantityOf casts any 16-bit code without checking it, so a PlotQuantity may hold a number
// that no enumerator has. This is the range test that plotQuantityKind relies on: 1 and 28 pass,
// while 0, 29 and -5 do not.
bool isPlotQuantity(PlotQuantity q) {
  const int k = plotQuantityNumber(q);
  return k >= 1 && k <= plotQuantityCount;
}

// The reference points into the constant table, so callers may keep it and need not copy the row.
const PlotQuantityKind& plotQuantityKind(PlotQuantity q) {
  // The number itself is the index, and no row stores its own number: the table's order must match
  // the enum, or a quantity silently gets another's value and titles. The range test precedes the
  // cast because -1 as std::size_t would be a huge index. Thus 12 gives the drag deceleration row
  // and 29 gives row 0.
  return catalogue[isPlotQuantity(q) ? static_cast<std::size_t>(q) : 0];
}

// Site and shadow rows read the geometry record as it stands, so the caller must have filled the
// one named by the row's geometry for this point. For quantity 3, an inclination of pi/2 radians
// comes back as 90.
double plotQuantityValue(PlotQuantity q, const QuantitySources& sources) {
  const PlotQuantityKind& kind = plotQuantityKind(q);
  // Row 0 has no value function, and calling through its null pointer would be undefined; unknown
  // numbers therefore give 0. A result that is not finite is passed on unchanged.
  return kind.value ? kind.value(sources) : 0.0;
}

}  // namespace tavo
