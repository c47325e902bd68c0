// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/ScreenPrint.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/ScratchFolder.hpp"
#include "console/ScreenHelpers.hpp"

namespace tavo {
namespace {

std::string fileContent(const std::filesystem::path& p) {
  // Binary mode keeps each CR LF as two bytes, which the size checks count on.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ScreenPrintTest : ::testing::Test {
  // Members are destroyed in reverse order, so the folder outlives the console whose printer files
  // lie in it.
  testing::CurrentScratchFolder folder;
  HeadlessConsole pc;
  TextScreen& s = pc.console.screen;
};

TEST_F(ScreenPrintTest, PrintsCharactersOfEveryRowWithCrLf) {
  putText(s, 1, 1, "first", 0x1F);
  putText(s, 25, 76, "last\xCD", 0x70);
  int port = 1;
  printTextScreen(pc.console, port);
  EXPECT_EQ(port, 1);
  // The printers are closed before the file is read, so that no output is still waiting in a
  // buffer.
  pc.console.printers.closeAll();
  const std::string out = fileContent(folder.path() / "LPT1.PRN");
  // Each of the 25 rows gives 80 characters and a CR LF, 82 bytes, so row 25 starts at byte 24 *
  // 82.
  ASSERT_EQ(out.size(), 25u * 82u);
  EXPECT_EQ(out.substr(0, 82), "first" + std::string(75, ' ') + "\r\n");
  EXPECT_EQ(out.substr(24 * 82), std::string(75, ' ') + "last\xCD\r\n");
}

TEST_F(ScreenPrintTest, PrinterFailureStopsAndSetsPortMinusOne) {
  // On Linux every write to /dev/full fails as if the disk were full.
  pc.console.printers.mapPort(2, "/dev/full");
  int port = 2;
  printTextScreen(pc.console, port);
  EXPECT_EQ(port, -1);
  int noPort = 0;
  printTextScreen(pc.console, noPort);
  EXPECT_EQ(noPort, -1);
}

TEST_F(ScreenPrintTest, ContinueReturnsOnCInEitherCase) {
  for (const char* key : {"c", "C"}) {
    HeadlessConsole c(key);
    // The pause is far too long to end the prompt, so only the key can.
    continueOrPrint(c.console, 1e9);
    EXPECT_EQ(textAt(c.console.screen, 25, 25, 30), "C)ontinue        P)rint screen");
    EXPECT_EQ(c.keys.remaining(), 0u);
  }
}

TEST_F(ScreenPrintTest, ContinueReturnsAfterThePause) {
  // Keys other than C and P do not end the prompt; the pause does.
  pc.keys.addText("xyz");
  continueOrPrint(pc.console, 5.0);
  EXPECT_GE(pc.clock.now(), 5.0);
  EXPECT_LT(pc.clock.now(), 5.1);
  EXPECT_EQ(pc.keys.remaining(), 0u);
  HeadlessConsole waitsForC;
  // With no keys left, the wait ends in this exception, which proves that the prompt was still
  // waiting.
  EXPECT_THROW(continueOrPrint(waitsForC.console, 1e9), KeyScriptExhausted);
  HeadlessConsole zero;
  continueOrPrint(zero.console, 0.0);
  EXPECT_EQ(zero.clock.now(), 0.0);
}

TEST_F(ScreenPrintTest, PauseRunningOverMidnightStillEnds) {
  // The clock starts one second before midnight and goes back to 0 at 86400, so a pause of 2
  // seconds ends at 1.0.
  pc.clock.set(86399.0);
  continueOrPrint(pc.console, 2.0);
  EXPECT_GE(pc.clock.now(), 1.0);
  EXPECT_LT(pc.clock.now(), 1.1);
}

TEST_F(ScreenPrintTest, PPrintsScreenWithoutPromptThenShowsItAgain) {
  putText(s, 3, 1, "summary", 0x1F);
  // The x is ignored, the p prints and the C ends the prompt that is shown again.
  pc.keys.addText("xpC");
  continueOrPrint(pc.console, 1e9);
  pc.console.printers.closeAll();
  const std::string out = fileContent(folder.path() / "LPT1.PRN");
  ASSERT_EQ(out.size(), 25u * 82u);
  EXPECT_EQ(out.substr(2 * 82, 7), "summary");
  // Row 25 is blank on paper because the prompt is taken off before printing.
  EXPECT_EQ(out.substr(24 * 82, 82), std::string(80, ' ') + "\r\n");
  EXPECT_EQ(textAt(s, 25, 25, 30), "C)ontinue        P)rint screen");
}

}  // namespace
}  // namespace tavo
