// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The slowly varying parts of today's models, from ERFA at nodes a quarter
// of a day apart in TT and interpolated between them: the celestial
// intermediate pole and the CIO locator (X, Y, s of IAU 2006/2000A,
// eraXys06a), and the geocentric Sun (eraEpv00) and Moon (eraMoon98) in the
// GCRS.
//
// The full nutation series and the Earth's ephemeris cost some 60 us each,
// far more than a 40 x 40 field; the run asks for them at every stage of
// every step. Interpolated with the eight nodes around an instant (Lagrange,
// degree 7) they differ from ERFA's own values by less than 1e-15 (X, Y, s),
// a centimetre (the Sun) and 3 mm (the Moon) (tests/frames). The nodes
// are fixed in time (TT = J2000.0 + k / 4 days), so a value depends on its
// instant alone, not on the order in which a run asks for it.
//
// Thread-safe: copies of a run's models may share one table.

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "frames/TimeScales.hpp"

namespace tavo {

struct CelestialValues {
  double x = 0.0, y = 0.0, s = 0.0;  // rad: the CIP in the GCRS and the CIO locator
  std::array<double, 3> sun{};       // km, geocentric, GCRS
  std::array<double, 3> moon{};      // km, geocentric, GCRS
};

// km: the astronomical unit of ERFA's ephemerides (IAU 2012).
constexpr double kilometresPerAstronomicalUnit = 149597870.7;

// ERFA's values at the TT instant tt, without interpolation.
CelestialValues celestialValuesFromErfa(const JulianDate2& tt);

class CelestialNodes {
 public:
  // Days between two nodes.
  static constexpr double nodeSpacingDays = 0.25;
  // The interpolated values at the TT instant tt.
  CelestialValues at(const JulianDate2& tt);

 private:
  static constexpr int nodesPerBlock = 16;  // four days
  static constexpr std::size_t blocksKept = 16;
  struct Block {
    long long first = 0;  // the index of its first node
    std::array<CelestialValues, nodesPerBlock> nodes;
  };
  std::mutex mutex_;
  // The blocks computed, the most recently used last.
  std::vector<std::shared_ptr<const Block>> blocks_;
};

}  // namespace tavo
