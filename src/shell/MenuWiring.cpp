// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "console/OutputBrowser.hpp"
#include "console/KeyInput.hpp"
#include "plotter/Plotter.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

MenuActions standardMenuActions() {
  MenuActions actions;
  actions.browseOutputFile = [](ProgramContext& context) { browseOutputFile(context.console); };
  actions.readMissionFile = readMissionForRun;
  actions.runPropagation = [](ProgramContext& context) { runPropagation(context); };
  actions.runPlotter = [](ProgramContext& context) {
    // Until the graphics session is in this build the plot stays on the
    // screen until Esc.
    auto session = [&context](std::string&) {
      while (waitAnyKey(context.console) != keyEsc) {
      }
    };
    auto browse = [&context] { browseOutputFile(context.console); };
    PlotterContext plotter{context.console, context.graphics, context.plotLog, session, browse};
    runPlotter(plotter);
  };
  return actions;
}

}  // namespace tavo
