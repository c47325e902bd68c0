// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "astro/Vector3.hpp"

#include <cmath>

namespace tavo {

double vectorNorm(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double dotProduct(const Vector3& a, const Vector3& b) {
  double s = 0.0;
  s += a[0] * b[0];
  s += a[1] * b[1];
  s += a[2] * b[2];
  return s;
}

Vector3 crossProduct(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3 unitVector(const Vector3& v) {
  const double n = vectorNorm(v);
  // A zero vector has no direction; the program never relies on one, so
  // give back zero rather than NaN.
  if (n == 0.0) return {0.0, 0.0, 0.0};
  return {v[0] / n, v[1] / n, v[2] / n};
}

}  // namespace tavo
