// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The U.S. Standard Atmosphere 1976 density table and its lookup.
//
// 756 densities (kg/km^3, single precision) at fixed geodetic altitudes in six
// segments of uniform spacing; the last entry of a segment is the first of the
// next:
//   entries   1..6    -1 ..    0 km  by 0.2
//   entries   6..256   0 ..   50 km  by 0.2
//   entries 256..356  50 ..  100 km  by 0.5
//   entries 356..556 100 ..  300 km  by 1
//   entries 556..656 300 ..  500 km  by 2
//   entries 656..756 500 .. 1000 km  by 5
// The table is loaded once at start-up (input/AtmosphereFile.hpp reads the
// file) and shared by every run; an all-zero table (no file) gives zero
// density everywhere, that is no drag.

#include <array>

namespace tavo {

constexpr int atmosphereTableSize = 756;

struct AtmosphereTable {
  // entries[k] is table entry k = 1..756; entries[0] is not used.
  std::array<float, atmosphereTableSize + 1> entries{};
};

// Density (kg/km^3) at geodetic altitude h (km), interpolated linearly between
// the entries around h. Below -1 km: entry 1; exactly 1000 km: entry 756;
// above 1000 km: 0.
double us1976Density(const AtmosphereTable& table, double h);

}  // namespace tavo
