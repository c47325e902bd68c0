// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Two displays and two keyboards used as one: the window beside the terminal.
//
// PresenterPair shows every picture on both presenters. MergedKeySource
// takes keys from whichever source has one (the first is asked first), so
// the user can type into the window or the terminal alike; the Shift and
// Ctrl state is that of the source the last key came from.

#include <functional>

#include "platform/Keyboard.hpp"
#include "platform/Presenter.hpp"

namespace tavo {

class PresenterPair : public Presenter {
 public:
  PresenterPair(Presenter& first, Presenter& second) : first_(first), second_(second) {}
  void present(const TextScreen& screen, const Framebuffer& framebuffer, bool force) override {
    first_.present(screen, framebuffer, force);
    second_.present(screen, framebuffer, force);
  }
  void suspend() override {
    first_.suspend();
    second_.suspend();
  }
  void resume() override {
    first_.resume();
    second_.resume();
  }

 private:
  Presenter& first_;
  Presenter& second_;
};

class MergedKeySource : public KeySource {
 public:
  // `idle` is called while waitKey finds no key in either source and should
  // wait a little for input (the window waits on its events); empty: a
  // short sleep.
  MergedKeySource(KeySource& first, KeySource& second, std::function<void()> idle = {})
      : first_(first), second_(second), idle_(std::move(idle)) {}

  std::optional<KeyEvent> pollKey() override;
  KeyEvent waitKey() override;
  bool shiftHeld() const override { return last_->shiftHeld(); }
  bool ctrlHeld() const override { return last_->ctrlHeld(); }
  void discardWaiting() override {
    first_.discardWaiting();
    second_.discardWaiting();
  }
  bool moreKeysPossible() const override { return first_.moreKeysPossible() || second_.moreKeysPossible(); }

 private:
  KeySource& first_;
  KeySource& second_;
  std::function<void()> idle_;
  KeySource* last_ = &first_;
};

}  // namespace tavo
