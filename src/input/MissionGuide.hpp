// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the program tells a user about the values of a mission beyond the
// catalogue of its fields (MissionFields.hpp): the comment that stands above
// each value in a mission that `tavo new` writes, the value it writes there
// unless told otherwise, and what the value does in each print mode; and the
// legends of the event codes and the plot quantities, written from their
// catalogues. `tavo new`, `tavo check`, the legends of the bundled missions
// and docs/MISSION-FILE.md all take them from here.
//
// A new mission, the template with its values, then values set by name:
//
//   MissionText text = newMissionText({"TAVO mission FIRST.IN"}, "FIRST");
//   text.set(*findMissionField("durationDays"), "2");

#include <string>
#include <string_view>
#include <vector>

#include "input/MissionFields.hpp"

namespace tavo {

// In which print mode a value is read.
enum class PrintModeUse { both, fixedStepOnly, eventModeOnly };

struct FieldGuide {
  std::string comment;  // the line above the value in a new mission, after "* "
  // The value of a new mission; in the names of the output tables, NAME
  // stands for the mission's name without its extension (see newMissionText).
  std::string value;
  PrintModeUse use = PrintModeUse::both;
  // What the value does with fixed steps and in event mode, where the two
  // differ (both empty: the same in both modes, as its meaning says).
  std::string fixedStep, eventMode;
};

// The guide of a whole-line field of missionFields (part 0); a value of a
// line of several gets the guide of its line.
FieldGuide fieldGuide(const MissionField& field);

// The word for a print mode's use of a value, "both modes", "fixed steps
// only", "event mode only".
std::string_view printModeUseWords(PrintModeUse use);

// The legends of a mission: a heading and one line per event code 1..15
// (its name and what its threshold is compared with), and a heading and the
// 28 plot quantities (name and unit) in two columns. In a new mission they
// stand from eventLegendLine and plotLegendLine on, in the free lines before
// the event code and the plot quantity.
std::vector<std::string> eventLegend();
std::vector<std::string> plotLegend();
constexpr int eventLegendLine = 24;
constexpr int plotLegendLine = 159;

// A plot quantity as the legend names it: "semimajor axis, km".
std::string plotQuantityLegendEntry(int quantity);

// The mission that `tavo new` starts from: header (at most 8 lines, the
// free lines before the first value), each value under its comment with the
// value of its guide (NAME of the table names replaced by stem), the two
// legends, CR LF line ends.
MissionText newMissionText(const std::vector<std::string>& header, std::string_view stem);

}  // namespace tavo
