// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The field syntax shared by the mission file and the gravity coefficient file.
//
// A number is an optional sign, digits with an optional decimal point (at
// least one digit in all), and an optional exponent: a letter E or D (either
// case, as DOS programs wrote double precision) followed by an optional sign
// and digits. Nothing else is a number: no blanks inside, no "inf" or "nan",
// no hexadecimal. Conversion does not depend on the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dosfiles/DosText.hpp"  // trimBlanks

namespace tavo {

// The comma-separated values of a value line, each without surrounding
// blanks: one value (perhaps empty) for a line without a comma.
std::vector<std::string_view> splitAtCommas(std::string_view line);

// The value of a number field (already trimmed), or nothing when the text is
// not a number of the syntax above or lies outside the range of a double.
std::optional<double> parseNumber(std::string_view text);

// x stored into a 16-bit whole number: rounded to the nearest, ties to even
// (2.5 -> 2, 3.5 -> 4); nothing when the rounded value lies outside
// -32768..32767.
std::optional<std::int16_t> roundToInt16(double x);

}  // namespace tavo
