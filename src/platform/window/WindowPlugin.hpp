// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window presenter as a plug-in: what the program and the plug-in
// (tavo-window.so: this room built with SDL2, and the emulated PC it shows)
// agree on. The program loads the plug-in only when a window is asked for
// (platform/display/WindowLoading.hpp), so that a batch run or the program on
// a terminal never loads SDL2 and the libraries it brings, and runs where
// SDL2 is not installed. This header needs no SDL.

#include <chrono>
#include <cstddef>
#include <cstring>

#include "platform/Framebuffer.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Presenter.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

// A window on the desktop: it shows the screens and is a keyboard.
class DesktopWindow : public Presenter, public KeySource {
 public:
  // Waits up to timeout for an event of the window and handles it; true
  // when a key is waiting afterwards.
  virtual bool waitForInput(std::chrono::milliseconds timeout) = 0;
};

// The plug-in's file, beside the program or in lib/tavo/plugins of its install tree.
constexpr const char* windowPluginFileName = "tavo-window.so";
// Its entry point (a C name, so that the loader finds it by name).
constexpr const char* windowPluginEntryName = "tavoOpenWindow";

// What a plug-in must have been built with: the program's version and the
// sizes of the records the two pass to each other. A plug-in of another
// build is refused rather than called with records it reads otherwise.
struct WindowPluginBuild {
  const char* version;
  std::size_t textScreen, framebuffer, keyEvent, desktopWindow;
};

inline WindowPluginBuild windowPluginBuild(const char* version) {
  return {version, sizeof(TextScreen), sizeof(Framebuffer), sizeof(KeyEvent), sizeof(DesktopWindow)};
}

inline bool sameBuild(const WindowPluginBuild& a, const WindowPluginBuild& b) {
  return std::strcmp(a.version, b.version) == 0 && a.textScreen == b.textScreen &&
         a.framebuffer == b.framebuffer && a.keyEvent == b.keyEvent && a.desktopWindow == b.desktopWindow;
}

// The entry point: the window opened (beside a terminal: hideOnClose), or
// null with the reason, one line, in error (errorSize bytes, ended by 0).
// The caller deletes the window; the plug-in stays loaded until the program
// ends.
using WindowPluginEntry = DesktopWindow* (*)(const WindowPluginBuild& program, bool hideOnClose, char* error,
                                             std::size_t errorSize);

}  // namespace tavo
