#include "platform/Console.hpp"

namespace tavo {

std::optional<KeyEvent> pollKey(Console& console) {
  console.presenter.present(console.screen, false);
  return console.keys.pollKey();
}

KeyEvent waitKey(Console& console) {
  console.presenter.present(console.screen, true);
  return console.keys.waitKey();
}

}  // namespace tavo
