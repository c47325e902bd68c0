// The one place where the menu learns which operations this build has: each
// subsystem that supplies a menu operation sets its member here.

#include "shell/MainMenu.hpp"

namespace tavo {

MenuActions standardMenuActions() {
  MenuActions actions;
  return actions;
}

}  // namespace tavo
