// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/display/DisplayChoice.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Left to itself the program prefers a terminal over a window, and has no display if it finds
// neither. A request for the terminal is not replaced by a window, and a request for a window
// holds even without a display to open it on.
TEST(DisplayChoice, ChoiceByRequestTerminalAndDisplay) {
  using R = DisplayRequest;
  using K = DisplayKind;
  struct Case {
    R request;
    bool onTerminal, display;
    K want;
  } cases[] = {
      {R::automatic, true, true, K::terminal},     {R::automatic, true, false, K::terminal},
      {R::automatic, false, true, K::window},      {R::automatic, false, false, K::none},
      {R::terminal, true, true, K::terminal},      {R::terminal, false, true, K::none},
      {R::window, true, true, K::windowAndTerminal}, {R::window, true, false, K::windowAndTerminal},
      {R::window, false, true, K::window},         {R::window, false, false, K::window},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseDisplay(c.request, c.onTerminal, c.display), c.want)
        << static_cast<int>(c.request) << " " << c.onTerminal << " " << c.display;
}

// The options are read from the front, the last one wins, and reading stops at the first other
// argument, so "--display=window" after "run" is left alone. The environment counts only when no
// option is given; an empty value is the same as none, and its case does not matter.
TEST(DisplayChoice, CommandLineBeforeEnvironment) {
  struct Case {
    std::vector<std::string> args;
    const char* environment;
    DisplayRequest want;
    std::vector<std::string> argsLeft;
    std::string errorPart;
  } cases[] = {
      {{}, nullptr, DisplayRequest::automatic, {}, ""},
      {{}, "", DisplayRequest::automatic, {}, ""},
      {{}, "Window", DisplayRequest::window, {}, ""},
      {{"--display=terminal"}, "window", DisplayRequest::terminal, {}, ""},
      {{"--display=window", "--display=auto", "run", "A.IN"}, nullptr, DisplayRequest::automatic, {"run", "A.IN"}, ""},
      {{"run", "--display=window"}, nullptr, DisplayRequest::automatic, {"run", "--display=window"}, ""},
      {{"--display=x11"}, nullptr, DisplayRequest::automatic, {}, "'--display=x11'"},
      {{}, "braille", DisplayRequest::automatic, {}, "'TAVO_DISPLAY=braille'"},
  };
  for (Case& c : cases) {
    // The call removes the options it has read from this list, so it gets a copy to change.
    std::vector<std::string> args = c.args;
    const DisplaySetting s = displaySetting(args, c.environment);
    EXPECT_EQ(s.request, c.want);
    EXPECT_EQ(args, c.argsLeft);
    if (c.errorPart.empty()) {
      EXPECT_EQ(s.error, "");
    } else {
      // The message quotes the faulty setting as it was given, while the request falls back to
      // automatic.
      EXPECT_NE(s.error.find(c.errorPart), std::string::npos) << s.error;
    }
  }
}

}  // namespace
}  // namespace tavo
