// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A headless graphics screen for session tests: scripted keys, and a copy of
// the text screen and the pixels at every moment the program waits for a
// key, which is when the user sees them.

#include <functional>
#include <string>
#include <vector>

#include "console/PrinterConfig.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/GraphicsSession.hpp"
#include "graphics/PlotFrame.hpp"
#include "platform/Console.hpp"

#include "PlotLogFixture.hpp"

namespace tavo::testing {

struct SeenScreen {
  TextScreen text;
  Framebuffer pixels;
};

// Scripted keys that record what the screen shows at every wait.
class WatchedKeys : public KeySource {
 public:
  explicit WatchedKeys(const Console*& console) : console_(console) {}
  ScriptedKeySource script;
  std::vector<SeenScreen> seen;

  std::optional<KeyEvent> pollKey() override { return script.pollKey(); }
  KeyEvent waitKey() override {
    if (console_) seen.push_back({console_->screen, console_->framebuffer});
    return script.waitKey();
  }
  bool shiftHeld() const override { return script.shiftHeld(); }
  bool ctrlHeld() const override { return script.ctrlHeld(); }
  void discardWaiting() override { script.discardWaiting(); }
  bool moreKeysPossible() const override { return script.moreKeysPossible(); }

 private:
  const Console*& console_;
};

struct SessionScreen {
  explicit SessionScreen(DisplayAdapter adapter = DisplayAdapter::vgaColour) {
    watched = &console;
    console.adapter = adapter;
  }
  const Console* watched = nullptr;
  WatchedKeys keys{watched};
  ManualClock clock;
  HeadlessPresenter presenter;
  Console console{keys, clock, presenter};
  GraphicsState g;
  PrinterConfig printer;
  GraphicsSessionContext session{console, g, printer};
  std::string pictureName;

  Framebuffer& fb() { return console.framebuffer; }
  void type(std::string_view text) { keys.script.addText(text); }
  void press(std::int16_t code, bool shift = false, bool ctrl = false) { keys.script.add(code, shift, ctrl); }
  void run() { graphicsSession(session, pictureName); }

  // The known plot: x 0..10, y 0..100, a rising line through the plot area.
  void drawKnownPlot() {
    g.xMin = 0.0f, g.xMax = 10.0f, g.xStep = 2.0f, g.xDivisions = 2;
    g.yMin = 0.0f, g.yMax = 100.0f, g.yStep = 20.0f, g.yDivisions = 2;
    plotFrame(console, g, "Known plot", "", "x", "y", dottedGrid);
    const PlotLog log = logOf({{0.0f, 10.0f}, {4.0f, 30.0f}, {10.0f, 90.0f}});
    drawCurve(console, g, log, log.plotPointCount);
  }
};

// The characters of a row from a column on a seen screen.
inline std::string seenText(const SeenScreen& s, int row, int col, int length) {
  return textAt(s.text, row, col, length);
}

}  // namespace tavo::testing
