// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/Console.hpp"

namespace tavo {

bool openGraphicsScreen(Console& console, GraphicsMode mode) {
  const auto info = graphicsModeInfo(mode);
  if (!info) return false;
  // Must be read before setGraphicsMode, which gives the framebuffer the new mode and would hide a
  // change.
  const bool sameMode = console.framebuffer.mode == mode;
  setGraphicsMode(console.framebuffer, mode);
  // Reopening the current mode with its row count unchanged skips setScreenRows and leaves the
  // text rows alone.
  if (!sameMode || console.screen.rows != info->textRows) setScreenRows(console.screen, info->textRows);
  console.screen.graphicsMode = mode;
  return true;
}

void closeGraphicsScreen(Console& console) {
  closeGraphicsMode(console.framebuffer);
  console.screen.graphicsMode = GraphicsMode::none;
  setScreenRows(console.screen, textModeRows);
}

std::optional<KeyEvent> pollKey(Console& console) {
  console.presenter.present(console.screen, console.framebuffer, false);
  return console.keys.pollKey();
}

KeyEvent waitKey(Console& console) {
  // Forced because the read below may block: a picture held back by throttling would stay unseen
  // until a key came.
  console.presenter.present(console.screen, console.framebuffer, true);
  return console.keys.waitKey();
}

}  // namespace tavo
