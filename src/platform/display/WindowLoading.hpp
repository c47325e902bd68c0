// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window, opened from the window presenter's plug-in (tavo-window.so,
// platform/window/WindowPlugin.hpp) when a window is asked for: the program
// itself does not link SDL2, so a batch run and the program on a terminal
// load none of its libraries and work where it is not installed.
//
// The plug-in is looked for beside the running program (the build tree) and
// then in lib/tavo/plugins of its install tree (beside its bin folder), so a moved
// prefix or an unpacked package finds its own. Once loaded it stays loaded
// until the program ends: the window's code is there.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowPlugin.hpp"

namespace tavo {

struct WindowOpening {
  std::unique_ptr<DesktopWindow> window;
  std::string error;  // one line, when there is no window
};

// The window beside a terminal (hideOnClose: closing it hides it until the
// next graphics screen) or alone.
WindowOpening openWindow(bool hideOnClose);

// The files that openWindow tries, in order, for a program in programFolder.
std::vector<std::filesystem::path> windowPluginCandidates(const std::filesystem::path& programFolder);

// openWindow from the first of these files that exists.
WindowOpening openWindowFrom(const std::vector<std::filesystem::path>& candidates, bool hideOnClose);

}  // namespace tavo
