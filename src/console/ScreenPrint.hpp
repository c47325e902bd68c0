// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Printing the text screen and the continue-or-print prompt that ends each
// summary page.

#include "platform/Console.hpp"

namespace tavo {

// Sends the characters (not the attributes) of every screen row to printer
// port `port` (1 = LPT1), each row followed by CR LF. After every byte the
// printer status must show the printer selected without error, paper-out or
// time-out; otherwise printing stops at once and port becomes -1.
void printTextScreen(Console& console, int& port);

// Writes "C)ontinue        P)rint screen" at row 25, column 25 and polls the
// keyboard: C or c returns; P or p removes the prompt, prints the screen on
// LPT1 and shows the prompt again; any other key is dropped. Returns by
// itself once pauseSeconds (the mission's summary pause) have passed since
// the prompt was shown: 0 returns at once; a very large pause waits for C.
// A pause running over midnight counts on past it. With a used-up key
// script a pause of a day or more throws KeyScriptExhausted (it could only
// end with a key).
void continueOrPrint(Console& console, double pauseSeconds);

}  // namespace tavo
