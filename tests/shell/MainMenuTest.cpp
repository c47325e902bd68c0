// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/MainMenu.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "RecordingKeys.hpp"
#include "support/ScratchFolder.hpp"
#include "console/FileSelection.hpp"
#include "graphics/PictureFile.hpp"

namespace tavo {
namespace {

using testing::RecordingKeys;

// A display that keeps what it was made to show at once (a real terminal
// may skip a present that is not forced).
struct ShowingPresenter : HeadlessPresenter {
  TextScreen shown;
  void present(const TextScreen& screen, const Framebuffer&, bool force) override {
    // An unforced present leaves the last forced screen in place, so a test reading this copy
    // fails when the program draws a screen but does not force it out.
    if (force) shown = screen;
  }
};

std::string printerFile(int kind, int port) {
  std::string out;
  for (int i = 1; i <= 17; ++i) {
    std::string line = "text";
    if (i == 8) line = std::to_string(kind);
    if (i == 11) line = std::to_string(port);
    if (i == 14) line = "4";
    if (i == 17) line = "1";
    out += line + "\r\n";
  }
  return out;
}

// Members are constructed in the order declared: the console is built from keys, clock and
// presenter, and the context from the console, so these must stay in this sequence. The default
// actions do no real work but note their names in `calls`, and a test replaces the ones it wants
// to look into.
struct MainMenuTest : ::testing::Test {
  testing::CurrentScratchFolder folder;
  RecordingKeys keys;
  ManualClock clock;
  ShowingPresenter presenter;
  Console console{keys, clock, presenter};
  ProgramContext ctx{console};
  MenuActions actions;
  std::vector<std::string> calls;

  MainMenuTest() {
    // Lets the key source copy the screen whenever a key is waited for; keys.seen[n] is then what
    // the user saw before typing key n, counted from 0.
    keys.screen = &console.screen;
    actions.browseOutputFile = [this](ProgramContext&) { calls.push_back("browse"); };
    actions.runPlotter = [this](ProgramContext&) { calls.push_back("plotter"); };
    actions.showPicture = [this](ProgramContext&, const std::string& f) { calls.push_back("picture " + f); };
    actions.readMissionFile = [this](ProgramContext& c, const std::string& f) {
      calls.push_back("read " + f);
      // Compares just the leading part, because the settings hold the name padded with blanks
      // while the action gets it without them.
      EXPECT_EQ(c.settings.inputFileName.substr(0, f.size()), f);
      return true;
    };
    actions.runPropagation = [this](ProgramContext& c) {
      calls.push_back("run");
      c.abortRequested = true;  // as after a run ended with Esc
    };
  }

