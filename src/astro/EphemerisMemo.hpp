// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Sun and the Moon at the latest times a run asked for them.
//
// The stages of an integration step come back to earlier times: a step's
// first stage is at the time where the step before ended, and within a step
// the eighth stage repeats the time of the fourth, the twelfth that of the
// first and the thirteenth that of the eleventh; a retried step starts where
// the rejected one did. Radiation pressure also needs the Sun at the time of
// its attraction, and the shadow and sensor geometry of an output point the
// bodies of the integration's last time. So each time is worked out once: one
// entry per time holds the arguments the two series share (worked out with
// the first body asked for) and each body once it has been asked for. The
// values are those of sunPosition and moonPosition for the same arguments,
// bit for bit: an entry is used again only for the same bits of every
// argument.

#include <array>

#include "astro/Ephemeris.hpp"

namespace tavo {

class EphemerisMemo {
 public:
  SunEphemeris sun(double t, double julianDate0);
  MoonEphemeris moon(double t, double julianDate0, double earthRadius);

 private:
  // Far enough back for the twelfth stage to find the first.
  static constexpr int entries = 16;

  struct Entry {
    bool filled = false;
    double t = 0.0, julianDate0 = 0.0;
    EphemerisArguments arguments;
    bool hasSun = false, hasMoon = false;
    double earthRadius = 0.0;  // of the Moon's distance
    SunEphemeris sun;
    MoonEphemeris moon;
  };
  // The entry of (t, julianDate0), made (in place of the oldest) if there is none.
  Entry& entryAt(double t, double julianDate0);

  std::array<Entry, entries> entries_{};
  int latest_ = entries - 1;  // the entry made last
};

}  // namespace tavo
