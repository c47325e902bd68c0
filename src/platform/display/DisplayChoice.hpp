// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the interactive program shows its screens: the terminal it was
// started on, a window on the desktop, or both.
//
// The choice is automatic unless the command line (--display=...) or the
// environment variable TAVO_DISPLAY asks for one; the command line wins.
// Automatic: the terminal when the program runs on one; otherwise the window
// when a display is there (DISPLAY or WAYLAND_DISPLAY is set). Asking for the
// window on a terminal gives both: the screens are shown in each and keys
// come from either.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

enum class DisplayRequest { automatic, terminal, window };
enum class DisplayKind { terminal, window, windowAndTerminal, none };

// "auto", "terminal" or "window" (upper or lower case); nothing for another text.
std::optional<DisplayRequest> parseDisplayRequest(std::string_view text);

DisplayKind chooseDisplay(DisplayRequest request, bool onTerminal, bool displayExists);

// The request of the command line's leading --display=VALUE options (the
// last one counts) or, without one, of TAVO_DISPLAY (empty or unset:
// automatic). The options are removed from args. A value that names no
// display gives a message for the user instead.
struct DisplaySetting {
  DisplayRequest request = DisplayRequest::automatic;
  std::string error;
};
DisplaySetting displaySetting(std::vector<std::string>& args, const char* environmentValue);

// The lines of the command line's help that name the choice.
constexpr const char* displayOptionHelp =
    "       tavo --display=window|terminal|auto\n"
    "                            where the interactive program shows its screens:\n"
    "                            in a window (beside the terminal when started on\n"
    "                            one, keys from either), on the terminal, or auto\n"
    "                            (the default: the terminal, else a window when a\n"
    "                            display is there); TAVO_DISPLAY takes the same values\n";

}  // namespace tavo
