// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A plot log holding the given points as points 1, 2, ...

#include <array>
#include <initializer_list>

#include "reports/PlotLog.hpp"

namespace tavo {

inline PlotLog logOf(std::initializer_list<std::array<float, 2>> points) {
  PlotLog log;
  std::size_t i = 1;
  for (const auto& p : points) log.points[i++] = p;
  log.plotPointCount = static_cast<std::int16_t>(points.size());
  return log;
}

}  // namespace tavo
