// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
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
#include "quantities/PlotQuantities.hpp"

namespace tavo {

constexpr int plotLogCapacity = 2000;

struct PlotLog {
  std::array<std::array<float, 2>, plotLogCapacity + 1> points{};
  std::int16_t plotPointCount = 0;  // pairs filled; 0 at the start of every run
};

// Called with the full log when its 2000th point is recorded: the caller draws
// the plot of those points at once and then puts its own screen back (the run
// draws the end-of-run plot, hides the cursor and draws its banner). May be
// empty: the log then just starts its next series.
using PlotLogFullHook = std::function<void(const PlotLog&)>;

// Appends the pair ((t - plan.epochTime) / 86400 days, the value of
// quantity at the point) for time t (s), both in single precision. At the
// 2000th point the hook is called, then the last point becomes point 1 of the
// next series (plotPointCount = 1), so that the next plot starts where the
// previous one ended: the 2001st point is point 2 of the new series.
void recordPlotPoint(PlotLog& log, PlotQuantity quantity, const OutputPlan& plan, double t, const StateVector& state,
                     const OrbitalElements& elements, const AuxiliaryGeometry& geometry,
                     const ForceModel& forces, const PlotLogFullHook& drawFullLog);

}  // namespace tavo
