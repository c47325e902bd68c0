// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The auxiliary values of an output point: the last evaluated shadow, ground
// site and Sun/Moon sensor geometry and the event-type texts of the run.
//
// The propagation keeps one of these in its run state, updates the geometry at
// every output point (and wherever the event search evaluates it) and sets a
// text when it accepts a crossing of the matching kind; the texts are empty
// at the start of every run and keep their leading blanks ("  Entrance").
// Tables 4 to 6 and plot quantities 21 to 28 read it.

#include <string>

#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "events/SunMoonGeometry.hpp"

namespace tavo {

struct AuxiliaryGeometry {
  ShadowGeometry shadow;
  SiteGeometry site;
  SunMoonGeometry sunMoon;
  std::string shadowEventText;  // codes 11, 12: "  Entrance" or "   Exit"
  std::string siteEventText;    // code 13: "   Rise" or "   Set"
  std::string sensorEventText;  // codes 14, 15: "  Set" or "  Rise"
};

}  // namespace tavo
