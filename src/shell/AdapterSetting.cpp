// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/AdapterSetting.hpp"

#include "graphics/DisplayAdapter.hpp"

namespace tavo {

// Picks the display adapter from the option's value, the environment's value or the default, in
// that order, and leaves the name to parseDisplayAdapter. Beside the name it keeps the setting as
// the user would write it, so that the error message shows which of the two sources was wrong.
const char* const adapterUsageText =
    "  --adapter=NAME\n"
    "      The display adapter of the emulated PC, which decides the graphics\n"
    "      mode of the plots: vga (640 x 480, 16 colours; the default),\n"
    "      vga-mono, ega (640 x 350, 16 colours), ega-mono, hercules (720 x 348),\n"
    "      cga or mcga (640 x 200, 2 colours). Without the option the\n"
    "      environment variable TAVO_ADAPTER is read, with the same names.\n";

std::optional<DisplayAdapter> chooseDisplayAdapter(const std::optional<std::string>& optionValue,
                                                   const char* environmentValue, std::string& error) {
  std::string name, setting;
  // An empty option value still counts as given: it is parsed as a name and the environment is not
  // looked at.
  if (optionValue) {
    name = *optionValue;
    setting = std::string(adapterOptionPrefix) + name;
  } else if (environmentValue != nullptr && *environmentValue != '\0') {
    name = environmentValue;
    setting = std::string(adapterEnvironmentVariable) + "=" + name;
  } else {
    return DisplayAdapter::vgaColour;
  }
  if (auto adapter = parseDisplayAdapter(name)) return adapter;
  error = "tavo: " + setting + " is no display adapter (" + std::string(displayAdapterNames()) + ")";
  return std::nullopt;
}

}  // namespace tavo
