// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/PlotLog.hpp"

#include "astro/Calendar.hpp"

namespace tavo {

void recordPlotPoint(PlotLog& log, PlotQuantity quantity, const OutputPlan& plan, double t, const StateVector& state,
                     const OrbitalElements& elements, const AuxiliaryGeometry& geometry,
                     const ForceModel& forces, const PlotLogFullHook& drawFullLog) {
  // A log that was filled elsewhere (the plotter) to capacity starts afresh
  // rather than writing past its end.
  if (log.plotPointCount < 0 || log.plotPointCount >= plotLogCapacity) log.plotPointCount = 0;
  log.plotPointCount = static_cast<std::int16_t>(log.plotPointCount + 1);
  const auto n = static_cast<std::size_t>(log.plotPointCount);
  log.points[n] = {static_cast<float>(daysSinceEpoch(t, plan.epochTime)),
                   static_cast<float>(plotQuantityValue(quantity, {state, elements, geometry, &forces}))};
  if (log.plotPointCount == plotLogCapacity) {
    if (drawFullLog) drawFullLog(log);
    log.points[1] = log.points[plotLogCapacity];
    log.plotPointCount = 1;
  }
}

}  // namespace tavo
