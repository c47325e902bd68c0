// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Menu action 4's reading of the chosen mission file, with the screens that
// tell the user what was wrong with it.

#include <optional>
#include <string>
#include <vector>

#include "input/InputError.hpp"
#include "input/MissionFile.hpp"
#include "mission/DataNotes.hpp"
#include "shell/ProgramContext.hpp"

namespace tavo {

// How the program reads missions: relative names in the current directory,
// gravity files that are not there from the installed data folder, then the
// source tree's data folder.
MissionReadOptions programMissionReadOptions();

// Reads fileName into context.settings, context.gravity and fields 1..6 of
// context.osculatingElements (gravity files: the current directory first,
// then the installed data folder). An epoch in the Gregorian gap shows "This
// date does not exist!!" and waits at the continue-or-print prompt for the
// mission's summary pause (or C), then goes on. A refused file shows its error screen, waits for a key and returns
// false: nothing of it is used and the menu comes back. When
// context.settings.inputFileName holds the file selection's list entry for
// fileName (padded with blanks), it is kept so for the output headers.
bool readMissionForRun(ProgramContext& context, const std::string& fileName);

// The files that a mission just read depends on, which its tables must not
// overwrite: the mission file, its gravity file, ATMOS76.DAT and PRINTER.DAT
// (those that exist), and the Earth orientation file of the model set when
// there is one, each with its role for messages.
std::vector<FileRead> filesReadByMission(const std::string& missionName, const RunSettings& settings,
                                         const MissionReadResult& read, const ModelChoice& models = {});

// The role of the Earth orientation file among the files read ("the Earth
// orientation file NAME").
std::string earthOrientationRole(const ModelChoice& models);


// The reading screen's notice of such a file: the line centred on row 5 of
// a cleared text area, until a key is pressed.
void showMissingData(Console& console, const std::string& note);

// The screen of a refused input file: framed, the message (file, line and
// what was expected) centred from row 10, wrapped at blanks to fit the frame;
// waits for a key.
void showInputError(Console& console, const InputError& error);

// Clears the text area, writes "This date does not exist!!" at row 5, column
// 26 and waits at the continue-or-print prompt: until C is pressed or the
// mission's summary pause (pauseSeconds) has passed.
void showDateDoesNotExist(Console& console, double pauseSeconds);

}  // namespace tavo
