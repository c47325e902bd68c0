#pragma once
// The event search of event mode: the event functions of the fifteen event
// codes, the tests that decide whether a sign change is a crossing and whether
// a refined crossing is counted, the event texts, the bracketing root finder
// and the loop over the search intervals.
//
// Times are SimTime seconds; angles radians; lengths km; speeds km/s.

#include <functional>
#include <string>

#include "astro/Vector3.hpp"
#include "orbit/OrbitalElements.hpp"

namespace tavo {

// Event codes with a geometry record behind their event function.
constexpr bool isShadowEvent(int code) { return code == 11 || code == 12; }
constexpr bool isSiteEvent(int code) { return code == 13; }
constexpr bool isSensorEvent(int code) { return code == 14 || code == 15; }

// The event function g of an event code.
//   code: 1..15; threshold: in the code's internal unit (rad, km or km/s).
//   e: elements at the evaluated time (codes 1..10 read it).
//   geometryValue: codes 11, 12 the shadow event value, code 13 the site
//     elevation (rad), codes 14, 15 the limb event value; ignored otherwise.
//   gPrevious: returned unchanged for a code outside 1..15, which has no
//     event function, so that no sign change is ever seen.
double eventFunction(int code, double threshold, const OrbitalElements& e, double geometryValue,
                     double gPrevious);

// The extra test at the end of a search interval (elements there): codes 1, 5
// and 6 need the angle above the threshold, so that the sign change of an
// angle wrapping from just below 2 pi to just above 0 is not a crossing.
// True for every other code.
bool extraTestHolds(int code, double threshold, const OrbitalElements& e);

// Whether a refined crossing counts: code 8 needs a northward z-velocity at
// the event (km/s > 0), code 9 a southward one (< 0); every other code counts.
bool eventAccepted(int code, const StateVector& stateAtEvent);

// The event-type column text of a crossing, leading blanks included, chosen
// from g at the end and gPrevious at the start of its search interval: shadow
// codes "  Entrance"/"   Exit", the site code "   Rise"/"   Set", sensor codes
// "  Set"/"  Rise". Codes 1..10 have no text (empty).
std::string eventTextFor(int code, double g, double gPrevious);

// Brent's method (zeroin) on a bracketing interval [tA, tB], at most 50
// iterations, stopping when half the bracket is within
// 2e-10 |b| + 0.5 rootTolerance (s) or g is exactly 0. Returns the last
// estimate b, also when the iterations run out. g is called once per trial
// time, the two interval ends first.
double findEventTime(double tA, double tB, double rootTolerance,
                     const std::function<double(double)>& g);

// What the loop over the search intervals works on: the run driver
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
