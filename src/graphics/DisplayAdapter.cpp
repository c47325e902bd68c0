/*
 * Translates between the texts of a setting, the display adapters and their graphics mode numbers.
 * It keeps no state: a constant table serves the names and two switches serve the modes. The table
 * and the switches have to agree, so that a mode number given as a name leads to an adapter for
 * which that same mode is chosen.
 */
#include "graphics/DisplayAdapter.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace tavo {

namespace {

struct AdapterName {
  std::string_view name;
  DisplayAdapter adapter;
};

// Names must be in lower case here, because the search lowers only the text it is given. Each name
// stands once, so the order does not matter.
constexpr AdapterName adapterNames[] = {
    {"vga", DisplayAdapter::vgaColour},       {"vga-colour", DisplayAdapter::vgaColour},
    {"vga-color", DisplayAdapter::vgaColour}, {"12", DisplayAdapter::vgaColour},
    {"vga-mono", DisplayAdapter::vgaMonochrome}, {"11", DisplayAdapter::vgaMonochrome},
    {"ega", DisplayAdapter::egaColour},       {"ega-colour", DisplayAdapter::egaColour},
    {"ega-color", DisplayAdapter::egaColour}, {"9", DisplayAdapter::egaColour},
    {"ega-mono", DisplayAdapter::egaMonochrome}, {"10", DisplayAdapter::egaMonochrome},
    {"cga", DisplayAdapter::cga},             {"2", DisplayAdapter::cga},
    {"hercules", DisplayAdapter::hercules},   {"hgc", DisplayAdapter::hercules},
    {"3", DisplayAdapter::hercules},          {"mcga", DisplayAdapter::other},
    {"other", DisplayAdapter::other},
};

}  // namespace

int graphicsModeForAdapter(DisplayAdapter adapter) {
  switch (adapter) {
    case DisplayAdapter::vgaColour: return 12;
    case DisplayAdapter::vgaMonochrome: return 11;
    case DisplayAdapter::egaColour: return 9;
    case DisplayAdapter::egaMonochrome: return 10;
    case DisplayAdapter::hercules: return 3;
    case DisplayAdapter::cga:
    case DisplayAdapter::other: return 2;
  }
  return 2;
}

// The mode that graphicsModeForAdapter picks must be accepted here for the same adapter. The two
// VGA kinds differ in the EGA mode: colour takes 9 and refuses 10, monochrome the reverse.
bool adapterShowsMode(DisplayAdapter adapter, int mode) {
  switch (adapter) {
    case DisplayAdapter::vgaColour: return mode == 12 || mode == 11 || mode == 9 || mode == 2;
    case DisplayAdapter::vgaMonochrome: return mode == 12 || mode == 11 || mode == 10 || mode == 2;
    case DisplayAdapter::egaColour: return mode == 9 || mode == 2;
    case DisplayAdapter::egaMonochrome: return mode == 10;
    case DisplayAdapter::hercules: return mode == 3;
    case DisplayAdapter::cga:
    case DisplayAdapter::other: return mode == 2;
  }
  return false;
}

std::optional<DisplayAdapter> parseDisplayAdapter(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The whole text has to match: "VGA-Mono" is found, but " vga" with its blank is not.
  for (const AdapterName& a : adapterNames)
    if (a.name == lower) return a.adapter;
  return std::nullopt;
}

// Lists one name per choice without the aliases; each must also stand in adapterNames.
std::string_view displayAdapterNames() { return "vga, vga-mono, ega, ega-mono, cga, hercules, mcga"; }

}  // namespace tavo
