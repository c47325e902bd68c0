// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/DisplayAdapter.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string>

namespace tavo {

namespace {

using M = GraphicsMode;

// Two constant tables answer the queries: one maps lower-case setting names to adapters, the other
// lists the modes an adapter shows. The first mode of a row doubles as the adapter's own mode, so
// choosing a mode takes that entry, while testing a mode searches the row. Parsing a setting tries
// the names first and then compares the text with the numbers of those first modes.
struct AdapterName {
  std::string_view name;
  DisplayAdapter adapter;
};

constexpr AdapterName adapterNames[] = {
    {"vga", DisplayAdapter::vgaColour},         {"vga-colour", DisplayAdapter::vgaColour},
    {"vga-color", DisplayAdapter::vgaColour},   {"vga-mono", DisplayAdapter::vgaMonochrome},
    {"ega", DisplayAdapter::egaColour},         {"ega-colour", DisplayAdapter::egaColour},
    {"ega-color", DisplayAdapter::egaColour},   {"ega-mono", DisplayAdapter::egaMonochrome},
    {"cga", DisplayAdapter::cga},               {"hercules", DisplayAdapter::hercules},
    {"hgc", DisplayAdapter::hercules},          {"mcga", DisplayAdapter::other},
    {"other", DisplayAdapter::other},
};

// What each adapter shows: its own mode first (the one the plots use), then
// the other modes it can show.
struct AdapterModes {
  DisplayAdapter adapter;
  std::initializer_list<GraphicsMode> modes;
};

// Row order counts as well: cga stands before other, so the number of the mode they share resolves
// to cga. The last row is the fallback of modesOf, and a row needs at least one mode because its
// first entry is read unchecked.
const AdapterModes adapterModes[] = {
    {DisplayAdapter::vgaColour, {M::vga, M::vgaMonochrome, M::ega, M::cga}},
    {DisplayAdapter::vgaMonochrome, {M::vgaMonochrome, M::vga, M::egaMonochrome, M::cga}},
    {DisplayAdapter::egaColour, {M::ega, M::cga}},
    {DisplayAdapter::egaMonochrome, {M::egaMonochrome}},
    {DisplayAdapter::cga, {M::cga}},
    {DisplayAdapter::hercules, {M::hercules}},
    {DisplayAdapter::other, {M::cga}},
};

// The returned list only refers to its elements; they belong to the static table, so it stays
// valid after the call.
std::initializer_list<GraphicsMode> modesOf(DisplayAdapter adapter) {
  for (const AdapterModes& a : adapterModes)
    if (a.adapter == adapter) return a.modes;
  return adapterModes[std::size(adapterModes) - 1].modes;
}

}  // namespace

GraphicsMode graphicsModeForAdapter(DisplayAdapter adapter) { return *modesOf(adapter).begin(); }

bool adapterShowsMode(DisplayAdapter adapter, GraphicsMode mode) {
  const auto modes = modesOf(adapter);
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

std::optional<DisplayAdapter> parseDisplayAdapter(std::string_view name) {
  // The table holds lower-case names, so a lowered copy is compared: "VGA-Mono" matches
  // "vga-mono".
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const AdapterName& a : adapterNames)
    if (a.name == lower) return a.adapter;
  // A mode number names the first adapter whose own mode it is.
  for (const AdapterModes& a : adapterModes)
    if (std::to_string(graphicsModeNumber(*a.modes.begin())) == lower) return a.adapter;
  return std::nullopt;
}

std::string_view displayAdapterNames() { return "vga, vga-mono, ega, ega-mono, cga, hercules, mcga"; }

}  // namespace tavo
