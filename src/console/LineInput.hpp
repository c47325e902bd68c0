// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Typed answers: a line read at the cursor with echo, and the numbers that
// the menu and the dialogues ask for, as BASIC INPUT takes them.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Console.hpp"

namespace tavo {

// Longest entry kept; further characters are dropped.
constexpr std::size_t maxEntryLength = 255;

// One line typed at the cursor, ended by Enter, with echo in the current
// colours and the cursor shown. Backspace removes the last character (and
// its echo on the cursor's row); keys without a character, control
// characters and characters beyond maxEntryLength are dropped.
std::string readLineEntry(Console& console);

// A typed number: blanks around it ignored, an empty entry is 0; digits
// with an optional sign, decimal point and E exponent. False for any other
// text ("abc", "1-2", "inf", hexadecimal forms).
bool parseNumberEntry(std::string_view entry, double& value);

// Writes "? " and reads a number entry; an entry that is not a number is
// answered by "Redo from start" on a new line and "? " on the next, until
// one is.
double readNumberEntry(Console& console);

// readNumberEntry for a whole number: a fraction rounds to the nearest one
// (ties to even); a number outside the 16-bit range gives 0.
int readWholeNumberEntry(Console& console);

}  // namespace tavo
