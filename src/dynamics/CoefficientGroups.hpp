// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The gravity coefficients of each degree in groups of four consecutive
// orders, C and S of a group side by side in one cache line, zero past the
// degree: the field evaluation sums the orders of a degree four at a time, so
// one load gives (C(n,m), .., C(n,m+3)) and the next the S of the same
// orders. Built from the tables when a force model is made, after the
// gravity file has been read; the tables do not change during a run.

#include <memory>

#include "dynamics/GravityTables.hpp"

namespace tavo {

// Groups of four orders from order 0 up to the tables' last order.
constexpr int coefficientGroupCount = gravityTableMaxDegree / 4 + 1;

struct alignas(64) CoefficientQuad {
  double c[4];  // C(n,m) .. C(n,m+3)
  double s[4];  // S(n,m) .. S(n,m+3)
};

struct CoefficientGroups {
  const GravityTables* source = nullptr;  // the tables these were taken from
  // rows[n][k]: degree n at orders m = 4k .. 4k + 3 (zero past n).
  CoefficientQuad rows[gravityTableMaxDegree + 1][coefficientGroupCount];
};

// The groups of gravity, remembering its address.
std::shared_ptr<const CoefficientGroups> groupCoefficients(const GravityTables& gravity);

}  // namespace tavo
