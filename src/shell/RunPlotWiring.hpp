// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the end-of-run plot goes: on the screen in the interactive program,
// into picture files beside the tables in batch mode (BatchPlots).
//
// Both give the run driver its RunOptions::drawRunPlot, which the driver
// calls at the end of a run with plots (not after Esc) and at once when the
// plot log fills up; after a plot in the middle of a run the driver draws its
// run screen again and goes on.

#include <functional>
#include <string>

#include "graphics/RunPlot.hpp"
#include "input/RunSettings.hpp"
#include "reports/PlotLog.hpp"
#include "shell/ProgramContext.hpp"

namespace tavo {

using RunPlotHook = std::function<void(const PlotLog&)>;

// The plot waits on the screen for Esc (other keys are ignored), with
// "[Esc] = quit" centred on the last text row.
void waitForEscapeOnPlot(Console& console, GraphicsState& state, std::string& pictureName);

// The graphics session on a finished plot, printing with the program's
// printer configuration.
RunPlotSession programGraphicsSession(ProgramContext& context);

// Menu action 4's plot: drawRunPlot on the program's console and graphics
// state with the mission's settings, the session on the finished plot (the
// graphics session unless another is given), and back to the text screen.
RunPlotHook interactiveRunPlot(ProgramContext& context);
RunPlotHook interactiveRunPlot(ProgramContext& context, RunPlotSession session);

}  // namespace tavo
