// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "astro/EphemerisMemo.hpp"

#include <bit>
#include <cstdint>

namespace tavo {

namespace {

// Keeps Sun and Moon positions in a ring of entries keyed by time and epoch date. Both public
// calls take their entry from entryAt, then compute the body it still lacks. Comparing bits lets a
// NaN match the same NaN and keeps 0.0 and -0.0 apart.
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

EphemerisMemo::Entry& EphemerisMemo::entryAt(double t, double julianDate0) {
  const auto isAt = [&](const Entry& e) {
    return e.filled && sameBits(e.t, t) && sameBits(e.julianDate0, julianDate0);
  };
  // The second body and the radiation pressure ask for the time just made.
  Entry& latest = entries_[static_cast<std::size_t>(latest_)];
  if (isAt(latest)) return latest;
  for (Entry& e : entries_) {
    if (isAt(e)) return e;
  }
  latest_ = (latest_ + 1) % entries;
  Entry& e = entries_[static_cast<std::size_t>(latest_)];
  // Clears hasSun and hasMoon too, so no position of the evicted time is served for the new one.
  e = Entry{};
  e.filled = true;
  e.t = t;
  e.julianDate0 = julianDate0;
  e.arguments = ephemerisArguments(t, julianDate0);
  return e;
}

SunEphemeris EphemerisMemo::sun(double t, double julianDate0) {
  Entry& e = entryAt(t, julianDate0);
  if (!e.hasSun) {
    e.sun = sunPosition(e.arguments);
    e.hasSun = true;
  }
  return e.sun;
}

MoonEphemeris EphemerisMemo::moon(double t, double julianDate0, double earthRadius) {
  Entry& e = entryAt(t, julianDate0);
  // The position also depends on earthRadius, so another radius replaces it within the same entry.
  if (!e.hasMoon || !sameBits(e.earthRadius, earthRadius)) {
    e.moon = moonPosition(e.arguments, earthRadius);
    e.earthRadius = earthRadius;
    e.hasMoon = true;
  }
  return e.moon;
}

}  // namespace tavo
