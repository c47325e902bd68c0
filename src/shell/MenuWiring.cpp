// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "graphics/GraphicsScreen.hpp"
#include "graphics/PictureDisplay.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {

MenuActions standardMenuActions() {
  MenuActions actions;
  actions.showPicture = [](ProgramContext& context, const std::string& fileName) {
    GraphicsSessionContext session{context.console, context.graphics, context.printerConfig};
    showPicture(session, fileName);
    closeGraphics(context.console, context.graphics, 0);
  };
  actions.readMissionFile = readMissionForRun;
  actions.runPropagation = [](ProgramContext& context) { runPropagation(context); };
  return actions;
}

}  // namespace tavo
