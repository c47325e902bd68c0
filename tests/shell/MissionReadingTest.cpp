// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/MissionReading.hpp"
#include "input/MissionTimes.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/MissionFixture.hpp"
#include "shell/RunDriver.hpp"

namespace tavo {
namespace {

namespace L = missionLine;

struct MissionReadingTest : ::testing::Test {
  testing::ScratchFolder folder;
  HeadlessConsole headless;
  ProgramContext context{headless.console};
  const TextScreen& screen = headless.console.screen;

  std::string write(const test::MissionFixture& mission, int lineCount = L::lastLine) {
    return mission.write(folder.path(), "TEST.IN", lineCount).string();
  }
};

TEST_F(MissionReadingTest, ARefusedFileIsShownWithItsLineAndChangesNothing) {
  context.settings.eventCode = eventCodeOf(7);
  context.osculatingElements.semimajorAxis() = 7000.0;
  const std::string file = write(test::MissionFixture().set(L::eventCode, "abc"));
  headless.keys.addText("x");
  EXPECT_FALSE(readMissionForRun(context, file));

  EXPECT_EQ(textAt(screen, 8, 22, 36), "This TAVO input file cannot be used:");
  // The message may be longer than a row: it is wrapped at blanks, centred.
  const std::string message =
      file + " line 41: expected a whole number (event code), found \"abc\"";
  std::string shown;
  for (int row = 10; row <= 22; ++row) {
    std::string text = rowText(screen, row).substr(2, 76);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) break;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    EXPECT_LE(text.size(), 74u);
    shown += (shown.empty() ? "" : " ") + text;
  }
  EXPECT_EQ(shown, message);
  EXPECT_EQ(textAt(screen, 25, 25, 31), " < press any key to continue > ");
  EXPECT_EQ(screen.at(1, 2).ch, 0xC9);  // the double frame's top-left corner
  EXPECT_EQ(headless.keys.remaining(), 0u);   // the key was waited for

  EXPECT_EQ(context.settings.eventCode, eventCodeOf(7));
  EXPECT_EQ(context.osculatingElements.semimajorAxis(), 7000.0);
}

TEST_F(MissionReadingTest, AGoodFileKeepsTheListEntryForTheOutputHeaders) {
  const std::string file = write(test::MissionFixture().set(L::eventCode, "13"));
  context.settings.inputFileName = file + "   ";
  EXPECT_TRUE(readMissionForRun(context, file));
  EXPECT_EQ(context.settings.inputFileName, file + "   ");
  EXPECT_EQ(context.settings.eventCode, eventCodeOf(13));
  EXPECT_EQ(context.gravity.j2, 1.0826266835531514E-03);  // the fixture's EGM96.GRV
  EXPECT_EQ(context.osculatingElements.semimajorAxis(), 6778.137);
}

// A gravity file or ATMOS76.DAT that is not found: the run goes on as the
// DOS program's did, with one line on the reading screen for each, saying
// what the run uses instead, until a key is pressed.
// Keys that note row 5 of the screen each time one is waited for.
class ScreenAtEachKey : public KeySource {
 public:
  const TextScreen* screen = nullptr;
  std::vector<std::string> rows;  // row 5 when a key was waited for, trimmed
  std::optional<KeyEvent> pollKey() override { return std::nullopt; }
  KeyEvent waitKey() override {
    const std::string row = rowText(*screen, 5);
    const auto first = row.find_first_not_of(' ');
    rows.push_back(first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1));
    if (textAt(*screen, 25, 25, 31) != " < press any key to continue > ") rows.back() += " (no prompt)";
    return KeyEvent{'x', false, false};
  }
  bool shiftHeld() const override { return false; }
  bool ctrlHeld() const override { return false; }
  void discardWaiting() override {}
};

// A gravity file or ATMOS76.DAT that is not found: the run goes on as the
// DOS program's did, with one line on the reading screen for each, saying
// what the run uses instead, until a key is pressed.
TEST_F(MissionReadingTest, ADataFileThatIsNotFoundIsSaidInOneLineAndTheReadingGoesOn) {
  const struct {
    bool fieldBefore;  // a field of an earlier reading is held
    bool drag;         // U.S. 1976 drag, without its table (none is loaded here)
    std::vector<std::string> lines;
  } cases[] = {
      {false, false, {"gravity file NOSUCH.GRV not found: no field beyond the central attraction"}},
      {true, false, {"gravity file NOSUCH.GRV not found: the last mission's field is used"}},
      {false, true,
       {"gravity file NOSUCH.GRV not found: no field beyond the central attraction",
        "no ATMOS76.DAT table: no drag (the U.S. 1976 atmosphere needs it)"}},
  };
  for (const auto& c : cases) {
    ScreenAtEachKey keys;
    ManualClock clock(0.0, 0.0);
    HeadlessPresenter presenter;
    Console console(keys, clock, presenter);
    keys.screen = &console.screen;
    ProgramContext reading(console);
    if (c.fieldBefore) reading.gravity.tables.c[2][0] = -1.08e-3;
    const std::string file = write(test::MissionFixture()
                                       .set(L::gravityFileName, "NOSUCH.GRV")
                                       .set(L::gravityMaxDegree, "8")
                                       .set(L::dragEnabled, c.drag ? "YES" : "NO")
                                       .set(L::atmosphereModel, "1"));
    EXPECT_TRUE(readMissionForRun(reading, file));
    EXPECT_EQ(keys.rows, c.lines);
    EXPECT_EQ(reading.gravity.tables.c[2][0], c.fieldBefore ? -1.08e-3 : 0.0);
  }
}

