// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The geopotential coefficient tables, unnormalised, as the gravity file gives them.
//
// c[n][m] and s[n][m] hold C(n,m) and S(n,m) for 0 <= n, m <= 40. They live for
// the whole program: entries a later gravity file does not name keep their
// values (zero at start).

#include <array>

namespace tavo {

constexpr int gravityTableMaxDegree = 40;

struct GravityTables {
  std::array<std::array<double, gravityTableMaxDegree + 1>, gravityTableMaxDegree + 1> c{};
  std::array<std::array<double, gravityTableMaxDegree + 1>, gravityTableMaxDegree + 1> s{};
};

// The gravity field of the last gravity file read: the tables and the
// closed-form j2 (dimensionless, -C(2,0) when the file was read). Both keep
// their values when a mission names no file that is found.
struct GravityField {
  GravityTables tables;
  double j2 = 0.0;
};

}  // namespace tavo
