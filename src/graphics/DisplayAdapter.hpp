// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which display adapter the emulated PC has, and so which graphics mode the
// plots use. The adapter is a setting of the console (VGA with a colour
// display unless chosen otherwise), so that every mode can be run.

#include <optional>
#include <string_view>

#include "platform/Console.hpp"

namespace tavo {

// The graphics mode chosen for an adapter: VGA colour 12, VGA monochrome 11,
// EGA colour 9, EGA monochrome 10, Hercules 3, CGA and every other adapter 2.
GraphicsMode graphicsModeForAdapter(DisplayAdapter adapter);

// True when the adapter can show the graphics mode: a VGA its own modes,
// the EGA mode of its kind of display and the CGA mode; an EGA its own mode
// (a colour EGA also the CGA mode); CGA and every other adapter the CGA
// mode; Hercules its own mode only.
bool adapterShowsMode(DisplayAdapter adapter, GraphicsMode mode);

// The adapter named by a setting, without regard to case: "vga" (colour),
// "vga-mono", "ega" (colour), "ega-mono", "cga", "hercules" (also "hgc"),
// "mcga" and "other" (both given the CGA mode, as every adapter that is none
// of the others); a mode number ("12", "11", "9", "10", "3", "2") names the
// adapter of that mode. Nothing for any other text.
std::optional<DisplayAdapter> parseDisplayAdapter(std::string_view name);

// The names parseDisplayAdapter takes, for a help text:
// "vga, vga-mono, ega, ega-mono, cga, hercules, mcga".
std::string_view displayAdapterNames();

}  // namespace tavo
