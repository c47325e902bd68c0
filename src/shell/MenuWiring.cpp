// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "console/OutputBrowser.hpp"
#include "plotter/Plotter.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/GraphicsSession.hpp"
#include "graphics/PictureDisplay.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

// loadAtmosphereTable stays unset, so runStartup falls back to loadStartupAtmosphere.
MenuActions standardMenuActions() {
  MenuActions actions;
  actions.browseOutputFile = [](ProgramContext& context) { browseOutputFile(context.console); };
  actions.showPicture = [](ProgramContext& context, const std::string& fileName) {
    GraphicsSessionContext session{context.console, context.graphics, context.printerConfig};
    showPicture(session, fileName);
    // Graphics are closed here, before chooseAndShowPicture resets the text screen.
    closeGraphics(context.console, context.graphics, 0);
  };
  actions.readMissionFile = readMissionForRun;
  // runPropagation is overloaded, so its bare name would be ambiguous here; the lambda selects the
  // version taking a ProgramContext.
  actions.runPropagation = [](ProgramContext& context) { runPropagation(context); };
  actions.runPlotter = [](ProgramContext& context) {
    // Both callbacks hold the context by reference. They are used while runPlotter works, and it
    // returns before this lambda's locals end.
    auto session = [&context](std::string& pictureName) {
      GraphicsSessionContext graphicsSessionContext{context.console, context.graphics, context.printerConfig};
      graphicsSession(graphicsSessionContext, pictureName);
    };
    auto browse = [&context] { browseOutputFile(context.console); };
    PlotterContext plotter{context.console, context.graphics, context.plotLog, session, browse};
    runPlotter(plotter);
  };
  return actions;
}

}  // namespace tavo
