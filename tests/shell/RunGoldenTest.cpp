// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Whole runs of the two test missions in tests/data/golden/runs, compared
// byte for byte with the tables kept there: once through batch mode, once
// the way menu action 4 runs them (reading screen, initial summary answered
// with C, run screen). Both must give the same files.
//
// To regenerate the kept tables after an intended change of the numbers,
// run with TAVO_UPDATE_GOLDEN=1 and check the difference by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/Batch.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

const fs::path goldenFolder = fs::path(TAVO_TEST_DATA_DIR) / "golden" / "runs";

struct GoldenMission {
  const char* mission;
  std::vector<const char*> tables;
};
const GoldenMission goldenMissions[] = {
    {"GOLDFIX.IN", {"GFIX1.OUT", "GFIX2.OUT", "GFIX3.OUT", "GFIX4.OUT", "GFIX5.OUT", "GFIX6.OUT"}},
    {"GOLDEVT.IN", {"GEVT1.OUT", "GEVT2.OUT", "GEVT3.OUT", "GEVT6.OUT"}},
};

class RunGoldenTest : public ScratchFolderTest {
 protected:
  void compareWithGolden(const GoldenMission& m, const fs::path& folder) {
    const bool update = std::getenv("TAVO_UPDATE_GOLDEN") != nullptr;
    for (const char* table : m.tables) {
      ASSERT_TRUE(fs::exists(folder / table)) << table;
      if (update) fs::copy_file(folder / table, goldenFolder / table, fs::copy_options::overwrite_existing);
      EXPECT_EQ(readWholeFile(folder / table), readWholeFile(goldenFolder / table))
          << m.mission << ": " << table << " differs from the kept table";
    }
  }
};

TEST_F(RunGoldenTest, BatchRunsGiveTheKeptTables) {
  BatchRequest request;
  request.jobs = 2;
  for (const auto& m : goldenMissions) {
    fs::copy_file(goldenFolder / m.mission, m.mission);
    request.missions.push_back(m.mission);
  }
  std::ostringstream out, err;
  ASSERT_EQ(runBatch(request, out, err), batchSucceeded) << err.str();
  EXPECT_EQ(err.str(), "");
  std::string expected;
  for (const auto& m : goldenMissions) {
    for (const char* table : m.tables) expected += std::string(m.mission) + ": wrote " + table + "\n";
  }
  EXPECT_EQ(out.str(), expected);
  for (const auto& m : goldenMissions) compareWithGolden(m, folder());
}

TEST_F(RunGoldenTest, TheInteractiveRunWritesTheSameTables) {
  for (const auto& m : goldenMissions) {
    const fs::path sub = folder() / (std::string(m.mission) + ".dir");
    fs::create_directories(sub);
    fs::current_path(sub);
    fs::copy_file(goldenFolder / m.mission, m.mission);
    // The two pages of the initial summary wait for C; nothing else does.
    HeadlessConsole headless("CC");
    ProgramContext context(headless.console);
    loadStartupAtmosphere(context);
    ASSERT_TRUE(readMissionForRun(context, m.mission));
    runPropagation(context);
    EXPECT_EQ(headless.keys.remaining(), 0u);
    EXPECT_FALSE(context.abortRequested);
    EXPECT_EQ(textAt(headless.console.screen, 6, 34, 12), "Program TAVO");
    compareWithGolden(m, sub);
  }
}

}  // namespace
}  // namespace tavo
