// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "frames/CelestialNodes.hpp"

#include <erfa.h>

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

constexpr double j2000 = 2451545.0;    // days, TT
constexpr int stencilBefore = 3;       // nodes k - 3 .. k + 4 around [k, k + 1)
constexpr int stencilSize = 8;
constexpr double nodesPerDay = 1.0 / CelestialNodes::nodeSpacingDays;

// The Lagrange weights of the nodes -3..4 at u (in node spacings from node 0).
std::array<double, stencilSize> lagrangeWeights(double u) {
  std::array<double, stencilSize> w{};
  for (int i = 0; i < stencilSize; ++i) {
    double numerator = 1.0, denominator = 1.0;
    for (int j = 0; j < stencilSize; ++j) {
      if (j == i) continue;
      numerator *= u - (j - stencilBefore);
      denominator *= static_cast<double>(i - j);
    }
    w[static_cast<std::size_t>(i)] = numerator / denominator;
  }
  return w;
}

}  // namespace

CelestialValues celestialValuesFromErfa(const JulianDate2& tt) {
  CelestialValues v;
  eraXys06a(tt.day, tt.fraction, &v.x, &v.y, &v.s);
  double heliocentric[2][3], barycentric[2][3], moon[2][3];
  // The status says whether the date lies within 1900..2100, where the series
  // are best; outside it they are still the series' values.
  eraEpv00(tt.day, tt.fraction, heliocentric, barycentric);
  eraMoon98(tt.day, tt.fraction, moon);
  for (int i = 0; i < 3; ++i) {
    v.sun[static_cast<std::size_t>(i)] = -heliocentric[0][i] * kilometresPerAstronomicalUnit;
    v.moon[static_cast<std::size_t>(i)] = moon[0][i] * kilometresPerAstronomicalUnit;
  }
  return v;
}

CelestialValues CelestialNodes::at(const JulianDate2& tt) {
  // Node spacings from J2000.0: the whole days and the fraction apart, so
  // that u keeps the fraction's precision (scaling by 4 is exact).
  const double fromDays = (tt.day - j2000) * nodesPerDay;
  const double fromFraction = tt.fraction * nodesPerDay;
  const double wholeDays = std::floor(fromDays);
  const double wholeFraction = std::floor(fromFraction);
  double u = (fromDays - wholeDays) + (fromFraction - wholeFraction);
  long long k = static_cast<long long>(wholeDays) + static_cast<long long>(wholeFraction);
  if (u >= 1.0) {
    u -= 1.0;
    ++k;
  }
  std::array<const CelestialValues*, stencilSize> nodes{};
  std::array<std::shared_ptr<const Block>, 2> held;  // the blocks the stencil reads, kept while it does
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < stencilSize; ++i) {
      const long long index = k - stencilBefore + i;
      const long long first = (index >= 0 ? index / nodesPerBlock : -((-index + nodesPerBlock - 1) / nodesPerBlock)) *
                              nodesPerBlock;
      auto found = std::find_if(blocks_.begin(), blocks_.end(),
                                [first](const std::shared_ptr<const Block>& b) { return b->first == first; });
      std::shared_ptr<const Block> block;
      if (found == blocks_.end()) {
        auto fresh = std::make_shared<Block>();
        fresh->first = first;
        for (int n = 0; n < nodesPerBlock; ++n) {
          const double offset = static_cast<double>(first + n) * nodeSpacingDays;
          // TT of the node: J2000.0 plus whole days, and the quarters apart.
          const double whole = std::floor(offset);
          fresh->nodes[static_cast<std::size_t>(n)] = celestialValuesFromErfa({j2000 + whole, offset - whole});
        }
        if (blocks_.size() >= blocksKept) blocks_.erase(blocks_.begin());
        blocks_.push_back(fresh);
        block = fresh;
      } else {
        block = *found;
        // The most recently used last, so that the oldest goes first.
        std::rotate(found, found + 1, blocks_.end());
      }
      if (held[0] == nullptr || held[0] == block) {
        held[0] = block;
      } else {
        held[1] = block;
      }
      nodes[static_cast<std::size_t>(i)] = &block->nodes[static_cast<std::size_t>(index - first)];
    }
  }
  const auto w = lagrangeWeights(u);
  CelestialValues v;
  for (int i = 0; i < stencilSize; ++i) {
    const double wi = w[static_cast<std::size_t>(i)];
    const CelestialValues& n = *nodes[static_cast<std::size_t>(i)];
    v.x += wi * n.x;
    v.y += wi * n.y;
    v.s += wi * n.s;
    for (std::size_t c = 0; c < 3; ++c) {
      v.sun[c] += wi * n.sun[c];
      v.moon[c] += wi * n.moon[c];
    }
  }
  return v;
}

}  // namespace tavo
