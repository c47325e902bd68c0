#pragma once
// The gravity coefficients of consecutive degrees side by side, for the field
// evaluation, which sums degrees 2k + 1 and 2k + 2 together in the two
// halves of one pair: one aligned load then gives (C(n,m), C(n+1,m)).
// Built from the tables when a force model is made, after the gravity file
// has been read; the tables do not change during a run.

#include <memory>

#include "input/GravityTables.hpp"

namespace tavo {

struct alignas(16) CoefficientPairs {
  double c[2];  // C(n,m), C(n+1,m)
  double s[2];  // S(n,m), S(n+1,m)
};

struct PairedCoefficients {
  const GravityTables* source = nullptr;  // the tables these were taken from
  // pairs[k][m]: degrees n = 2k + 1 and n + 1 at order m.
  CoefficientPairs pairs[gravityTableMaxDegree / 2][gravityTableMaxDegree + 1];
};

// The pairs of gravity, remembering its address.
std::shared_ptr<const PairedCoefficients> pairCoefficients(const GravityTables& gravity);

}  // namespace tavo
