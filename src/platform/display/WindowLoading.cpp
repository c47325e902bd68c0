// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/display/WindowLoading.hpp"

#include <dlfcn.h>

#include <system_error>

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

namespace tavo {

namespace fs = std::filesystem;

std::vector<fs::path> windowPluginCandidates(const fs::path& programFolder) {
  std::vector<fs::path> candidates{programFolder / windowPluginFileName};
#ifdef TAVO_PLUGIN_DIR_FROM_BIN
  // The folder is relative to the program's, and lexically_normal folds any ".." by text alone,
  // without touching the disk: /opt/bin with ../lib/tavo/plugins gives /opt/lib/tavo/plugins.
  candidates.push_back((programFolder / TAVO_PLUGIN_DIR_FROM_BIN / windowPluginFileName).lexically_normal());
#endif
  return candidates;
}

// The first file that exists decides: if it fails to load, lacks the entry point or gives no
// window, its error is returned and later candidates are not tried.
WindowOpening openWindowFrom(const std::vector<fs::path>& candidates, bool hideOnClose) {
  for (const fs::path& file : candidates) {
    std::error_code ec;
    // With an error code, exists does not throw: a path that cannot be examined counts as absent.
    if (!fs::exists(file, ec)) continue;
    // Kept open for good: the window's code lives there.
    void* plugin = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
      // dlerror clears its message when read and may return null, so it is called once and kept.
      const char* why = dlerror();
      return {nullptr, "no window: its presenter " + file.string() + " cannot be loaded (" +
                           (why ? why : "no reason given") +
                           "); is SDL2 installed? The terminal and batch mode do without it"};
    }
    const auto entry = reinterpret_cast<WindowPluginEntry>(dlsym(plugin, windowPluginEntryName));
    if (entry == nullptr) return {nullptr, "no window: " + file.string() + " is not tavo's window presenter"};
    // Starts empty, so that the message below is still a terminated string if the entry writes
    // nothing.
    char error[512] = "";
    DesktopWindow* window = entry(windowPluginBuild(TAVO_VERSION), hideOnClose, error, sizeof error);
    if (window == nullptr) return {nullptr, std::string("no window: ") + error};
    return {std::unique_ptr<DesktopWindow>(window), ""};
  }
  std::string looked;
  for (const fs::path& file : candidates) looked += (looked.empty() ? "" : ", ") + file.string();
  return {nullptr, std::string("no window: the window presenter ") + windowPluginFileName +
                       " is not installed (looked for " + looked + ")"};
}

WindowOpening openWindow(bool hideOnClose) {
  // Only from the program's own folders: never a file that the current
  // folder happens to hold.
  std::error_code ec;
  // The link names the program's real file, so a start through a symlink or PATH still finds its
  // own folder.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {nullptr, "no window: the system does not say where the program lies (" + ec.message() + ")"};
  return openWindowFrom(windowPluginCandidates(self.parent_path()), hideOnClose);
}

}  // namespace tavo
