// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "orbit/EarthModel.hpp"

namespace tavo {

// Picks the source of the Sun and the Moon: a celestial model, when present, takes precedence and
// memo is then left unused; otherwise the series get julianDate0 and, for the Moon, earthRadius
// too.
SunEphemeris sunAt(const EarthModel& earth, double t, EphemerisMemo* memo) {
  if (earth.celestial) return earth.celestial->sun(t);
  return memo ? memo->sun(t, earth.julianDate0) : sunPosition(t, earth.julianDate0);
}

MoonEphemeris moonAt(const EarthModel& earth, double t, EphemerisMemo* memo) {
  if (earth.celestial) return earth.celestial->moon(t);
  return memo ? memo->moon(t, earth.julianDate0, earth.earthRadius)
              : moonPosition(t, earth.julianDate0, earth.earthRadius);
}

}  // namespace tavo
