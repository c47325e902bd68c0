// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plan of a run: when it starts and ends, where its output points fall
// and what its event search looks for. Built from the mission by the mission
// set-up, read by the propagation; times are SimTime seconds (since 0 h UT of
// the epoch date).

#include <memory>
#include <string>

#include "astro/Calendar.hpp"
#include "astro/CelestialModel.hpp"
#include "dynamics/ForceModels.hpp"
#include "dynamics/Integrator.hpp"
#include "events/EventCatalogue.hpp"
#include "events/SiteGeometry.hpp"

namespace tavo {

// How many intervals of step s cut the run from epochTime to finalTime (s)
// (fractional; 0 for a run length of 0 or below, which has a single interval).
inline double runIntervalCount(double epochTime, double finalTime, double step) {
  const double span = finalTime - epochTime;
  return span > 0.0 ? span / step : 0.0;
}

struct OutputPlan {
  double epochTime = 0.0;    // s, the first output point
  double finalTime = 0.0;    // s, the end of the run
  double printStep = 0.0;    // s, between output points in fixed-step mode
  double julianDate0 = 0.0;  // days, Julian date of simulation time 0 (the calendar's limits)
  bool meanElements = false; // the output points report mean elements
  // The geometries evaluated at every output point (for tables and plots).
  bool siteNeeded = false;
  bool shadowNeeded = false;
  bool sensorNeeded = false;
  // The calendar of the labels (tables, status, exports) under a model set
  // with its own time scales: true UTC; null: julianDate0 + t / 86400.
  std::shared_ptr<const CelestialModel> celestial;
};

// The calendar label of simulation time t (s): the plan's celestial model's,
// or the date and whole seconds of julianDate0 + t / 86400.
inline ClockLabel clockLabelAt(const OutputPlan& plan, double t) {
  if (plan.celestial) return plan.celestial->labelAt(t);
  ClockLabel label;
  label.julianDate = julianDateAt(plan.julianDate0, t);
  label.date = calendarDate(label.julianDate);
  return label;
}

struct EventPlan {
  bool eventMode = false;       // false: fixed print steps
  EventCode code{};             // as read; outside 1..15 nothing is ever found
  double threshold = 0.0;       // internal units of the code (rad, km, km/s)
  double searchStep = 0.0;      // s, the length of a search interval
  double rootTolerance = 0.0;   // s
  // Every reportInterval-th accepted event is reported (the whole part of the
  // mission's print-step field in event mode); below 1: none.
  double reportInterval = 0.0;
};

// Everything a propagation reads besides the coefficient and density tables.
struct RunModels {
  ForceModels forces;
  IntegratorSettings integrator;
  GroundSite site;
  OutputPlan output;
  EventPlan events;
  // The model set the records come from, for what the run writes about
  // itself ("classic" or "modern"); the propagation does not read it.
  std::string modelSet = "classic";
  // Not empty: the set-up could not build the models (a modern epoch before
  // UTC, a run beyond its Earth orientation data) and the run is refused
  // with this message.
  std::string refusal;

  // s: the print step in fixed-step mode, the search step in event mode.
  double stepOfTheRun() const { return events.eventMode ? events.searchStep : output.printStep; }
  // How many print or search intervals the run has.
  double intervalCount() const { return runIntervalCount(output.epochTime, output.finalTime, stepOfTheRun()); }
  // The inertial frame of the run's states: "GCRF" under a model set with
  // its own frames; the classic set's is the true equator and equinox of
  // date, "TOD" (its Greenwich angle is the apparent sidereal time).
  const char* inertialFrame() const {
    return forces.earth.celestial ? forces.earth.celestial->inertialFrameName() : "TOD";
  }
};

// The most print or search intervals a run may have. Each costs at least one
// integration step (13 derivative evaluations, some 35 us with the full force
// model), so a run of that many takes about an hour and a table of that many
// rows some 15 GB; a step far below the run's length (1e-6 s over a day,
// 8.6e10 intervals) would run for ever. A hundred years printed every minute
// are 5.3e7 intervals.
constexpr double maximumRunIntervals = 1e8;

}  // namespace tavo
