// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Start-up, title screen and the main menu loop.
//
// The six menu actions call operations of other subsystems through
// MenuActions; an action whose operation is not set says on the screen that
// it is not available yet, waits for a key and returns to the menu.

#include <functional>
#include <string>

#include "shell/ProgramContext.hpp"

namespace tavo {

struct MenuActions {
  // Start-up: loads the atmosphere table into the context; returns a fault
  // to show on the title screen, or an empty text. Unset: the built-in
  // loadStartupAtmosphere.
  std::function<std::string(ProgramContext&)> loadAtmosphereTable;
  // 1: shows the chosen picture file (name without padding blanks).
  std::function<void(ProgramContext&, const std::string& fileName)> showPicture;
  // 2: the output file browser.
  std::function<void(ProgramContext&)> browseOutputFile;
  // 4: reads the chosen mission file (name without padding blanks; the
  // 12-character entry is in settings.inputFileName); false when it could not
  // be read (the reader has shown why), and no run follows.
  std::function<bool(ProgramContext&, const std::string& fileName)> readMissionFile;
  // 4: the run after a good reading; closes its output files.
  std::function<void(ProgramContext&)> runPropagation;
  // 5: the interactive plotter.
  std::function<void(ProgramContext&)> runPlotter;
};

// The three product lines of the title screen (rows 12, 14, 16).
extern const char* const titleProductLines[3];

// ATMOS76.DAT (current directory first, then the data directories) into
// context.atmosphere. A missing file is silent (empty result, zero table); a
// faulty one leaves the table zero and returns its one-line fault.
std::string loadStartupAtmosphere(ProgramContext& context);

// Start-up steps: atmosphere table, title screen (with the table's fault,
// if any, on row 20), wait for a key.
void runStartup(ProgramContext& context, const MenuActions& actions);

// Draws the title screen (without waiting).
void drawTitleScreen(Console& console);

// Draws the main menu screen and leaves the cursor after the selection text.
void drawMainMenu(Console& console);

// The main menu loop until action 6; the screen is cleared at the end.
void runMainMenu(ProgramContext& context, const MenuActions& actions);

// Start-up and menu: the whole interactive program.
void runInteractiveProgram(ProgramContext& context, const MenuActions& actions);

// The operations of the other subsystems that exist in this build.
MenuActions standardMenuActions();

}  // namespace tavo
