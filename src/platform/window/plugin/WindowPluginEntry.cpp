// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The entry point of the window plug-in (tavo-window.so): the one name the
// plug-in shows the program (everything else in it stays its own).

#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>

#include "platform/window/WindowPlugin.hpp"
#include "platform/window/WindowScreen.hpp"

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

extern "C" __attribute__((visibility("default"))) tavo::DesktopWindow* tavoOpenWindow(
    const tavo::WindowPluginBuild& program, bool hideOnClose, char* error, std::size_t errorSize) {
  const auto fail = [&](const std::string& why) -> tavo::DesktopWindow* {
    std::snprintf(error, errorSize, "%s", why.c_str());
    return nullptr;
  };
  if (!tavo::sameBuild(program, tavo::windowPluginBuild(TAVO_VERSION))) {
    return fail(std::string("the window presenter is of another build (tavo ") + TAVO_VERSION +
                ", the program is tavo " + program.version + ")");
  }
  try {
    return new tavo::WindowScreen(hideOnClose);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

static_assert(std::is_same_v<decltype(&tavoOpenWindow), tavo::WindowPluginEntry>,
              "the entry point is the one the loader calls");
