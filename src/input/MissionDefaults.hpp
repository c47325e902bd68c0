// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A mission of default values: the fixed 218-line template with every value
// of the mission catalogue on its line, what a script's new mission starts
// from. Each value line has a label on the line above it ("* " and the
// field's name with its unit, the names of its values for a line of
// several); line 1 names the file; the other lines are empty; lines end in
// CR LF, as the program's files do.
//
// The values: an epoch of 2000-01-01 12:00:00 UT, a run of one day printed
// every 10 minutes, a circular orbit of 6778.137 km (400 km up) at 51.6
// degrees, the 8 x 8 field of EGM96.GRV with its constants, drag, radiation
// pressure, Sun, Moon, summaries, plots and tables off (the tables named
// TAVO1.OUT .. TAVO6.OUT), and for the switches that are off the values
// that LEO40.IN gives them.

#include <string>
#include <string_view>

namespace tavo {

// The text of the mission of default values.
std::string defaultMissionText();

// The default value of a field (a name of the catalogue whose row is a
// whole line), as the text defaultMissionText writes on its line; empty for
// another name.
std::string_view defaultFieldValue(std::string_view fieldName);

}  // namespace tavo
