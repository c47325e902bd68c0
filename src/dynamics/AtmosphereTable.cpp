// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/AtmosphereTable.hpp"

#include <cmath>

namespace tavo {

// Picks the uniform segment that holds h, turns h into a fractional offset d from the segment's
// first entry k0, and blends the two neighbouring entries by the fraction of d.
double us1976Density(const AtmosphereTable& table, double h) {
  const auto entry = [&](int k) { return static_cast<double>(table.entries[static_cast<std::size_t>(k)]); };
  if (h < -1.0) return entry(1);
  double d = 0.0;
  int k0 = 0;
  if (h < 0.0) {
    d = 5.0 * h + 5.0;
    k0 = 1;
  } else if (h < 50.0) {
    d = 5.0 * h;
    k0 = 6;
  } else if (h < 100.0) {
    d = 2.0 * h - 100.0;
    k0 = 256;
  } else if (h < 300.0) {
    d = h - 100.0;
    k0 = 356;
  } else if (h < 500.0) {
    // At h = 301, d is 0.5 and k is 556: halfway between the entries for 300 and 302 km.
    d = 0.5 * h - 150.0;
    k0 = 556;
  } else if (h < 1000.0) {
    d = 0.2 * h - 100.0;
    k0 = 656;
  } else if (h == 1000.0) {
    return entry(atmosphereTableSize);
  } else {
    // A NaN altitude also lands here, since it fails every comparison above.
    return 0.0;
  }
  const double whole = std::trunc(d);
  const int k = k0 + static_cast<int>(whole);
  // Just below 1000 km the index can round onto the last entry.
  if (k >= atmosphereTableSize) return entry(atmosphereTableSize);
  const double f = d - whole;
  return entry(k) + (entry(k + 1) - entry(k)) * f;
}

}  // namespace tavo
