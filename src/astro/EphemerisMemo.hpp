#pragma once
// The Sun and the Moon at the latest times a run asked for them.
//
// The stages of an integration step come back to earlier times: a step's
// first stage is at the time where the step before ended, and within a step
// the eighth stage repeats the time of the fourth, the twelfth that of the
// first and the thirteenth that of the eleventh; a retried step starts where
// the rejected one did. Radiation pressure also needs the Sun at the time of
// its attraction. The Moon's series costs more than all the other forces of a
// 40 x 40 run but the field, so each body is worked out once per time. The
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

  struct SunEntry {
    bool filled = false;
    double t = 0.0, julianDate0 = 0.0;
    SunEphemeris value;
  };
  struct MoonEntry {
    bool filled = false;
    double t = 0.0, julianDate0 = 0.0, earthRadius = 0.0;
    MoonEphemeris value;
  };
  std::array<SunEntry, entries> suns_{};
  std::array<MoonEntry, entries> moons_{};
  int nextSun_ = 0, nextMoon_ = 0;  // the entry to overwrite next
};

}  // namespace tavo