  // The typed text must end with 6 and Enter, the selection that makes the menu loop return. Keys
  // are queued before the loop starts, so nothing can be added from outside while it runs.
  void runMenu(std::string_view typed) {
    keys.addText(typed);
    runMainMenu(ctx, actions);
  }
};

TEST_F(MainMenuTest, TitleScreenThenMenuAfterAKey) {
  bool atmosphereLoaded = false;
  actions.loadAtmosphereTable = [&](ProgramContext&) {
    atmosphereLoaded = true;
    return std::string();
  };
  // The blank dismisses the title screen; 6 and Enter then leave the menu. So seen[0] is the title
  // and seen[1] the menu.
  keys.addText(" 6\r");
  runInteractiveProgram(ctx, actions);
  EXPECT_TRUE(atmosphereLoaded);
  ASSERT_GE(keys.seen.size(), 2u);
  const TextScreen& title = keys.seen[0];
  EXPECT_EQ(textAt(title, 7, 34, 12), "Program TAVO");
  EXPECT_EQ(textAt(title, 9, 34, 12), "< Veltrano >");
  for (int i = 0; i < 3; ++i) {
    const std::string line = titleProductLines[i];
    // Centred about column 40 on rows 12, 14 and 16: a line of 20 characters would start at column
    // 40 - 10 = 30.
    EXPECT_EQ(textAt(title, 12 + 2 * i, 40 - static_cast<int>(line.size()) / 2, static_cast<int>(line.size())), line);
  }
  EXPECT_EQ(textAt(title, 25, 25, 31), " < press any key to continue > ");
  EXPECT_EQ(title.at(1, 2).ch, 201);
  EXPECT_FALSE(title.cursorVisible);
  EXPECT_EQ(title.at(12, 40).attr, 0x1F);
  // The title screen has no menu on it; the menu comes with the next wait.
  EXPECT_EQ(rowText(title, 5).find("TAVO Main Menu"), std::string::npos);
  EXPECT_EQ(textAt(keys.seen[1], 5, 33, 14), "TAVO Main Menu");
}

TEST_F(MainMenuTest, AtmosphereTableAtStartUp) {
  // Missing: silent, table zero (the data directories hold the real file,
  // so the current directory gets a faulty one for the second case).
  ctx.atmosphere.entries[1] = 5.0f;
  // The third word is not a number. The check for 0 below shows that neither the old 5.0 nor the
  // 1.0 read ahead of the fault stays in the table.
  folder.write("ATMOS76.DAT", "1.0 2.0 oops\r\n");
  keys.addText("x");
  runStartup(ctx, actions);
  EXPECT_EQ(ctx.atmosphere.entries[1], 0.0f);
  const std::string row20 = rowText(keys.seen.at(0), 20);
  EXPECT_NE(row20.find("ATMOS76.DAT"), std::string::npos) << row20;

  // Each value equals its own position, counted from 1, so a table shifted by one entry would show
  // at either end.
  folder.write("ATMOS76.DAT", [] {
    std::string t;
    for (int i = 1; i <= 756; ++i) t += std::to_string(i) + ".0\r\n";
    return t;
  }());
  // Without this, seen.at(0) would still be the title screen of the faulty start-up.
  keys.seen.clear();
  keys.addText("x");
  runStartup(ctx, actions);
  EXPECT_EQ(ctx.atmosphere.entries[1], 1.0f);
  EXPECT_EQ(ctx.atmosphere.entries[756], 756.0f);
  EXPECT_EQ(rowText(keys.seen.at(0), 20).find("ATMOS76.DAT"), std::string::npos);
}

TEST_F(MainMenuTest, MenuTextsAtTheirPlaces) {
  runMenu("6\r");
  const TextScreen& m = keys.seen.at(0);
  EXPECT_EQ(textAt(m, 5, 33, 14), "TAVO Main Menu");
  const char* items[] = {"< 1 > Display an TAVO graphics disk file",     "< 2 > Browse an TAVO output data file",
                         "< 3 > Edit an existing TAVO file",             "< 4 > Select an input data file and run TAVO",
                         "< 5 > Run TAVO interactive plotter",           "< 6 > Quit TAVO and return to DOS"};
  for (int i = 0; i < 6; ++i) {
    const std::string item = items[i];
    EXPECT_EQ(textAt(m, 8 + 2 * i, 20, static_cast<int>(item.size())), item);
    // A blank just left of the item proves that it starts at column 20 and is not the tail of a
    // longer text.
    EXPECT_EQ(m.at(8 + 2 * i, 19).ch, ' ');
  }
  EXPECT_EQ(textAt(m, 21, 8, 35), "Selection ( 1, 2, 3, 4, 5 or 6 ) ? ");
  EXPECT_EQ(m.cursorRow, 21);
  // The prompt is 35 characters long from column 8, so it ends in column 42 and the entry begins
  // in column 43.
  EXPECT_EQ(m.cursorCol, 43);
  EXPECT_TRUE(m.cursorVisible);
  EXPECT_EQ(m.at(25, 2).ch, 200);
  // Quitting clears the screen.
  EXPECT_EQ(rowText(console.screen, 5), std::string(80, ' '));
}

TEST_F(MainMenuTest, EntriesAreRoundedAndOutOfRangeRedraws) {
  struct Case {
    const char* typed;
    std::vector<std::string> calls;
  };
  // 2.5 lies midway between 2 and 3 and goes to the even 2, hence "browse"; 4.6 goes up to 5,
  // hence "plotter". In the fourth case 0, 7, -3 and an empty entry run no action, and the menu
  // asks again after each.
  const Case cases[] = {
      {"2.5\r6\r", {"browse"}},   // ties to even
      {"4.6\r6\r", {"plotter"}},
      {" 5 \r6\r", {"plotter"}},
      {"0\r7\r-3\r\r6\r", {}},
      {"7\b2\r6\r", {"browse"}},  // Backspace edits the entry
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    calls.clear();
    keys.seen.clear();
    runMenu(k.typed);
    EXPECT_EQ(calls, k.calls);
  }
}

TEST_F(MainMenuTest, NonNumberAnswersRedoFromStart) {
  // The letters and Enter use up seen[0] to seen[3], which makes index 4 the wait after the
  // refusal. Unlike a number out of range, this entry stays visible and the new one is taken two
  // rows below it.
  runMenu("abc\r6\r");
  // The screen when the program waits for the first key of the new entry.
  const TextScreen& m = keys.seen.at(4);
  EXPECT_EQ(textAt(m, 21, 8, 38), "Selection ( 1, 2, 3, 4, 5 or 6 ) ? abc");
  EXPECT_EQ(textAt(m, 22, 1, 16), "Redo from start ");
  EXPECT_EQ(textAt(m, 23, 1, 3), "?  ");
  EXPECT_EQ(m.cursorRow, 23);
  EXPECT_EQ(m.cursorCol, 3);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MainMenuTest, InvalidSelectionRedrawsWithoutReloadingPrinterConfiguration) {
  folder.write("PRINTER.DAT", printerFile(2, 1));
  // While the entries are typed, PRINTER.DAT changes to kind 1, port 3.
  keys.onKey[0] = [&] { folder.write("PRINTER.DAT", printerFile(1, 3)); };
  runMenu("0\r7\r-3\r6\r");
  EXPECT_EQ(ctx.printerConfig.printerKind, 2);
  EXPECT_EQ(ctx.printerConfig.printerPort, 1);

  keys.onKey.clear();
  // seen is not cleared here, so waits go on counting from the first run: its nine keys took
  // indexes 0 to 8, and the next one is 9. By then the menu has loaded port 3, so port 2 can come
  // from nothing but the reload after the action.
  keys.onKey[keys.seen.size()] = [&] { folder.write("PRINTER.DAT", printerFile(2, 2)); };
  runMenu("2\r6\r");  // a valid action reloads it before the next menu
  EXPECT_EQ(ctx.printerConfig.printerPort, 2);
}

TEST_F(MainMenuTest, FaultyPrinterFileIsReportedOnceAndKeepsSettings) {
  folder.write("PRINTER.DAT", printerFile(2, 3));
  runMenu("6\r");
  EXPECT_EQ(ctx.printerConfig.printerPort, 3);
  folder.write("PRINTER.DAT", "too\r\nshort\r\n");
  keys.seen.clear();
  runMenu("2\r6\r");
  EXPECT_EQ(ctx.printerConfig.printerPort, 3);
  // Two keys for each of two menus: seen[0] belongs to the first, which carries the message, and
  // seen[2] to the second, drawn without it although the file is still faulty.
  ASSERT_EQ(keys.seen.size(), 4u);
  EXPECT_NE(rowText(keys.seen[0], 23).find("PRINTER.DAT"), std::string::npos);
  EXPECT_EQ(keys.seen[0].cursorRow, 21);  // the entry still goes after the prompt
  EXPECT_EQ(rowText(keys.seen[2], 23).find("PRINTER.DAT"), std::string::npos);
}

TEST_F(MainMenuTest, ActionFourWithoutFilesReturnsToMenu) {
  // Set beforehand to show that action 4 clears the flag even when there is no file to run.
  ctx.abortRequested = true;
  runMenu("4\r 6\r");
  EXPECT_NE(rowText(keys.seen.at(2), 8).find("No disk files of this type were found!!"), std::string::npos);
  EXPECT_EQ(textAt(keys.seen.at(3), 5, 33, 14), "TAVO Main Menu");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(ctx.abortRequested);
}

TEST_F(MainMenuTest, ActionFourReadsAndRunsTheChosenFileThenClearsAbort) {
  folder.write("MISSION.IN");
  actions.readMissionFile = [this](ProgramContext& c, const std::string& f) {
    calls.push_back("read " + f);
    // The name is padded to 12 characters, the length of a full 8.3 file name, while the action
    // receives it trimmed.
    EXPECT_EQ(c.settings.inputFileName, "MISSION.IN  ");
    EXPECT_EQ(textAt(console.screen, 8, 19, 43), "Please wait, reading TAVO input files .....");
    return true;
  };
  // The second Enter takes the file the grid offers first, here the sole one. The fixture's run
  // action then sets abortRequested, which must be false again once the menu returns.
  runMenu("4\r\r6\r");
  EXPECT_EQ(calls, (std::vector<std::string>{"read MISSION.IN", "run"}));
  EXPECT_FALSE(ctx.abortRequested);
  // The grid was shown with the file in it.
  const TextScreen& grid = keys.seen.at(2);
  EXPECT_EQ(textAt(grid, 10, 8, 12), "MISSION.IN  ");
  EXPECT_EQ(textAt(grid, 7, 7, 15), "1 file(s) found");
}

TEST_F(MainMenuTest, ThePleaseWaitScreenIsShownBeforeTheSlowReading) {
  folder.write("MISSION.IN");
  std::string shownWhileReading;
  actions.readMissionFile = [&](ProgramContext&, const std::string&) {
    // Looks at what was presented with force, not at console.screen, which would hold the text
    // even if it had not yet reached the display.
    shownWhileReading = textAt(presenter.shown, 8, 19, 43);
    return false;
  };
  runMenu("4\r\r6\r");
  EXPECT_EQ(shownWhileReading, "Please wait, reading TAVO input files .....");
}

TEST_F(MainMenuTest, FailedReadingRunsNothing) {
  folder.write("BAD.IN");
  actions.readMissionFile = [this](ProgramContext&, const std::string& f) {
    calls.push_back("read " + f);
    return false;
  };
  runMenu("4\r\r6\r");
  EXPECT_EQ(calls, (std::vector<std::string>{"read BAD.IN"}));
}

TEST_F(MainMenuTest, EscInFileSelectionReturnsToMenu) {
  folder.write("A.PIC");
  // The string is split because a hex escape takes in as many hex digits as follow: "\x1b6" would
  // be read as one character, not as Esc and 6.
  runMenu("1\r\x1b" "6\r");
  EXPECT_TRUE(calls.empty());
  runMenu("1\r\r6\r");
  EXPECT_EQ(calls, (std::vector<std::string>{"picture A.PIC"}));
}

TEST_F(MainMenuTest, MissingOperationSaysSoAndReturns) {
  actions.runPlotter = nullptr;
  // The x answers the notice, seen[2]; the menu is back at seen[3]. An empty action must be caught
  // before the call, since calling an empty std::function throws.
  runMenu("5\rx6\r");
  const TextScreen& notice = keys.seen.at(2);
  EXPECT_NE(rowText(notice, 8).find("not available yet"), std::string::npos);
  EXPECT_EQ(textAt(keys.seen.at(3), 5, 33, 14), "TAVO Main Menu");
}

TEST_F(MainMenuTest, EditorRunsThenMenuIsDrawnAgain) {
  std::vector<std::string> started;
  // Takes the place of starting a process: it keeps the argument list and reports exit status 0.
  console.runProgram = [&](const std::vector<std::string>& argv) {
    started = argv;
    return 0;
  };
  folder.write("EDITOR.EXE", "#!/bin/sh\n");
  runMenu("3\r6\r");
  EXPECT_EQ(started, (std::vector<std::string>{"./EDITOR.EXE"}));
  EXPECT_EQ(textAt(keys.seen.at(2), 5, 33, 14), "TAVO Main Menu");
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

TEST_F(MainMenuTest, ActionOneShowsThePictureInTheSessionAndComesBackToTheMenu) {
  Framebuffer picture;
  setGraphicsMode(picture, GraphicsMode::vga);
  // At x = 320 this line is at y = 300 * 320 / 639, about 150.2, so pixel row 150 is lit and row
  // 151 is dark, as checked below.
  drawLine(picture, 0, 0, 639, 300, 15);
  GraphicsState saved;
  saved.screenMode = GraphicsMode::vga, saved.displaySegment = 0xA000, saved.charHeight = 16, saved.charWidth = 8;
  saved.xMax = 10.0f, saved.yMax = 100.0f;
  ASSERT_FALSE(writePicturePair(picture, saved, "PLOT1.PIC", "PLOT1.PAR"));
  // Replaces the recording actions with the program's own, so the picture is really read and
  // shown, and `calls` gets no entries.
  actions = standardMenuActions();
  bool shown = false;
  // Keys 0 to 2 are 1, Enter and the Enter that picks PLOT1.PIC; key 3 is the Esc that ends the
  // session. The picture has to be checked inside the hook, because the framebuffer is back to no
  // graphics mode when the menu returns.
  keys.onKey[3] = [&] {  // the session's first key: the picture is on the screen
    shown = console.framebuffer.mode == GraphicsMode::vga && pixelAt(console.framebuffer, 320, 150) == 15 &&
            pixelAt(console.framebuffer, 320, 151) == 0 &&
            textAt(console.screen, 29, 2, 12) == "[Esc] = quit";
  };
  runMenu("1\r\r\x1b" "6\r");
  EXPECT_TRUE(shown);
  // The axis limit saved with the picture stays in the context after the session, although
  // graphics are closed again.
  EXPECT_EQ(ctx.graphics.xMax, 10.0f);
  EXPECT_EQ(ctx.graphics.graphicsOpen, 0);
  EXPECT_EQ(console.framebuffer.mode, GraphicsMode::none);
  EXPECT_EQ(textAt(keys.seen.at(4), 5, 33, 14), "TAVO Main Menu");
}

}  // namespace
}  // namespace tavo
