// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shows the text-screen model to the user.
//
// The model is updated at every write; a presenter copies it out when asked.
// present(force = false) may skip the copy when the last one is recent (the
// terminal throttles to a few dozen frames a second); force = true always
// copies, and is used before the program waits for a key.

#include "platform/Framebuffer.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // While a graphics mode is open (screen.graphicsMode != 0) the framebuffer
  // holds the picture and the screen's cells the text written over it.
  virtual void present(const TextScreen& screen, const Framebuffer& framebuffer, bool force) = 0;
  // Hands the terminal to another program (the editor) and takes it back.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// Tests and batch runs: nothing is shown.
class HeadlessPresenter : public Presenter {
 public:
  void present(const TextScreen&, const Framebuffer&, bool) override {}
  void suspend() override {}
  void resume() override {}
};

}  // namespace tavo
