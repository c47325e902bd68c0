// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/RunPlotWiring.hpp"

#include <string_view>

#include "console/KeyInput.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/GraphicsSession.hpp"
#include "mission/MissionSetup.hpp"

namespace tavo {

void waitForEscapeOnPlot(Console& console, GraphicsState& state, std::string& /*pictureName*/) {
  constexpr std::string_view hint = "[Esc] = quit";
  // Half the hint's length is taken off column 40: its 12 characters start at 34 and end at 45.
  writeGraphicsText(console, state, state.textRows, 40 - static_cast<int>(hint.size()) / 2, hint);
  while (readKeyCode(console) != keyEsc) {
  }
}

RunPlotSession programGraphicsSession(ProgramContext& context) {
  // The context is captured by reference, so it must outlive the returned session. Its printer
  // configuration is looked up when the session runs, not here.
  return [&context](Console& console, GraphicsState& graphics, std::string& pictureName) {
    GraphicsSessionContext session{console, graphics, context.printerConfig};
    graphicsSession(session, pictureName);
  };
}

RunPlotHook interactiveRunPlot(ProgramContext& context) {
  return interactiveRunPlot(context, programGraphicsSession(context));
}

RunPlotHook interactiveRunPlot(ProgramContext& context, RunPlotSession session) {
  // The session is moved into the hook, which then owns it, while the context stays a reference.
  // Settings and gravity are therefore those in force when the plot is drawn.
  return [&context, session = std::move(session)](const PlotLog& log) {
    drawRunPlot(context.console, context.graphics, plotPlanOf(context.settings),
                forceModelsOf(context.settings, context.gravity.j2), log, session);
  };
}

}  // namespace tavo
