// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// DOS file names on Linux: the letter case that DOS ignores, the '\' that it
// separates folders with, and its wild-card masks.

#include <string>
#include <string_view>

namespace tavo {

// Upper-case copy (ASCII letters only; other bytes stay as they are).
std::string toUpperAscii(std::string_view s);

// True when a and b differ in ASCII letter case at most.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// The name with every '\' read as '/'.
std::string withSlashes(std::string_view name);

// DOS wild-card match of a file name against a mask, case-insensitive.
// The name and the mask are each split at their last '.' into base and
// extension, matched separately: '*' matches any run of characters, '?' any
// one character or nothing at the end of the part. A mask without a '.' has
// an empty extension pattern, except "*" which matches every name.
bool matchesDosMask(std::string_view name, std::string_view mask);

}  // namespace tavo
