#pragma once
// The gravity coefficients of four consecutive degrees side by side, for the
// field evaluation, which sums degrees 4k + 1 .. 4k + 4 together in the four
// lanes of one vector: one load then gives (C(n,m), .., C(n+3,m)).
// Built from the tables when a force model is made, after the gravity file
// has been read; the tables do not change during a run.

#include <memory>

#include "dynamics/GravityTables.hpp"

namespace tavo {

// Groups of four degrees from degree 1 up to the tables' last degree.
constexpr int coefficientGroupCount = (gravityTableMaxDegree + 3) / 4;

struct alignas(32) CoefficientQuad {
  double c[4];  // C(n,m) .. C(n+3,m)
  double s[4];  // S(n,m) .. S(n+3,m)
};

struct CoefficientGroups {
  const GravityTables* source = nullptr;  // the tables these were taken from
  // groups[k][m]: degrees n = 4k + 1 .. n + 3 at order m (zero past the
  // tables' last degree).
  CoefficientQuad groups[coefficientGroupCount][gravityTableMaxDegree + 1];
};

// The groups of gravity, remembering its address.
std::shared_ptr<const CoefficientGroups> groupCoefficients(const GravityTables& gravity);

}  // namespace tavo
