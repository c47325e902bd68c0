// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "console/KeyInput.hpp"
#include "plotter/Plotter.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

MenuActions standardMenuActions() {
  MenuActions actions;
  actions.readMissionFile = readMissionForRun;
  actions.runPropagation = [](ProgramContext& context) { runPropagation(context); };
  actions.runPlotter = [](ProgramContext& context) {
    // Until the graphics session is in this build the plot stays on the
    // screen until Esc; the browser, once it is, is the last member.
    auto session = [&context](std::string&) {
      while (waitAnyKey(context.console) != keyEsc) {
      }
    };
    PlotterContext plotter{context.console, context.graphics, context.plotLog, session, nullptr};
    runPlotter(plotter);
  };
  return actions;
}

}  // namespace tavo
