// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The end-of-run plot of a real run of the bundled decay mission, shown in
// the window for each adapter's graphics mode: the window holds the plot
// pixel for pixel, scaled.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PrivateDisplay.hpp"
#include "support/ScratchFolderTest.hpp"
#include "ShownPixels.hpp"
#include "input/AtmosphereFile.hpp"
#include "graphics/RunPlot.hpp"
#include "mission/MissionSetup.hpp"
#include "platform/PcFont.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using testing::expectWindowShows;
using testing::presentSettled;

class RunPlotWindowTest : public testing::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    const std::string& error = testing::PrivateDisplay::start();
    ASSERT_TRUE(error.empty()) << error;
  }
};

// The picture the adapter shows: the framebuffer with the text cells that
// are not blank in the font of the mode, as text written in graphics mode.
Framebuffer withTextCells(const Framebuffer& fb, const TextScreen& screen) {
  Framebuffer shown = fb;
  for (int row = 1; row <= screen.rows; ++row)
    for (int col = 1; col <= textColumns; ++col) {
      const TextCell& cell = screen.at(row, col);
      if (cell.ch == ' ' || cell.ch == 0) continue;
      drawGraphicsText(shown, row, col, std::string(1, static_cast<char>(cell.ch)), cell.attr & 0x0F, (cell.attr >> 4) & 0x07);
    }
  return shown;
}

TEST_F(RunPlotWindowTest, TheDecayPlotIsShownPixelExactInEveryMode) {
  for (const char* name : {"DECAY.IN", "EGM96.GRV", "ATMOS76.DAT"}) {
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / name, folder() / name);
  }
  HeadlessConsole headless;
  ProgramContext context(headless.console);
  context.atmosphere = loadAtmosphereTable("ATMOS76.DAT").table;
  ASSERT_TRUE(readMissionForRun(context, "DECAY.IN"));
  ASSERT_TRUE(context.settings.plotsEnabled);
  PlotLog endOfRun;
  int plots = 0;
  RunOptions options;
  options.showSummaries = false;
  options.drawRunPlot = [&](const PlotLog& log) {
    endOfRun = log;
    ++plots;
  };
  RunContext run = runContextOf(context);
  ASSERT_EQ(runPropagation(run, options).end, RunEnd::reachedGround);
  ASSERT_EQ(plots, 1);
  ASSERT_GT(endOfRun.plotPointCount, 1000);  // a point a minute for more than a day

  WindowScreen window;
  const struct {
    DisplayAdapter adapter;
    int mode;
  } cases[] = {
      {DisplayAdapter::vgaColour, 12}, {DisplayAdapter::vgaMonochrome, 11}, {DisplayAdapter::egaColour, 9},
      {DisplayAdapter::egaMonochrome, 10}, {DisplayAdapter::hercules, 3}, {DisplayAdapter::cga, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    HeadlessConsole shown;
    shown.console.adapter = c.adapter;
    GraphicsState state;
    int sessions = 0;
    drawRunPlot(shown.console, state, plotPlanOf(context.settings), forceModelsOf(context.settings, context.gravity.j2),
                endOfRun,
                [&](Console& console, GraphicsState& g, std::string&) {
                  ++sessions;
                  EXPECT_EQ(g.screenMode, graphicsModeOf(c.mode));
                  // The plot is there: its title in the text cells, and its
                  // frame, grid and curve (many thousand pixels drawn).
                  std::string top;
                  for (int col = 1; col <= textColumns; ++col) top += static_cast<char>(console.screen.at(1, col).ch);
                  EXPECT_NE(top.find("Osculating Geodetic Altitude vs Time"), std::string::npos) << top;
                  long drawn = 0;
                  for (int y = 0; y < console.framebuffer.height; ++y)
                    for (int x = 0; x < console.framebuffer.width; ++x) drawn += pixelAt(console.framebuffer, x, y) != 0;
                  EXPECT_GT(drawn, 5000);

                  presentSettled(window, console.screen, console.framebuffer);
                  const int scale = expectWindowShows(window, withTextCells(console.framebuffer, console.screen));
                  EXPECT_EQ(scale, 2) << "the largest whole factor at 4:3 on a 1920 x 1080 display";
                });
    EXPECT_EQ(sessions, 1);
  }
}

}  // namespace
}  // namespace tavo
