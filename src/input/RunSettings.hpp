// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Everything a mission file says, in the file's units, and nothing else.
//
// Filled completely by each reading of a mission file and not changed by a
// run. What is derived from it lives elsewhere: the run's times in
// MissionTimes (input/MissionTimes.hpp, worked out by missionTimesOf), the
// Earth model with its flattening, j2 and sidereal angle at the epoch, and
// the other model records of a run, which the mission set-up
// (mission/MissionSetup.hpp) builds from this record and the gravity field.
// Every field gives its unit.

#include <array>
#include <cstdint>
#include <string>

#include "dynamics/ForceModels.hpp"
#include "events/EventCatalogue.hpp"
#include "quantities/RunOutputs.hpp"

namespace tavo {

enum class ElementsKind { osculating, mean };

struct RunSettings {
  std::string inputFileName;  // as chosen; also written into output headers

  std::int16_t epochMonth = 0, epochDay = 0, epochYear = 0;  // 1..12, day of the month, astronomical year
  double epochHours = 0.0, epochMinutes = 0.0, epochSecondsOfMinute = 0.0;  // h, min, s of UT

  double durationDays = 0.0;  // days, the run length

  bool eventMode = false;  // true: event search; false: fixed print steps
  double printStepMinutes = 0.0;  // min, as read; in event mode its whole part is the report interval
  EventCode eventCode{};          // as read; 1..15 have an event function
  double eventThreshold = 0.0;    // as read: degrees, km or km/s by event code (convertedThreshold)
  double searchStep = 0.0;        // s
  double integrationTolerance = 0.0;  // dimensionless, relative and absolute (km, km/s) per step
  double rootTolerance = 0.0;     // s

  double siteLatitude = 0.0;   // degrees, geodetic
  double siteLongitude = 0.0;  // degrees, east
  double siteAltitude = 0.0;   // metres

  ElementsKind initialElementsKind = ElementsKind::osculating;  // of initialElements
  ElementsKind outputElementsKind = ElementsKind::osculating;   // of the tables, summary and plots
  // a (km), e, i, w, raan, nu (angles in degrees, as read); index 0..5.
  std::array<double, 6> initialElements{};

  std::string gravityFileName;  // as written in the mission (DOS name)
  std::int16_t gravityMaxDegree = 0;  // 0..40, of the expansion
  std::int16_t gravityMaxOrder = 0;   // 0..40
  double mu = 0.0;           // km^3/s^2
  double earthRadius = 0.0;  // km
  double inverseFlattening = 0.0;  // dimensionless, 1 / f as read

  bool dragEnabled = false;
  double dragCoefficient = 0.0;  // dimensionless, Cd
  double dragArea = 0.0;        // m^2
  double spacecraftMass = 0.0;  // kg
  AtmosphereModel atmosphereModel{};  // as read: 1 U.S. 1976 table, 2 Jacchia 1970
  double solarFlux = 0.0;         // 1e-22 W m^-2 Hz^-1 (solar flux units), daily 10.7 cm flux
  double solarFluxAverage = 0.0;  // 1e-22 W m^-2 Hz^-1, averaged 10.7 cm flux
  double geomagneticIndex = 0.0;  // planetary index Ap, 2 nT units

  bool srpEnabled = false;
  double srpCoefficient = 0.0;  // dimensionless, reflectivity Cr
  double srpArea = 0.0;  // m^2

  bool sunGravityEnabled = false;
  bool moonGravityEnabled = false;

  bool summaryEnabled = false;
  double summaryPauseSeconds = 0.0;  // s, how long a summary page waits for C
  bool plotsEnabled = false;
  PlotQuantity plotQuantity{};  // as read; 1..28 name a quantity

  // The six output tables at tableIndex(table).
  OutputFiles outputFiles{};

  // Whether any output table is written.
  bool anyOutputFile() const { return tavo::anyOutputFile(outputFiles); }
};

}  // namespace tavo
