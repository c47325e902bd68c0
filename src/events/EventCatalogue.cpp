// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "events/EventCatalogue.hpp"

#include <array>

#include "astro/AngleHelpers.hpp"

namespace tavo {

namespace {

using U = ThresholdUnit;
using G = EventGeometry;
using A = EventAcceptance;

// Both shadow rows use this as the falling text and exitText as the rising one, because their
// value drops below zero on the way in.
constexpr const char* entrance = "  Entrance";
constexpr const char* exitText = "   Exit";

using P = EventPairing;

// Strict comparison: an angle exactly on the threshold does not pass the extra test.
bool above(double value, double threshold) { return value > threshold; }

// Index 0 is the row of no event; rows 1..15 are the codes. For the
// summaries: g = threshold - value rises as the value falls through the
// threshold (codes 2, 3, 4: above the threshold from the falling crossing);
// the shadow value is negative inside the penumbra (entrance as it falls);
// the site and limb values grow as they rise.
const std::array<EventKind, 16> catalogue = {{
    {},
    {"true anomaly", "the true anomaly passes the threshold (once a revolution)", "true anomaly, degrees",
     U::degrees, G::none, [](double thr, const OrbitalElements& e, double) { return e.trueAnomaly() - thr; },
     [](double thr, const OrbitalElements& e) { return above(e.trueAnomaly(), thr); }, A::always, "", "",
     "true anomaly passes threshold", P::cycle},
    {"geodetic altitude", "the geodetic altitude passes the threshold, going up or down", "geodetic altitude, km",
     U::asRead, G::none, [](double thr, const OrbitalElements& e, double) { return thr - e.geodeticAltitude(); },
     nullptr, A::always, "", "", "altitude above threshold", P::interval, true},
    {"declination", "the declination passes the threshold, going north or south", "declination, degrees",
     U::degrees, G::none, [](double thr, const OrbitalElements& e, double) { return thr - e.declination(); },
     nullptr, A::always, "", "", "declination above threshold", P::interval, true},
    {"flight-path angle", "the flight-path angle passes the threshold, either way", "flight-path angle, degrees",
     U::degrees, G::none, [](double thr, const OrbitalElements& e, double) { return thr - e.flightPathAngle(); },
     nullptr, A::always, "", "", "flight-path angle above threshold", P::interval, true},
    {"argument of latitude", "the argument of latitude passes the threshold (once a revolution)",
     "argument of latitude, degrees", U::degrees, G::none,
     [](double thr, const OrbitalElements& e, double) { return thr - e.argumentOfLatitude(); },
     [](double thr, const OrbitalElements& e) { return above(e.argumentOfLatitude(), thr); }, A::always, "", "",
     "argument of latitude passes threshold", P::cycle},
    {"east longitude", "the east longitude passes the threshold, going east", "east longitude, degrees",
     U::degrees, G::none, [](double thr, const OrbitalElements& e, double) { return e.eastLongitude() - thr; },
     [](double thr, const OrbitalElements& e) { return above(e.eastLongitude(), thr); }, A::always, "", "",
     "east longitude passes threshold", P::cycle},
    {"geodetic latitude", "the geodetic latitude passes the threshold, going north or south",
     "geodetic latitude, degrees", U::degrees, G::none,
     [](double thr, const OrbitalElements& e, double) { return e.geodeticLatitude() - thr; }, nullptr, A::always,
     "", "", "latitude above threshold", P::interval},
    {"ascending node", "the equator is crossed going north", "", U::ignored, G::none,
     [](double, const OrbitalElements& e, double) { return 0.0 - e.declination(); }, nullptr, A::northward, "", "",
     "ascending node to ascending node", P::cycle},
    {"descending node", "the equator is crossed going south", "", U::ignored, G::none,
     [](double, const OrbitalElements& e, double) { return 0.0 - e.declination(); }, nullptr, A::southward, "", "",
     "descending node to descending node", P::cycle},
    {"speed", "the speed passes the threshold, either way", "speed, km/s", U::asRead, G::none,
     [](double thr, const OrbitalElements& e, double) { return e.speed() - thr; }, nullptr, A::always, "", "",
     "speed above threshold", P::interval},
    {"Earth shadow", "the Earth's penumbra is entered or left", "", U::unused, G::shadow,
     [](double, const OrbitalElements&, double v) { return v; }, nullptr, A::always, entrance, exitText,
     "Earth shadow", P::interval, true},
    {"Moon shadow", "the Moon's penumbra is entered or left", "", U::unused, G::shadow,
     [](double, const OrbitalElements&, double v) { return v; }, nullptr, A::always, entrance, exitText,
     "Moon shadow", P::interval, true},
    {"ground-site rise/set", "the elevation seen from the ground site passes the threshold (rise or set)",
     "elevation mask at the ground site, degrees", U::degrees, G::site,
     [](double thr, const OrbitalElements&, double v) { return v - thr; }, nullptr, A::always, "   Set", "   Rise",
     "ground-site pass", P::interval},
    {"Moon rise/set", "the Moon's limb crosses the Earth's limb (rise or set)", "", U::unused, G::sensor,
     [](double, const OrbitalElements&, double v) { return v; }, nullptr, A::always, "  Set", "  Rise",
     "Moon above the limb", P::interval},
    {"Sun rise/set", "the Sun's limb crosses the Earth's limb (rise or set)", "", U::unused, G::sensor,
     [](double, const OrbitalElements&, double v) { return v; }, nullptr, A::always, "  Set", "  Rise",
     "Sun above the limb", P::interval},
}};

}  // namespace

// Row 0 exists in the table but is not an event, so code 0 is refused along with negative codes;
// with 16 rows the last accepted code is 15.
bool isCataloguedEvent(EventCode code) {
  const auto k = static_cast<int>(code);
  return k >= 1 && k < static_cast<int>(catalogue.size());
}

// The range check comes before the conversion to an index, so a negative or too large code read
// from a file lands on row 0 instead of outside the array. The reference points into the static
// table, so callers may keep it and must not expect a copy.
const EventKind& eventKind(EventCode code) {
  return catalogue[isCataloguedEvent(code) ? static_cast<std::size_t>(code) : 0];
}

// A value of 90 becomes about 1.5708 for code 3, stays 90 (km) for code 2 and becomes 0 for code
// 8. Convert once only: a second pass would scale an angle again.
double convertedThreshold(EventCode code, double valueRead) {
  switch (eventKind(code).thresholdUnit) {
    case ThresholdUnit::degrees: return valueRead * degreesToRadians;
    // The functions of codes 8 and 9 compare the declination with a literal 0 and do not read the
    // threshold, so this zero only keeps the stored value in line with them.
    case ThresholdUnit::ignored: return 0.0;
    case ThresholdUnit::asRead:
    case ThresholdUnit::unused: return valueRead;
  }
  return valueRead;
}

// The sign direction differs by row: with a 300 km threshold, climbing from 290 to 310 km takes g
// of code 2 from 10 to -10, while g of code 10 grows with speed. Codes 11 to 15 take their value
// from geometryValue alone, so it must belong to the same instant as the other evaluations of the
// search.
double eventFunction(EventCode code, double threshold, const OrbitalElements& e, double geometryValue,
                     double gPrevious) {
  const EventKind& kind = eventKind(code);
  return kind.eventFunction ? kind.eventFunction(threshold, e, geometryValue) : gPrevious;
}

// In degrees, with code 1 and a threshold of 10: moving from 5 to 15 turns g from -5 to 5, and 15
// is above 10, so the crossing stands. Wrapping from 350 to 5 turns g from 340 to -5, also a sign
// change, but 5 is not above 10 and it is dropped. Code 5 has g with the opposite sign, yet the
// same test works because it looks at the angle and not at g.
bool extraTestHolds(EventCode code, double threshold, const OrbitalElements& e) {
  const EventKind& kind = eventKind(code);
  return kind.extraTest ? kind.extraTest(threshold, e) : true;
}

// Codes 8 and 9 share one event function, which changes sign at both equator crossings; only this
// test tells them apart. It therefore needs the state at the refined crossing, where element 5 is
// the z-velocity. A z-velocity of exactly zero satisfies neither direction.
bool eventAccepted(EventCode code, const StateVector& stateAtEvent) {
  switch (eventKind(code).acceptance) {
    case EventAcceptance::northward: return stateAtEvent[5] > 0.0;
    case EventAcceptance::southward: return stateAtEvent[5] < 0.0;
    case EventAcceptance::always: return true;
  }
  // Reached only if the acceptance holds a value outside the enumeration; the crossing then
  // counts, as with always.
  return true;
}

// For code 13 with a mask of 5 degrees, an elevation going from 6 to 4 takes g from 1 to -1 (in
// degrees), which falls and gives the set text. Equal values count as rising. The choice rests on
// the sign of each row's event function, so reversing one means swapping its two texts and
// reconsidering startsFalling as well.
std::string eventTextFor(EventCode code, double g, double gPrevious) {
  const EventKind& kind = eventKind(code);
  return g < gPrevious ? kind.fallingText : kind.risingText;
}

}  // namespace tavo
