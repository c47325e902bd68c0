// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "console/OutputBrowser.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

MenuActions standardMenuActions() {
  MenuActions actions;
  actions.browseOutputFile = [](ProgramContext& context) { browseOutputFile(context.console); };
  actions.readMissionFile = readMissionForRun;
  actions.runPropagation = [](ProgramContext& context) { runPropagation(context); };
  return actions;
}

}  // namespace tavo
