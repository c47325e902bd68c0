// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sine and cosine of one angle together, for the series that need many
// of them (the Sun and the Moon: a dozen angles per time).
//
// x in rad. For |x| < sineCosineLimit: one reduction by the nearest multiple
// of pi/2 (pi/2 split into two parts, 33 and 53 bits, so that the product
// with the multiple is exact), then the minimax polynomials of sin and cos on
// [-pi/4, pi/4] of the classic fdlibm kernels, both from one square. The
// result is within 1.2e-16 of the exact sine and cosine (the tests compare
// it with the C library's); a few times cheaper than the library's pair of
// calls, and without its branches on the quadrant. Larger angles, infinities
// and NaN go to the library.

#include <cmath>

namespace tavo {

struct SineCosine {
  double sin = 0.0;
  double cos = 1.0;
};

// rad: the largest angle of the fast path; at 1024 the reduction's error
// (the multiple times the 2e-21 that the two parts of pi/2 leave out) is
// below 2e-18.
constexpr double sineCosineLimit = 1024.0;

[[gnu::always_inline]] inline SineCosine sineCosine(double x) {
  if (!(std::fabs(x) < sineCosineLimit)) return {std::sin(x), std::cos(x)};
  constexpr double twoOverPi = 6.36619772367581382433e-01;
  constexpr double halfPiHead = 1.57079632673412561417e+00;  // 33 bits
  constexpr double halfPiTail = 6.07710050650619224932e-11;  // pi/2 - halfPiHead
  constexpr double roundingShift = 6755399441055744.0;       // 1.5 / DBL_EPSILON: rounds to an integer
  const double multiple = (x * twoOverPi + roundingShift) - roundingShift;
  const int quadrant = static_cast<int>(multiple) & 3;
  const double r = (x - multiple * halfPiHead) - multiple * halfPiTail;  // in [-pi/4, pi/4]

  const double z = r * r;
  const double w = z * z;
  constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                   s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                   s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
  const double sinPolynomial = s2 + z * (s3 + z * s4) + z * w * (s5 + z * s6);
  const double sine = r + z * r * (s1 + z * sinPolynomial);
  constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                   c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                   c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
  const double cosPolynomial = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
  const double halfZ = 0.5 * z;
  const double oneMinusHalfZ = 1.0 - halfZ;
  const double cosine = oneMinusHalfZ + (((1.0 - oneMinusHalfZ) - halfZ) + z * cosPolynomial);

  // x = r + quadrant pi/2: turn (cos r, sin r) by quadrant right angles,
  // chosen by index rather than by branches.
  const double values[2] = {sine, cosine};
  constexpr double signs[2] = {1.0, -1.0};
  const int odd = quadrant & 1;
  return {values[odd] * signs[quadrant >> 1], values[odd ^ 1] * signs[((quadrant + 1) >> 1) & 1]};
}

}  // namespace tavo
