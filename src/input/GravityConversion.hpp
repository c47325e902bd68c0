// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// From published fully normalised coefficients to the gravity file's
// unnormalised ones.
//
// C(n,m) = Cbar(n,m) sqrt((2 - delta_m0)(2n + 1)(n - m)! / (n + m)!), and the
// same for S. The product is formed exactly, in integers, from the decimal
// digits of Cbar and the factorial ratio, and rounded once, to nearest, to 17
// significant digits: enough for a double to come back bit for bit, and the
// same digits whatever the machine's floating point.

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The unnormalised value of the normalised coefficient written as
// normalisedText (a decimal number with an optional E exponent) at degree n
// and order m (0 <= m <= n <= 200), written with 17 significant digits as
// "d.ddddddddddddddddE+xx" (at least two exponent digits; zero is
// "0.0000000000000000E+00"). Nothing when the text is not a number or n, m
// lie outside that range.
std::optional<std::string> unnormalisedCoefficientText(int n, int m, std::string_view normalisedText);

// A normalised coefficient table (lines "n m Cbar Sbar", '#' lines are
// comments) converted to gravity file records "n, m, C, S" with CR LF line
// ends, for 2 <= n <= maxDegree (degree 0 is the central term, taken from mu,
// and degree 1 vanishes about the centre of mass). On a line that does not
// hold four such fields, problem is set to its description and the result
// is empty.
std::string gravityFileFromNormalised(std::string_view table, int maxDegree, std::string& problem);

}  // namespace tavo
