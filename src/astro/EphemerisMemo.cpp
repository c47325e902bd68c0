/*
 * Keeps the latest computed Sun and Moon results in two separate rings and recomputes a body only
 * when no entry matches its arguments.
 */
#include "astro/EphemerisMemo.hpp"

#include <bit>
#include <cstdint>

namespace tavo {

namespace {

// Unlike ==, this tells 0.0 from -0.0 and lets a NaN match its own bit pattern.
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

SunEphemeris EphemerisMemo::sun(double t, double julianDate0) {
  for (const SunEntry& e : suns_) {
    // Without the filled test, an unused entry would answer a request for t = 0 and julianDate0 =
    // 0.
    if (e.filled && sameBits(e.t, t) && sameBits(e.julianDate0, julianDate0)) return e.value;
  }
  SunEntry& e = suns_[static_cast<std::size_t>(nextSun_)];
  e = SunEntry{true, t, julianDate0, sunPosition(t, julianDate0)};
  // Hits do not move this index, so the entry computed longest ago is replaced, whatever its use
  // since.
  nextSun_ = (nextSun_ + 1) % entries;
  return e.value;
}

MoonEphemeris EphemerisMemo::moon(double t, double julianDate0, double earthRadius) {
  for (const MoonEntry& e : moons_) {
    // The radius belongs to the key because it scales the stored distance.
    if (e.filled && sameBits(e.t, t) && sameBits(e.julianDate0, julianDate0) &&
        sameBits(e.earthRadius, earthRadius)) {
      return e.value;
    }
  }
  MoonEntry& e = moons_[static_cast<std::size_t>(nextMoon_)];
  e = MoonEntry{true, t, julianDate0, earthRadius, moonPosition(t, julianDate0, earthRadius)};
  nextMoon_ = (nextMoon_ + 1) % entries;
  return e.value;
}

}  // namespace tavo