TEST_F(MissionReadingTest, AnEpochInTheGregorianGapIsShownAndTheReadingGoesOnAfterC) {
  const std::string file = write(
      test::MissionFixture().set(L::epochDate, "10, 10, 1582").set(L::summaryPauseSeconds, "1e6"));
  headless.keys.addText("xC");  // other keys are dropped; C continues
  EXPECT_TRUE(readMissionForRun(context, file));
  EXPECT_EQ(textAt(screen, 5, 26, 26), "This date does not exist!!");
  EXPECT_EQ(textAt(screen, 25, 25, 30), "C)ontinue        P)rint screen");
  EXPECT_EQ(headless.keys.remaining(), 0u);
  EXPECT_EQ(missionTimesOf(context.settings).julianDate0, 2299165.5);
}

// The warning waits at the continue-or-print prompt as every summary page
// does: for the mission's pause when no C comes, also for a file refused
// after its date was read.
// Keys that only a wait for a key gets: the prompt polls and sees none.
struct KeysForWaitsOnly : ScriptedKeySource {
  std::optional<KeyEvent> pollKey() override { return std::nullopt; }
  bool moreKeysPossible() const override { return false; }
};

TEST_F(MissionReadingTest, TheGregorianGapWarningWaitsForTheMissionsPause) {
  const struct {
    const char* pause;
    bool brokenGravityFile;
    double waited;  // s on the manual clock
  } cases[] = {
      {"5", false, 5.0},
      {"0", false, 0.0},
      {"2.5", true, 2.5},
  };
  for (const auto& k : cases) {
    KeysForWaitsOnly keys;
    ManualClock clock;
    HeadlessPresenter presenter;
    Console console{keys, clock, presenter};
    ProgramContext ctx{console};
    test::MissionFixture mission;
    mission.set(L::epochDate, "10, 10, 1582").set(L::summaryPauseSeconds, k.pause);
    if (k.brokenGravityFile) {
      mission.set(L::gravityFileName, folder.write("BROKEN.GRV", "2, 0, x, 0\r\n").string());
      keys.addText("x");  // for the error screen that follows
    }
    EXPECT_EQ(readMissionForRun(ctx, write(mission)), !k.brokenGravityFile) << k.pause;
    EXPECT_EQ(clock.now(), k.waited) << k.pause;
    EXPECT_EQ(keys.remaining(), 0u) << k.pause;
  }
}

// Menu action 4 refuses a table that must not be written as it refuses
// other runs: on the "The run has ended:" screen, until a key; the file
// named keeps its contents.
TEST_F(MissionReadingTest, AMenuRunRefusesATableThatMustNotBeWrittenOnItsFailureScreen) {
  struct Case {
    const char* what;
    std::string table;              // table 1, in the folder
    std::function<void()> prepare;  // makes it what it is
    std::string said;               // on the screen, after "Output file 1 "<folder>/<table>" "
  };
  const std::string base = folder.path().string() + "/";
  int heldLock = -1;
  const Case cases[] = {
      {"the mission file", "test.in", [] {}, "is the mission file " + base + "TEST.IN; the table would overwrite it"},
      {"a pipe", "P.OUT", [&] { ASSERT_EQ(::mkfifo((base + "P.OUT").c_str(), 0644), 0); },
       "is a pipe (FIFO), not a regular file; tables are written into regular files (or /dev/null)"},
      {"a table in use", "L.OUT",
       [&] {
         std::ofstream(base + "L.OUT") << "rows\n";
         heldLock = ::open((base + "L.OUT").c_str(), O_WRONLY);
         ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
       },
       "is in use by another run; it was left as it is"},
  };
  for (const Case& c : cases) {
    c.prepare();
    const std::string file = write(test::MissionFixture()
                                       .set(L::outputFileSwitch(1), "YES")
                                       .set(L::outputFileName(1), base + c.table));
    const auto contents = [&file] {
      std::ostringstream text;
      text << std::ifstream(file, std::ios::binary).rdbuf();
      return text.str();
    };
    const std::string mission = contents();
    ASSERT_TRUE(readMissionForRun(context, file)) << c.what;
    headless.keys.addText("CC ");  // the two initial summary pages, then the failure screen
    runPropagation(context);
    EXPECT_EQ(headless.keys.remaining(), 0u) << c.what;
    EXPECT_EQ(textAt(screen, 8, 31, 18), "The run has ended:") << c.what;
    std::string shown;
    for (int row = 10; row <= 22; ++row) shown += rowText(screen, row).substr(2, 76);
    std::string words;  // the message as one line: the rows without their margins
    std::istringstream split(shown);
    for (std::string w; split >> w;) words += (words.empty() ? "" : " ") + w;
    EXPECT_EQ(words, "Output file 1 \"" + base + c.table + "\" " + c.said) << c.what;
    EXPECT_EQ(contents(), mission) << c.what;
    if (heldLock >= 0) ::close(heldLock);
    heldLock = -1;
  }
}

}  // namespace
}  // namespace tavo
