// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// When a run shows its summary pages and which of them wait for the user.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;

// A user who answers C to the first `answers` continue-or-print prompts and
// then leaves: a page that can only go on with a key then ends the script
// (KeyScriptExhausted), a timed page passes by itself. Keys polled by the
// integrator get nothing.
class PromptAnswerer : public KeySource {
 public:
  explicit PromptAnswerer(int answers) : answersLeft_(answers) {}
  std::optional<KeyEvent> pollKey() override {
    if (answersLeft_ > 0 && textAt(*screen, 25, 25, 11) == "C)ontinue  ") {
      --answersLeft_;
      ++answered;
      return KeyEvent{'C'};
    }
    return std::nullopt;
  }
  KeyEvent waitKey() override { throw KeyScriptExhausted(); }
  bool shiftHeld() const override { return false; }
  bool ctrlHeld() const override { return false; }
  bool moreKeysPossible() const override { return answersLeft_ > 0; }
  void discardWaiting() override {}
  int answered = 0;
  const TextScreen* screen = nullptr;

 private:
  int answersLeft_;
};

struct SummaryRun {
  SummaryRun(bool summaryEnabled, double pause, int answers) : keys(answers) {
    keys.screen = &console.screen;
    settings = twoBodySettings(0.1, 30.0);  // print points at 30, 60, 90, 120 and 144 minutes
    settings.summaryEnabled = summaryEnabled;
    settings.summaryPauseSeconds = pause;
  }
  RunResult run(bool showSummaries = true) {
    RunOptions options;
    options.showSummaries = showSummaries;
    RunContext context{console, settings, gravity, osculating, mean, abortRequested, &plotLog, &memory};
    return runPropagation(context, options);
  }

  ManualClock clock{0.0, 0.0};
  HeadlessPresenter presenter;
  PromptAnswerer keys;
  Console console{keys, clock, presenter};
  RunSettings settings;
  GravityField gravity;
  OrbitalElements osculating = initialElements(7000.0, 0.01, 51.6, 30, 45, 10);
  OrbitalElements mean;
  bool abortRequested = false;
  PlotLog plotLog;
  SummaryMemory memory;
};

class RunSummaryTest : public ScratchFolderTest {};

TEST_F(RunSummaryTest, PagesShownAndPagesThatWait) {
  struct Case {
    const char* name;
    bool enabled;
    double pause;
    int answers;        // prompts the user answers before leaving
    bool waitsAtTheEnd; // a page is left waiting for C after the answers
    int answered;
  };
  const Case cases[] = {
      // The initial summary waits for C whether or not summaries are on.
      {"off, user leaves at once", false, 0.0, 0, true, 0},
      {"off", false, 0.0, 2, false, 2},
      // Pause 0: none during the run, but the one at the final time, which waits.
      {"pause 0", true, 0.0, 2, true, 2},
      {"pause 0 answered", true, 0.0, 4, false, 4},
      // A timed pause: the pages during the run pass by themselves; the last waits.
      {"pause 5 s", true, 5.0, 2, true, 2},
      {"pause 5 s answered", true, 5.0, 2 + 2 * 5, false, 12},
  };
  for (const auto& c : cases) {
    SummaryRun r(c.enabled, c.pause, c.answers);
    if (c.waitsAtTheEnd) {
      EXPECT_THROW(r.run(), KeyScriptExhausted) << c.name;
    } else {
      EXPECT_EQ(r.run().end, RunEnd::finalTime) << c.name;
    }
    EXPECT_EQ(r.keys.answered, c.answered) << c.name;
  }
}

TEST_F(RunSummaryTest, BatchRunsShowNoPageAndLeaveThePauseAsRead) {
  SummaryRun r(true, 0.0, 0);
  EXPECT_EQ(r.run(false).end, RunEnd::finalTime);
  EXPECT_EQ(r.keys.answered, 0);
}

TEST_F(RunSummaryTest, TheLastPrintTimeWaitsWithoutChangingTheMission) {
  // The page of the last print time waits (pause 0 during the run), and the
  // mission keeps its pause as read: the same settings run again the same way.
  SummaryRun r(true, 0.0, 4);
  EXPECT_EQ(r.run().end, RunEnd::finalTime);
  EXPECT_EQ(r.keys.answered, 4);
  EXPECT_EQ(r.settings.summaryPauseSeconds, 0.0);
  r.keys = PromptAnswerer(4);
  r.keys.screen = &r.console.screen;
  EXPECT_EQ(r.run().end, RunEnd::finalTime);
  EXPECT_EQ(r.keys.answered, 4);
}

}  // namespace
}  // namespace tavo
