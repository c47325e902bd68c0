// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Three-component vectors and the six-component state vector.
//
// Vector3: x, y, z in that order. Positions in km, velocities in km/s, unit
// vectors dimensionless; inertial vectors are Earth-centred inertial (x toward
// the equinox of the sidereal angle, z toward the north pole).
// StateVector: position (km) then velocity (km/s), components 0..5.

#include <array>

namespace tavo {

using Vector3 = std::array<double, 3>;
using StateVector = std::array<double, 6>;

inline Vector3 positionOf(const StateVector& s) { return {s[0], s[1], s[2]}; }
inline Vector3 velocityOf(const StateVector& s) { return {s[3], s[4], s[5]}; }
inline StateVector makeState(const Vector3& r, const Vector3& v) {
  return {r[0], r[1], r[2], v[0], v[1], v[2]};
}

// |v|.
double vectorNorm(const Vector3& v);
// a . b, summed from 0 in the order x, y, z.
double dotProduct(const Vector3& a, const Vector3& b);
// a x b.
Vector3 crossProduct(const Vector3& a, const Vector3& b);
// v / |v|. A zero vector gives the zero vector (never NaN).
Vector3 unitVector(const Vector3& v);

}  // namespace tavo
