// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The window's plug-in as the program loads it: where it is looked for, and
// the one-line reasons when there is no window.

#include "platform/display/WindowLoading.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/ScratchFolderTest.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;

TEST(WindowLoading, LooksBesideTheProgramThenInTheInstallTree) {
  const std::vector<fs::path> candidates = windowPluginCandidates("/opt/tavo/bin");
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], fs::path("/opt/tavo/bin/tavo-window.so"));
  EXPECT_EQ(candidates[1].filename(), fs::path("tavo-window.so"));
  EXPECT_EQ(candidates[1].parent_path().filename(), fs::path("plugins"));
  EXPECT_EQ(candidates[1].parent_path().parent_path().filename(), fs::path("tavo"));
  EXPECT_EQ(candidates[1].parent_path().parent_path().parent_path().parent_path(), fs::path("/opt/tavo"));
}

class WindowLoadingFaults : public testing::ScratchFolderTest {};

TEST_F(WindowLoadingFaults, EachReasonForNoWindowIsOneLineNamingTheFile) {
  const fs::path missing = folder() / "bin" / "tavo-window.so";
  WindowOpening opening = openWindowFrom({missing}, false);
  EXPECT_FALSE(opening.window);
  EXPECT_EQ(opening.error, "no window: the window presenter tavo-window.so is not installed (looked for " +
                               missing.string() + ")");

  // Not a shared object: the loader's reason, and SDL2 named as the likely want.
  const fs::path notAPlugin = folder() / "tavo-window.so";
  std::ofstream(notAPlugin) << "not a library\n";
  opening = openWindowFrom({missing, notAPlugin}, false);
  EXPECT_FALSE(opening.window);
  EXPECT_EQ(opening.error.find("no window: its presenter " + notAPlugin.string() + " cannot be loaded ("), 0u)
      << opening.error;
  EXPECT_NE(opening.error.find("SDL2"), std::string::npos) << opening.error;
  EXPECT_EQ(opening.error.find('\n'), std::string::npos) << opening.error;
}

// The built plug-in, loaded and called, without a display to open the
// window on: the window's own reason comes back through the entry point.
TEST_F(WindowLoadingFaults, TheBuiltPluginSaysWhyItHasNoWindow) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  const WindowOpening opening = openWindowFrom({fs::path(TAVO_BINARY_DIR) / "tavo-window.so"}, false);
  EXPECT_FALSE(opening.window);
  EXPECT_EQ(opening.error, "no window: no display for the window (DISPLAY and WAYLAND_DISPLAY are not set)");
}

}  // namespace
}  // namespace tavo
