// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The 28 plot quantities of a mission (line 182) and everything that depends
// on the quantity: its name and unit, the geometry its value needs, the value
// at an output point in the plot's unit, and the texts of its end-of-run
// plot. One row per quantity; the mission reader, the set-up, the plot log
// and the plot texts all take it from here.

#include <cstdint>
#include <string_view>

#include "events/EventCatalogue.hpp"
#include "quantities/QuantitySources.hpp"

namespace tavo {

// The plot quantity of a mission. A file may hold any whole number; one
// outside 1..28 names no quantity and plots 0.
enum class PlotQuantity : std::int16_t {
  semimajorAxis = 1,    // km
  eccentricity = 2,
  inclination = 3,      // deg
  argumentOfPerigee = 4,
  raan = 5,
  trueAnomaly = 6,
  argumentOfLatitude = 7,
  geodeticAltitude = 8,  // km
  perigeeAltitude = 9,
  apogeeAltitude = 10,
  atmosphericDensity = 11,  // kg/m^3
  dragDeceleration = 12,    // millionths of standard gravity
  positionX = 13,           // km
  positionY = 14,
  positionZ = 15,
  positionMagnitude = 16,
  velocityX = 17,  // km/s
  velocityY = 18,
  velocityZ = 19,
  speed = 20,
  siteAzimuth = 21,    // deg
  siteElevation = 22,  // deg
  slantRange = 23,     // km
  rangeRate = 24,      // km/s
  penumbraAngle = 25,  // deg
  umbraAngle = 26,
  sunOrbitPlaneAngle = 27,
  phaseAngle = 28,
};

constexpr int plotQuantityCount = 28;

constexpr PlotQuantity plotQuantityOf(std::int16_t code) { return static_cast<PlotQuantity>(code); }
constexpr int plotQuantityNumber(PlotQuantity q) { return static_cast<int>(q); }

// Standard gravity, km/s^2: the drag acceleration is plotted in millionths of it.
constexpr double standardGravity = 0.00980665;

struct PlotQuantityKind {
  std::string_view name;  // "semimajor axis"
  std::string_view unit;  // of the plotted value: "km", "deg", "kg/m^3", "micro-g", "km/s"; empty: none
  // The geometry record the value reads (none, site or shadow): the run
  // evaluates it at every output point of a plot of the quantity.
  EventGeometry geometry = EventGeometry::none;
  // The value at an output point in the plot's unit. Quantities of the
  // elements (1..10, 20) read the output elements, those of the state
  // (13..19) the state handed in.
  double (*value)(const QuantitySources&) = nullptr;
  // The plot's texts: the y title (with the degree sign appended when
  // degreeSign), the title (after the element-kind name when elementKind)
  // and the sub-title.
  std::string_view yTitle;
  bool degreeSign = false;
  bool elementKind = false;
  std::string_view title;
  std::string_view subTitle;
};

// Whether q names one of the 28 quantities.
bool isPlotQuantity(PlotQuantity q);

// The row of q; a number outside 1..28 gets the row of no quantity (no
// name, no geometry, value 0, no texts).
const PlotQuantityKind& plotQuantityKind(PlotQuantity q);

// The value of q at an output point in the plot's unit; 0 outside 1..28.
double plotQuantityValue(PlotQuantity q, const QuantitySources& sources);

}  // namespace tavo
