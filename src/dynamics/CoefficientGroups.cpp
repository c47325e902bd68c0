// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dynamics/CoefficientGroups.hpp"

namespace tavo {

// Copies C and S into fixed groups of four orders; degree 5, for example, fills group 1 with
// orders 4 and 5, then two zeros.
std::shared_ptr<const CoefficientGroups> groupCoefficients(const GravityTables& gravity) {
  auto grouped = std::make_shared<CoefficientGroups>();
  // Geopotential.cpp compares this address only, so changed values in gravity need new groups.
  grouped->source = &gravity;
  for (std::size_t n = 0; n <= gravityTableMaxDegree; ++n) {
    for (int k = 0; k < coefficientGroupCount; ++k) {
      CoefficientQuad& quad = grouped->rows[n][k];
      for (int j = 0; j < 4; ++j) {
        const auto m = static_cast<std::size_t>(4 * k + j);
        quad.c[j] = m <= n ? gravity.c[n][m] : 0.0;
        quad.s[j] = m <= n ? gravity.s[n][m] : 0.0;
      }
    }
  }
  return grouped;
}

}  // namespace tavo
