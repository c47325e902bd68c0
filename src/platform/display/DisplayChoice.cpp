// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/display/DisplayChoice.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tavo {

// Turns the user's wish for a display, from the arguments or the environment, into a request, and
// a request into a display kind. displaySetting picks the text that counts and has
// parseDisplayRequest read it; chooseDisplay works only from the request and the two flags it is
// given.
std::optional<DisplayRequest> parseDisplayRequest(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "auto") return DisplayRequest::automatic;
  if (lower == "terminal") return DisplayRequest::terminal;
  if (lower == "window") return DisplayRequest::window;
  return std::nullopt;
}

DisplayKind chooseDisplay(DisplayRequest request, bool onTerminal, bool displayExists) {
  switch (request) {
    case DisplayRequest::terminal: return onTerminal ? DisplayKind::terminal : DisplayKind::none;
    // displayExists is not looked at here: an explicit window request stands without a display.
    case DisplayRequest::window: return onTerminal ? DisplayKind::windowAndTerminal : DisplayKind::window;
    case DisplayRequest::automatic: break;
  }
  if (onTerminal) return DisplayKind::terminal;
  return displayExists ? DisplayKind::window : DisplayKind::none;
}

DisplaySetting displaySetting(std::vector<std::string>& args, const char* environmentValue) {
  constexpr std::string_view option = "--display=";
  DisplaySetting setting;
  std::optional<std::string> given;
  std::string source;
  // Only leading options are removed, and the last one wins: "--display=window --display=auto x"
  // leaves "x" and requests auto.
  while (!args.empty() && args.front().starts_with(option)) {
    given = args.front().substr(option.size());
    source = args.front();
    args.erase(args.begin());
  }
  // An option with nothing after the "=" still counts as given, so it ends in the error below
  // rather than falling back to the environment.
  if (!given && environmentValue && *environmentValue) {
    given = environmentValue;
    source = std::string("TAVO_DISPLAY=") + environmentValue;
  }
  if (!given) return setting;
  if (auto request = parseDisplayRequest(*given)) {
    setting.request = *request;
  } else {
    setting.error = "unknown display in '" + source + "' (window, terminal or auto)";
  }
  return setting;
}

}  // namespace tavo
