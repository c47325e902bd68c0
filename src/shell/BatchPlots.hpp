// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plots of a batch mission: each drawn on the mission's headless console
// with a graphics state of its own, and written as a PNG file and a picture
// pair (MISSION.PNG, .PIC, .PAR; the plots of a full plot log in the middle
// of the run MISSION_1.PNG ...) into the mission's output files, which put
// them in place when the run is over.

#include <string>

#include "dynamics/ForceModels.hpp"
#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"
#include "quantities/RunOutputs.hpp"
#include "shell/MissionOutputFiles.hpp"
#include "shell/RunPlotWiring.hpp"

namespace tavo {

class BatchPlotWriter {
 public:
  BatchPlotWriter(std::string missionName, const PlotPlan& plot, const ForceModels& forces, MissionOutputFiles& files)
      : missionName_(std::move(missionName)), plot_(plot), forces_(forces), files_(files) {}

  // The run driver's hook. A log of 2000 points is a plot in the middle of
  // the run (the driver restarts the log after it, so the end-of-run plot
  // never has 2000 points) and gets the next number.
  RunPlotHook hook(Console& console);

 private:
  std::string missionName_;
  PlotPlan plot_;
  ForceModels forces_;  // what the plot's annotation describes
  MissionOutputFiles& files_;
  GraphicsState graphics_;
  int midRunPlots_ = 0;
};

}  // namespace tavo
