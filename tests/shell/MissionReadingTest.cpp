#include "shell/MissionReading.hpp"

#include <gtest/gtest.h>

#include "input/MissionFixture.hpp"

namespace tavo {
namespace {

namespace L = missionLine;

struct MissionReadingTest : ::testing::Test {
  test::TemporaryFolder folder;
  HeadlessConsole headless;
  ProgramContext context{headless.console};
  const TextScreen& screen = headless.console.screen;

  std::string write(const test::MissionFixture& mission, int lineCount = L::lastLine) {
    return mission.write(folder.path(), "TEST.IN", lineCount).string();
  }
};

TEST_F(MissionReadingTest, ARefusedFileIsShownWithItsLineAndChangesNothing) {
  context.settings.eventCode = 7;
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

  EXPECT_EQ(context.settings.eventCode, 7);
  EXPECT_EQ(context.osculatingElements.semimajorAxis(), 7000.0);
}

TEST_F(MissionReadingTest, AGoodFileKeepsTheListEntryForTheOutputHeaders) {
  const std::string file = write(test::MissionFixture().set(L::eventCode, "13"));
  context.settings.inputFileName = file + "   ";
  EXPECT_TRUE(readMissionForRun(context, file));
  EXPECT_EQ(context.settings.inputFileName, file + "   ");
  EXPECT_EQ(context.settings.eventCode, 13);
  EXPECT_EQ(context.settings.j2, 1.0826266835531514E-03);  // the fixture's EGM96.GRV
  EXPECT_EQ(context.osculatingElements.semimajorAxis(), 6778.137);
}

TEST_F(MissionReadingTest, AnEpochInTheGregorianGapIsShownAndTheReadingGoesOnAfterC) {
  const std::string file = write(
      test::MissionFixture().set(L::epochDate, "10, 10, 1582").set(L::summaryPauseSeconds, "1e6"));
  headless.keys.addText("xC");  // other keys are dropped; C continues
  EXPECT_TRUE(readMissionForRun(context, file));
  EXPECT_EQ(textAt(screen, 5, 26, 26), "This date does not exist!!");
  EXPECT_EQ(textAt(screen, 25, 25, 30), "C)ontinue        P)rint screen");
  EXPECT_EQ(headless.keys.remaining(), 0u);
  EXPECT_EQ(context.settings.julianDate0, 2299165.5);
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

}  // namespace
}  // namespace tavo
