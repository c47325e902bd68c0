// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fifteen event codes of event mode and everything that depends on the
// code: the unit of its threshold, the geometry its event function needs, the
// event function, the extra test at the end of a search interval, the rule
// that decides whether a refined crossing counts, the event-type texts
// (shown in the event column of the table of the code's geometry) and how
// the event summaries pair its events. One row per code; the reader, the
// event search, the run start, the output tables and the event summaries all
// take it from here.
//
// Times are SimTime seconds; angles radians; lengths km; speeds km/s.

#include <cstdint>
#include <string>

#include "astro/Vector3.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

// The event code of a mission (line 41). A file may hold any whole number;
// one outside 1..15 has no event function and its search never sees a
// crossing.
enum class EventCode : std::int16_t {
  trueAnomaly = 1,         // nu passes the threshold (deg)
  geodeticAltitude = 2,    // altitude passes the threshold (km)
  declination = 3,         // declination passes the threshold (deg)
  flightPathAngle = 4,     // flight path angle passes the threshold (deg)
  argumentOfLatitude = 5,  // u passes the threshold (deg)
  eastLongitude = 6,       // east longitude passes the threshold (deg)
  geodeticLatitude = 7,    // geodetic latitude passes the threshold (deg)
  ascendingNode = 8,       // northward equator crossing
  descendingNode = 9,      // southward equator crossing
  speed = 10,              // speed passes the threshold (km/s)
  earthShadow = 11,        // entrance into and exit from the Earth's penumbra
  moonShadow = 12,         // the same for the Moon's penumbra
  siteElevation = 13,      // rise and set at the ground site above the threshold (deg)
  moonLimb = 14,           // the Moon rises or sets over the Earth's limb
  sunLimb = 15,            // the Sun rises or sets over the Earth's limb
};

constexpr EventCode eventCodeOf(std::int16_t code) { return static_cast<EventCode>(code); }

// How the threshold of line 44 is read.
enum class ThresholdUnit {
  degrees,      // converted to radians
  asRead,       // km or km/s, used as read
  ignored,      // the equator crossings: the value is replaced by 0
  unused,       // no threshold; the value stays as read
};

// The geometry record whose value the event function reads.
enum class EventGeometry { none, shadow, site, sensor };

// How the event summaries pair the reported events of a code into rows.
enum class EventPairing {
  none,      // no event function: nothing is ever found
  interval,  // a start event, then an end event (a pass, a shadow, a value above its threshold)
  cycle,     // every crossing ends one row and starts the next (a revolution)
};

// Whether a refined crossing counts.
enum class EventAcceptance {
  always,
  northward,  // z-velocity at the event > 0 km/s
  southward,  // z-velocity at the event < 0 km/s
};

struct EventKind {
  // What a mission's legend and the reference call the code ("true
  // anomaly", "ground-site rise/set"), the crossing its search finds, and
  // the quantity its threshold is compared with, with its unit (empty when
  // the threshold is not used).
  const char* name = "";
  const char* found = "";
  const char* threshold = "";
  ThresholdUnit thresholdUnit = ThresholdUnit::unused;
  EventGeometry geometry = EventGeometry::none;
  // g from the threshold (internal units), the elements at the evaluated
  // time and the value of the code's geometry (shadow or limb event value,
  // or site elevation, rad).
  double (*eventFunction)(double threshold, const OrbitalElements& e, double geometryValue) = nullptr;
  // The extra test at the end of a search interval; none: always true.
  bool (*extraTest)(double threshold, const OrbitalElements& e) = nullptr;
  EventAcceptance acceptance = EventAcceptance::always;
  // The event-type texts, leading blanks included: when g falls across the
  // interval (g < gPrevious) and otherwise. Empty: the code has none.
  const char* fallingText = "";
  const char* risingText = "";
  // The event summaries: the name of a row, and for intervals which crossing
  // starts one (true: the one where g falls).
  const char* summaryName = "no event";
  EventPairing pairing = EventPairing::none;
  bool startsFalling = false;
};

// The row of code; a code outside 1..15 gets the row of no event (no event
// function, no geometry, threshold kept as read).
const EventKind& eventKind(EventCode code);

// Whether code has a row of its own (1..15).
bool isCataloguedEvent(EventCode code);

// The threshold in internal units from the value of line 44.
double convertedThreshold(EventCode code, double valueRead);

// The event function g of code. gPrevious is returned unchanged for a code
// outside 1..15, so that no sign change is ever seen.
double eventFunction(EventCode code, double threshold, const OrbitalElements& e, double geometryValue,
                     double gPrevious);

// The extra test at the end of a search interval: codes 1, 5 and 6 need the
// angle above the threshold, so that the sign change of an angle wrapping
// from just below 2 pi to just above 0 is not a crossing. True otherwise.
bool extraTestHolds(EventCode code, double threshold, const OrbitalElements& e);

// Whether a refined crossing counts (the z-velocity rule of codes 8 and 9).
bool eventAccepted(EventCode code, const StateVector& stateAtEvent);

// The event-type text of a crossing with g at the end and gPrevious at the
// start of its search interval; empty for codes without texts.
std::string eventTextFor(EventCode code, double g, double gPrevious);

}  // namespace tavo
