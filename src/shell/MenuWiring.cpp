// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"

namespace tavo {

MenuActions standardMenuActions() {
  MenuActions actions;
  actions.readMissionFile = readMissionForRun;
  return actions;
}

}  // namespace tavo
