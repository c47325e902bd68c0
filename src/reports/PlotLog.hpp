#pragma once
// The plot point log: the (time, quantity) pairs of a run from which the
// end-of-run plot is drawn, and which the interactive plotter refills from an
// output file.
//
// Stored in single precision, as the plots use them. Point n (1..2000) is
// points[n] = {days since the epoch, quantity}; points[0] is the flag row of
// the plot data array (both 0: column 1 is a data column).

#include <array>
#include <cstdint>
#include <functional>

#include "astro/Vector3.hpp"
#include "propagation/RunPlan.hpp"

namespace tavo {

struct RunSettings;
struct OrbitalElements;
struct AuxiliaryGeometry;
struct ForceModel;

constexpr int plotLogCapacity = 2000;

struct PlotLog {
  std::array<std::array<float, 2>, plotLogCapacity + 1> points{};
  std::int16_t plotPointCount = 0;  // pairs filled; 0 at the start of every run
};

// Standard gravity, km/s^2: the drag acceleration is plotted in millionths of it.
constexpr double standardGravity = 0.00980665;

// The quantity plotQuantity (1..28) at an output point, in the plot's unit:
//  1 semimajor axis (km), 2 eccentricity, 3..6 inclination, argument of
//  perigee, raan, true anomaly (deg), 7 argument of latitude (deg), 8..10
//  geodetic, perigee and apogee altitude (km) - all of `elements`;
//  11 forces.atmosphericDensity in kg/m^3 (x 1e-9); 12 |forces.dragAccel| in
//  millionths of standard gravity; 13..15 position x, y, z (km), 16 |r| (km),
//  17..19 velocity (km/s) - of `state`; 20 speed of `elements` (km/s);
//  21, 22 site azimuth and elevation (deg), 23 range (km), 24 range rate
//  (km/s); 25..28 penumbra, umbra, Sun-orbit-plane and phase angle (deg).
// Any other number has no quantity and gives 0.
double plotQuantityValue(int plotQuantity, const StateVector& state, const OrbitalElements& elements,
                         const AuxiliaryGeometry& geometry, const ForceModel& forces);

// Called with the full log when its 2000th point is recorded: the caller draws
// the plot of those points at once and then puts its own screen back (the run
// draws the end-of-run plot, hides the cursor and draws its banner). May be
// empty: the log then just starts its next series.
using PlotLogFullHook = std::function<void(const PlotLog&)>;

// Appends the pair ((t - plan.epochTime) / 86400 days, quantity
// settings.plotQuantity) for time t (s), both in single precision. At the
// 2000th point the hook is called, then the last point becomes point 1 of the
// next series (plotPointCount = 1), so that the next plot starts where the
// previous one ended: the 2001st point is point 2 of the new series.
void recordPlotPoint(PlotLog& log, const RunSettings& settings, const OutputPlan& plan, double t, const StateVector& state,
                     const OrbitalElements& elements, const AuxiliaryGeometry& geometry,
                     const ForceModel& forces, const PlotLogFullHook& drawFullLog);

}  // namespace tavo
