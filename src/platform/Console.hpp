// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The emulated PC as every screen sees it: text screen, graphics adapter,
// keyboard, clock, printer ports and the command processor, bundled in one
// context record.
// Every console helper takes it by reference.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/Framebuffer.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Presenter.hpp"
#include "platform/PrinterPorts.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

// Starts a program (argv[0] looked up in PATH unless it holds a '/') and
// waits for it; returns its exit status, or -1 when it could not be started.
using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;

// The display adapter the emulated PC reports (graphics mode choice).
enum class DisplayAdapter { vgaColour, vgaMonochrome, egaColour, egaMonochrome, cga, hercules, other };

struct Console {
  Console(KeySource& k, Clock& c, Presenter& p) : keys(k), clock(c), presenter(p) {}

  TextScreen screen;
  Framebuffer framebuffer;  // the pixels while a graphics mode is open
  DisplayAdapter adapter = DisplayAdapter::vgaColour;
  KeySource& keys;
  Clock& clock;
  Presenter& presenter;
  PrinterPorts printers;
  ProgramRunner runProgram;  // empty: the real fork/exec runner
  // Environment lookup for the editor fall-back; empty: the process environment.
  std::function<std::optional<std::string>(const std::string&)> environment;
};

// Switches the display to a graphics mode (2, 3, 9, 10, 11, 12): the
// framebuffer takes the mode (cleared unless it is already set) and the text
// screen gets the mode's text rows, its last row becoming the status row.
// False for a number that is no graphics mode.
bool openGraphicsScreen(Console& console, GraphicsMode mode);

// Back to the 80 x 25 text mode: no pixels, 25 blank rows, text area 1-24.
void closeGraphicsScreen(Console& console);

// Keyboard reads through the console: the screen is brought up to date
// first (throttled for a poll, always before a wait). Use these rather than
// console.keys directly so that the user sees what the program shows.
std::optional<KeyEvent> pollKey(Console& console);
KeyEvent waitKey(Console& console);

// A console with scripted keys, a manual clock and no display: tests and
// batch runs. Keys can be added to `keys` at any time.
struct HeadlessConsole {
  explicit HeadlessConsole(std::string_view keyText = {}, double clockStep = 0.0)
      : keys(keyText), clock(0.0, clockStep) {}
  ScriptedKeySource keys;
  ManualClock clock;
  HeadlessPresenter presenter;
  Console console{keys, clock, presenter};
};

}  // namespace tavo
