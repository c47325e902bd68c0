// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/ExternalProgram.hpp"

#include <gtest/gtest.h>

#include <map>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

// Tests how an editor is chosen, how the console runs it, and what starting a real process
// returns. The editor tests take their variables from envOf, whose closure keeps its own copy of
// the map and answers nullopt for a name not in it, and they replace the path lookup or the
// program starter with lambdas. Real processes are started only in the last test.
std::function<std::optional<std::string>(const std::string&)> envOf(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ChooseEditor, EditorExeFirstThenVisualEditorAndStandardEditors) {
  // An editor.exe in the current folder beats even VISUAL, so the other cases run in a scratch
  // folder before that file is written.
  testing::CurrentScratchFolder folder;
  const auto noneInPath = [](const std::string&) { return false; };
  const auto viOnly = [](const std::string& p) { return p == "vi"; };

  // The value is split at the space into program and argument. A program named by a variable is
  // taken even though the lookup finds nothing; the lookup decides only for the standard editors.
  EditorChoice c = chooseEditor(envOf({{"VISUAL", "emacs -nw"}, {"EDITOR", "ed"}}), noneInPath);
  EXPECT_EQ(c.argv, (std::vector<std::string>{"emacs", "-nw"}));
  EXPECT_NE(c.notice.find("VISUAL"), std::string::npos);

  c = chooseEditor(envOf({{"EDITOR", "ed"}}), noneInPath);
  EXPECT_EQ(c.argv, (std::vector<std::string>{"ed"}));

  c = chooseEditor(envOf({}), viOnly);
  EXPECT_EQ(c.argv, (std::vector<std::string>{"vi"}));
  EXPECT_FALSE(c.notice.empty());

  c = chooseEditor(envOf({}), noneInPath);
  EXPECT_TRUE(c.argv.empty());
  EXPECT_FALSE(c.notice.empty());

  folder.write("editor.exe", "#!/bin/sh\n");
  c = chooseEditor(envOf({{"VISUAL", "emacs"}}), noneInPath);
  EXPECT_EQ(c.argv, (std::vector<std::string>{"./editor.exe"}));
  EXPECT_TRUE(c.notice.empty());
}

TEST(RunEditor, HandsTerminalOverAndShowsFallbackNotice) {
  testing::CurrentScratchFolder folder;
  HeadlessConsole pc;
  std::vector<std::string> started;
  pc.console.runProgram = [&](const std::vector<std::string>& argv) {
    started = argv;
    return 0;
  };
  pc.console.environment = envOf({{"EDITOR", "myeditor"}});
  EXPECT_EQ(runEditor(pc.console), 0);
  EXPECT_EQ(started, (std::vector<std::string>{"myeditor"}));
  EXPECT_NE(rowText(pc.console.screen, 1).find("myeditor"), std::string::npos);
}

TEST(RunEditor, EditorThatCannotStartIsReportedAndWaitsForAKey) {
  testing::CurrentScratchFolder folder;
  HeadlessConsole pc;
  // The key is queued beforehand because the failure report waits for one; the empty queue at the
  // end shows that it was consumed.
  pc.keys.add('x');
  pc.console.runProgram = [](const std::vector<std::string>&) { return -1; };
  pc.console.environment = envOf({{"VISUAL", "no-such-editor"}});
  EXPECT_EQ(runEditor(pc.console), -1);
  EXPECT_NE(rowText(pc.console.screen, 2).find("no-such-editor"), std::string::npos);
  EXPECT_EQ(pc.keys.remaining(), 0u);
}

TEST(RunProgramAndWait, ExitStatusAndFailedStart) {
  EXPECT_EQ(runProgramAndWait({"true"}), 0);
  EXPECT_EQ(runProgramAndWait({"sh", "-c", "exit 3"}), 3);
  // The shell sends SIGINT, signal 2, to itself, and death by a signal is reported as 128 plus its
  // number, here 130.
  EXPECT_EQ(runProgramAndWait({"sh", "-c", "kill -INT $$"}), 128 + 2);
  EXPECT_EQ(runProgramAndWait({"/no/such/program"}), -1);
  EXPECT_EQ(runProgramAndWait({}), -1);
}

}  // namespace
}  // namespace tavo
