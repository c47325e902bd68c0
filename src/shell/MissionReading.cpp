// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/MissionReading.hpp"

#include <algorithm>
#include <vector>

#include "console/KeyInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "console/ScreenPrint.hpp"
#include "console/PrinterConfig.hpp"
#include "dosfiles/DataPath.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "dosfiles/DosFiles.hpp"

namespace tavo {

namespace {

// Message rows fit inside the double frame of columns 2 and 79, with a blank
// column either side.
constexpr std::size_t messageWidth = 74;
// Rows 10 to 22 hold 13 lines, between the heading on row 8 and the key prompt on row 25.
constexpr int messageFirstRow = 10;
constexpr int messageLastRow = 22;

// text cut into lines of at most width characters, at blanks where possible.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width) {
    // The search starts at index width itself: a blank there, index 74 for a width of 74, still
    // gives a full line of 74 characters.
    std::size_t cut = rest.rfind(' ', width);
    // A word longer than the line has no blank to cut at, and a cut at 0 would take nothing off
    // rest and loop for ever; both are cut hard at width.
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
    // One blank goes, the one the line was cut at; after a hard cut there may be none, and further
    // blanks stay at the head of the next line.
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  }
  // What is left fits the width. An empty text comes out as one empty line, so the result has at
  // least one element.
  lines.push_back(rest);
  return lines;
}

}  // namespace

void showInputError(Console& console, const InputError& error) {
  resetTextScreen(console);
  showCursor(console.screen, false);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
  centreLine(console, "This TAVO input file cannot be used:", 8);
  int row = messageFirstRow;
  for (const std::string& line : wrapped(error.message(), messageWidth)) {
    // A message of more than 13 lines loses its end here, so that it cannot run into the frame and
    // the prompt.
    if (row > messageLastRow) break;
    centreLine(console, line, row++);
  }
  centreLine(console, " < press any key to continue > ", 25);
  waitAnyKey(console);
}

MissionReadOptions programMissionReadOptions() {
  MissionReadOptions options;
  options.dataPath = programDataPath();
  return options;
}

void showDateDoesNotExist(Console& console, double pauseSeconds) {
  TextScreen& s = console.screen;
  clearTextArea(s);
  locate(s, 5, 26);
  printText(s, "This date does not exist!!");
  continueOrPrint(console, pauseSeconds);
}

bool readMissionForRun(ProgramContext& context, const std::string& fileName) {
  MissionReadOptions options = programMissionReadOptions();
  // The file selection left its 12-character list entry here; output file
  // headers show it so, trailing blanks included.
  const std::string listEntry = context.settings.inputFileName;
  // The reading fills context.settings and context.gravity in place, so the list entry has to be
  // copied before this call.
  const MissionReadResult result = readMission(fileName, context.settings, context.gravity,
                                                   context.osculatingElements, options);
  // The date is checked before the gravity file is read, so its warning
  // comes first even when the gravity file then turns out broken.
  if (result.dateDoesNotExist) showDateDoesNotExist(context.console, result.summaryPauseSeconds);
  // The return comes before context.filesRead is set, which after a refusal is still what it was.
  if (result.error) {
    showInputError(context.console, *result.error);
    return false;
  }
  context.filesRead = filesReadByMission(fileName, context.settings, result, context.models);
  // True when any C coefficient is not zero. It is worked out after the reading, so the notes are
  // chosen by the field that the context now holds.
  const bool fieldKept = std::any_of(context.gravity.tables.c.begin(), context.gravity.tables.c.end(), [](const auto& row) {
    return std::any_of(row.begin(), row.end(), [](double c) { return c != 0.0; });
  });
  // Each note takes a screen of its own and waits for a key; none of them stops the mission.
  for (const std::string& note :
       missingDataNotes(context.settings, result.gravityFile.has_value(), fieldKept, context.atmosphere)) {
    showMissingData(context.console, note);
  }
  std::string entryName = listEntry;
  while (!entryName.empty() && entryName.back() == ' ') entryName.pop_back();
  // The padded entry comes back only when it names this very file: "LEO.IN" followed by six blanks
  // matches fileName "LEO.IN". For another file the name set by the reading stays.
  if (entryName == fileName) context.settings.inputFileName = listEntry;
  return true;
}

void showMissingData(Console& console, const std::string& note) {
  clearTextArea(console.screen);
  showCursor(console.screen, false);
  // A note is cut at 74 characters, not wrapped as an input error is.
  centreLine(console, note.substr(0, messageWidth), 5);
  centreLine(console, " < press any key to continue > ", 25);
  waitAnyKey(console);
}

std::vector<FileRead> filesReadByMission(const std::string& missionName, const RunSettings& settings,
                                         const MissionReadResult& read, const ModelChoice& models) {
  // The mission and gravity paths come from the reading's own result, while the atmosphere and
  // printer files are looked up afresh on the data path. A file that is not there adds no entry.
  std::vector<FileRead> files;
  if (read.missionFile) files.push_back({"the mission file " + shownFileName(missionName), *read.missionFile});
  if (read.gravityFile) {
    files.push_back({"the gravity file " + shownFileName(settings.gravityFileName) + " of " + shownFileName(missionName),
                     *read.gravityFile});
  }
  if (auto atmosphere = programDataPath().find(atmosphereTableFileName))
    files.push_back({std::string("the atmosphere table ") + atmosphereTableFileName, *atmosphere});
  if (auto printer = programDataPath().find(printerConfigFileName)) {
    files.push_back({std::string("the printer settings ") + printerConfigFileName, *printer});
  }
  if (models.earthOrientation) files.push_back({earthOrientationRole(models), models.earthOrientationPath});
  return files;
}

std::string earthOrientationRole(const ModelChoice& models) {
  return "the Earth orientation file " + shownFileName(models.earthOrientationPath.string());
}

}  // namespace tavo
