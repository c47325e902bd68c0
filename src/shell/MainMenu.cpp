// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/MainMenu.hpp"

#include "console/FileSelection.hpp"
#include "console/KeyInput.hpp"
#include "console/LineInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "input/AtmosphereFile.hpp"
#include "platform/ExternalProgram.hpp"

#ifndef TAVO_VERSION
// Used when the build defines no version. It must be a string literal, because the title line
// joins it to "Version " at compile time.
#define TAVO_VERSION "unknown"
#endif

namespace tavo {

const char* const titleProductLines[3] = {
    "Orbit prediction and event finding for Earth satellites",
    "Version " TAVO_VERSION,
    "Documentation: README.md",
};

namespace {

constexpr int menuColumn = 20;
// The last menu item stands in row 18 (8 + 2 * 5), so the prompt in row 21 and the notice in row
// 23 stay clear of the items and of the frame's bottom in row 25.
constexpr int selectionRow = 21;
constexpr int selectionColumn = 8;
constexpr int noticeRow = 23;
constexpr int titleNoticeRow = 20;
constexpr int innerWidth = 76;  // columns 3..78 inside the frame

// Clears the screen before drawing the frame, so callers must write their text after it.
void drawFramedScreen(Console& console) {
  resetTextScreen(console);
  showCursor(console.screen, false);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
}

// The screen of an action whose operation is not in this build.
void notAvailable(Console& console, const std::string& what) {
  drawFramedScreen(console);
  centreLine(console, what + " is not available yet in this version of TAVO", 8);
  centreLine(console, " < press any key to continue > ", 25);
  waitAnyKey(console);
}

// A fault of PRINTER.DAT, centred inside the menu frame without moving the
// cursor.
void showPrinterNotice(Console& console, std::string text) {
  if (text.size() > static_cast<std::size_t>(innerWidth)) text.resize(innerWidth);
  // Centred on column 40: a text of 20 characters starts in column 30. The length is cut first, so
  // that the column is worked out from what is shown.
  const int col = 40 - static_cast<int>(text.size()) / 2;
  putText(console.screen, noticeRow, col, text, console.screen.attribute);
}

void chooseAndShowPicture(ProgramContext& ctx, const MenuActions& actions) {
  Console& console = ctx.console;
  // The same field goes in as the search pattern and is read back below as the name of the chosen
  // file.
  ctx.settings.inputFileName = "*.PIC";
  clearTextArea(console.screen);
  showCursor(console.screen, false);
  setColours(console.screen, colourLightGrey, colourBlack);
  int chosen = 0;
  selectFile(console, "Please select the graphics file you would like to view", ctx.settings.inputFileName, chosen);
  // Without a choice the action ends here, and the menu loop draws over the selection screen.
  if (chosen <= 0) return;
  if (!actions.showPicture) {
    notAvailable(console, "Displaying a graphics file");
    return;
  }
  actions.showPicture(ctx, trimFileName(ctx.settings.inputFileName));
  int flag = 0;
  resetTextScreen(console, flag);
}

// Action 4; true when a mission was read (and run, when the run exists).
void chooseAndRunMission(ProgramContext& ctx, const MenuActions& actions) {
  Console& console = ctx.console;
  ctx.settings.inputFileName = "*.IN";
  clearTextArea(console.screen);
  setColours(console.screen, colourLightGrey, colourBlack);
  showCursor(console.screen, false);
  int chosen = 0;
  selectFile(console, "Please select the desired TAVO input data file", ctx.settings.inputFileName, chosen);
  if (chosen <= 0) return;
  drawFramedScreen(console);
  centreLine(console, "Please wait, reading TAVO input files .....", 8);
  // The message must be on display before the reading starts, as nothing else is drawn here until
  // that returns.
  showScreenNow(console);
  if (!actions.readMissionFile) {
    notAvailable(console, "Reading a mission file");
    return;
  }
  // A failed reading ends the action without a run, and no message is added here.
  if (!actions.readMissionFile(ctx, trimFileName(ctx.settings.inputFileName))) return;
  if (!actions.runPropagation) {
    notAvailable(console, "Running a mission");
    return;
  }
  actions.runPropagation(ctx);
}

}  // namespace

// Draws only and does not wait for the key it asks for, so that runStartup can still add a notice
// to the screen.
void drawTitleScreen(Console& console) {
  drawFramedScreen(console);
  centreLine(console, "Program TAVO", 7);
  centreLine(console, "< Veltrano >", 9);
  centreLine(console, titleProductLines[0], 12);
  centreLine(console, titleProductLines[1], 14);
  centreLine(console, titleProductLines[2], 16);
  centreLine(console, " < press any key to continue > ", 25);
}

std::string loadStartupAtmosphere(ProgramContext& context) {
  const auto path = context.dataPath.find(atmosphereTableFileName);
  // A missing table is no fault: the text is empty and the context's table stays as it was.
  if (!path) return {};
  AtmosphereTableLoad load = loadAtmosphereTable(path->string());
  // Stored even when the load reports an error, so the context then holds whatever table came with
  // that error.
  context.atmosphere = load.table;
  return load.error;
}

void runStartup(ProgramContext& context, const MenuActions& actions) {
  // The table is loaded before the title is drawn, because its fault is shown on that screen. A
  // loader given in the actions takes the place of the default one.
  const std::string fault =
      actions.loadAtmosphereTable ? actions.loadAtmosphereTable(context) : loadStartupAtmosphere(context);
  drawTitleScreen(context.console);
  if (!fault.empty()) {
    std::string text = fault.substr(0, static_cast<std::size_t>(innerWidth));
    const int col = 40 - static_cast<int>(text.size()) / 2;
    putText(context.console.screen, titleNoticeRow, col, text, context.console.screen.attribute);
  }
  waitAnyKey(context.console);
}

void drawMainMenu(Console& console) {
  TextScreen& s = console.screen;
  resetTextScreen(console);
  drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
  centreLine(console, "TAVO Main Menu", 5);
  static constexpr const char* items[] = {
      "< 1 > Display an TAVO graphics disk file",     "< 2 > Browse an TAVO output data file",
      "< 3 > Edit an existing TAVO file",             "< 4 > Select an input data file and run TAVO",
      "< 5 > Run TAVO interactive plotter",           "< 6 > Quit TAVO and return to DOS",
  };
  // The six items stand in every second row, from 8 to 18.
  for (int i = 0; i < 6; ++i) {
    locate(s, 8 + 2 * i, menuColumn);
    printText(s, items[i]);
  }
  // The prompt is printed last, so that the cursor is left behind it for the entry.
  locate(s, selectionRow, selectionColumn);
  printText(s, "Selection ( 1, 2, 3, 4, 5 or 6 ) ");
}

void runMainMenu(ProgramContext& ctx, const MenuActions& actions) {
  Console& console = ctx.console;
  bool reloadPrinter = true;
  for (;;) {
    // Step A/B: before every menu display except the redisplay after an
    // invalid selection.
    if (reloadPrinter) {
      // Cleared so that a stop asked for during the last action does not carry over into the next
      // one.
      ctx.abortRequested = false;
      const auto fault = loadPrinterConfig(ctx.printerConfig, ctx.dataPath);
      std::string notice = fault.value_or("");
      // A fault is shown once, not at every return to the menu. With fault A, A, none, A, the
      // first is shown, the second is dropped, the third empties the remembered text, and so the
      // fourth is shown again.
      if (notice == ctx.printerConfigNotice) notice.clear();
      else ctx.printerConfigNotice = fault.value_or("");
      drawMainMenu(console);
      if (!notice.empty()) {
        // The cursor is put back after the notice, so that the entry is still typed behind the
        // prompt.
        const int row = console.screen.cursorRow, col = console.screen.cursorCol;
        showPrinterNotice(console, notice);
        locate(console.screen, row, col);
      }
    } else {
      drawMainMenu(console);
    }
    const int selection = readWholeNumberEntry(console);
    // Set before the switch, so that every valid choice reads PRINTER.DAT again, and picks up
    // changes made to it in the editor.
    reloadPrinter = true;
    switch (selection) {
      case 1: chooseAndShowPicture(ctx, actions); break;
      case 2:
        if (actions.browseOutputFile) actions.browseOutputFile(ctx);
        else notAvailable(console, "Browsing an output file");
        break;
      case 3:
        clearTextArea(console.screen);
        runEditor(console);
        break;
      case 4: chooseAndRunMission(ctx, actions); break;
      case 5:
        if (actions.runPlotter) actions.runPlotter(ctx);
        else notAvailable(console, "The interactive plotter");
        break;
      case 6:
        clearTextArea(console.screen);
        showScreenNow(console);
        return;
      // An entry such as 7 only draws the menu again; a notice that was showing disappears with
      // it.
      default: reloadPrinter = false; break;
    }
  }
}

// The start-up comes first so that the atmosphere table is loaded before a mission can be chosen.
// Control returns here when the user picks item 6.
void runInteractiveProgram(ProgramContext& context, const MenuActions& actions) {
  runStartup(context, actions);
  runMainMenu(context, actions);
}

}  // namespace tavo
