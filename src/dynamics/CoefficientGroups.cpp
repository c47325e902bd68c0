#include "dynamics/CoefficientGroups.hpp"

namespace tavo {

std::shared_ptr<const CoefficientGroups> groupCoefficients(const GravityTables& gravity) {
  auto grouped = std::make_shared<CoefficientGroups>();
  grouped->source = &gravity;
  for (int k = 0; k < coefficientGroupCount; ++k) {
    for (std::size_t m = 0; m <= gravityTableMaxDegree; ++m) {
      CoefficientQuad& quad = grouped->groups[k][m];
      for (int j = 0; j < 4; ++j) {
        const int n = 4 * k + 1 + j;
        const bool inTables = n <= gravityTableMaxDegree;
        quad.c[j] = inTables ? gravity.c[static_cast<std::size_t>(n)][m] : 0.0;
        quad.s[j] = inTables ? gravity.s[static_cast<std::size_t>(n)][m] : 0.0;
      }
    }
  }
  return grouped;
}

}  // namespace tavo
