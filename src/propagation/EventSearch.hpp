// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The event search of event mode: the bracketing root finder and the loop
// over the search intervals. What depends on the event code (event
// functions, extra tests, acceptance, texts) is the events catalogue's.
//
// Times are SimTime seconds.

#include <functional>

namespace tavo {

// Brent's method (zeroin) on a bracketing interval [tA, tB], at most 50
// iterations, stopping when half the bracket is within
// 2e-10 |b| + 0.5 rootTolerance (s) or g is exactly 0. Returns the last
// estimate b, also when the iterations run out. g is called once per trial
// time, the two interval ends first.
double findEventTime(double tA, double tB, double rootTolerance,
                     const std::function<double(double)>& g);

// What the loop over the search intervals works on: the propagation
// implements it on the integrated orbit, tests on plain functions of time.
class EventSearchModel {
 public:
  virtual ~EventSearchModel() = default;
  // Advances the working orbit from tStart to tEnd (s). False when the user
  // asked to stop during the advance.
  virtual bool advance(double tStart, double tEnd) = 0;
  // The event function at the end of the interval just advanced to, with the
  // elements there remembered for extraTestHolds. gPrevious as eventFunction.
  virtual double valueAtIntervalEnd(double t, double gPrevious) = 0;
  // The extra test of the code with the values of valueAtIntervalEnd.
  virtual bool extraTestAtIntervalEnd() = 0;
  // A crossing was found in the interval ending at t with values g and
  // gPrevious: remember the state there as the start of every refinement
  // and set the event text.
  virtual void beginRefinement(double t, double g, double gPrevious) = 0;
  // The event function at time t, integrating from the interval end.
  virtual double eventFunctionAt(double t) = 0;
  // After eventFunctionAt(tEvent): whether the crossing counts (codes 8, 9).
  virtual bool acceptedAt(double tEvent) = 0;
  // Output of a reported event at tEvent.
  virtual void report(double tEvent) = 0;
  // The stop request of the user, also one made during a refinement.
  virtual bool abortRequested() = 0;
};

struct EventSearchSettings {
  double epochTime = 0.0;      // s, start of the first search interval
  double finalTime = 0.0;      // s, no crossing is processed in the interval reaching it
  double searchStep = 0.0;     // s, > 0
  double rootTolerance = 0.0;  // s
  double reportInterval = 0.0; // every reportInterval-th accepted event is reported; < 1: none
};

// Event mode after its setup: g0 is the event function at the epoch. Walks the
// search intervals from epochTime until one reaches finalTime or the user
// stops, refining every accepted sign change with findEventTime and reporting
// every reportInterval-th accepted event. An even number of crossings inside
// one interval cancels and is not seen.
void searchEvents(EventSearchModel& model, const EventSearchSettings& settings, double g0);

}  // namespace tavo
