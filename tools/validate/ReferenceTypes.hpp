// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Plain value types of the reference integration.

#include <array>
#include <cmath>

namespace tavo::validate {

using Vec3 = std::array<double, 3>;
// Position (km) then velocity (km/s), Earth-centred inertial.
using State6 = std::array<double, 6>;
using Matrix3 = std::array<Vec3, 3>;

struct BodyState {
  double distance = 0.0;  // km
  Vec3 position{};        // km
};

inline double norm(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace tavo::validate
