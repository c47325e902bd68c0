/*
 * Copies the gravity tables into entries that each hold two consecutive degrees of one order, and
 * returns them read-only together with the address of their source.
 */
#include "dynamics/PairedCoefficients.hpp"

namespace tavo {

std::shared_ptr<const PairedCoefficients> pairCoefficients(const GravityTables& gravity) {
  auto paired = std::make_shared<PairedCoefficients>();
  paired->source = &gravity;
  for (int k = 0; k < gravityTableMaxDegree / 2; ++k) {
    // k = 0 takes degrees 1 and 2, k = 1 takes 3 and 4; degree 0 is left out.
    const auto n = static_cast<std::size_t>(2 * k + 1);
    for (std::size_t m = 0; m <= gravityTableMaxDegree; ++m) {
      CoefficientPairs& pair = paired->pairs[k][m];
      pair.c[0] = gravity.c[n][m];
      pair.c[1] = gravity.c[n + 1][m];
      pair.s[0] = gravity.s[n][m];
      pair.s[1] = gravity.s[n + 1][m];
    }
  }
  return paired;
}

}  // namespace tavo
