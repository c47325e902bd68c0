// Batch mode: arguments, refusals before anything runs, one line per file
// written, messages naming the file and the line, exit statuses.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

TEST(BatchArguments, OptionsAndMissions) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int jobs;
    std::vector<std::string> missions;
  };
  const Case cases[] = {
      {{"A.IN"}, true, 0, {"A.IN"}},
      {{"-j", "3", "A.IN", "B.IN"}, true, 3, {"A.IN", "B.IN"}},
      {{"-j8", "A.IN"}, true, 8, {"A.IN"}},
      {{"A.IN", "--jobs", "2", "B.IN"}, true, 2, {"A.IN", "B.IN"}},
      {{"--", "-j.IN"}, true, 0, {"-j.IN"}},
      {{}, false, 0, {}},
      {{"-j", "3"}, false, 3, {}},
      {{"-j", "0", "A.IN"}, false, 0, {}},
      {{"-j"}, false, 0, {}},
      {{"-jx", "A.IN"}, false, 0, {}},
      {{"--fast", "A.IN"}, false, 0, {}},
  };
  for (const auto& c : cases) {
    BatchRequest request;
    std::string error;
    const bool ok = parseBatchArguments(c.args, request, error);
    EXPECT_EQ(ok, c.ok) << (c.args.empty() ? "(none)" : c.args[0]);
    if (ok) {
      EXPECT_EQ(request.jobs, c.jobs);
      EXPECT_EQ(request.missions, c.missions);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error.rfind("tavo run: ", 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

const fs::path goldenFolder = fs::path(TAVO_TEST_DATA_DIR) / "golden" / "runs";

class BatchTest : public ScratchFolderTest {
 protected:
  // The short fixed-step test mission with value lines replaced, written as name.
  void writeMission(const std::string& name, const std::vector<std::pair<int, std::string>>& lines) {
    writeMissionWith(goldenFolder / "GOLDFIX.IN", name, lines);
  }
  // Output file k (1..6) of a mission named prefix + k, all six on.
  static std::vector<std::pair<int, std::string>> outputs(const std::string& prefix) {
    std::vector<std::pair<int, std::string>> lines;
    for (int k = 1; k <= 6; ++k) {
      lines.emplace_back(missionLine::outputFileName(k), prefix + std::to_string(k) + ".OUT");
    }
    return lines;
  }
  int run(std::vector<std::string> missions, int jobs = 0) {
    BatchRequest request;
    request.missions = std::move(missions);
    request.jobs = jobs;
    out_.str("");
    err_.str("");
    return runBatch(request, out_, err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(BatchTest, EveryMissionRunsAndEachFileWrittenIsNamedInMissionOrder) {
  writeMission("ONE.IN", outputs("ONE"));
  writeMission("TWO.IN", outputs("TWO"));
  writeMission("THREE.IN", outputs("THR"));
  ASSERT_EQ(run({"THREE.IN", "ONE.IN", "TWO.IN"}, 3), batchSucceeded) << err_.str();
  std::string expected;
  for (const char* prefix : {"THREE.IN: wrote THR", "ONE.IN: wrote ONE", "TWO.IN: wrote TWO"}) {
    for (int k = 1; k <= 6; ++k) expected += prefix + std::to_string(k) + ".OUT\n";
  }
  EXPECT_EQ(out_.str(), expected);
  EXPECT_EQ(err_.str(), "");
  // Independent missions: the same numbers as the kept tables, whatever
  // ran beside them.
  const auto rows = fileLines("ONE3.OUT");
  const auto kept = fileLines(goldenFolder / "GFIX3.OUT");
  EXPECT_EQ(std::vector(rows.begin() + 3, rows.end()), std::vector(kept.begin() + 3, kept.end()));
}

TEST_F(BatchTest, MissionsWritingTheSameFileAreRefusedBeforeAnythingRuns) {
  writeMission("ONE.IN", outputs("ONE"));
  auto clash = outputs("TWO");
  clash[3].second = "one4.out";  // the same file as ONE4.OUT for DOS names
  writeMission("TWO.IN", clash);
  EXPECT_EQ(run({"ONE.IN", "TWO.IN"}), batchUsageError);
  EXPECT_NE(err_.str().find("ONE.IN and TWO.IN would both write one4.out"), std::string::npos)
      << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_FALSE(fs::exists("ONE1.OUT"));
  EXPECT_FALSE(fs::exists("TWO1.OUT"));
  // The same mission twice: one line, not one per table it writes.
  EXPECT_EQ(run({"ONE.IN", "ONE.IN"}), batchUsageError);
  EXPECT_EQ(err_.str(), "tavo run: ONE.IN is given twice; nothing was run\n");
  EXPECT_FALSE(fs::exists("ONE1.OUT"));
  // One mission writing two of its tables into one file is given once.
  auto twice = outputs("SELF");
  twice[4].second = "self2.out";
  writeMission("SELF.IN", twice);
  EXPECT_EQ(run({"SELF.IN"}), batchUsageError);
  EXPECT_EQ(err_.str(), "tavo run: SELF.IN writes output files 2 and 5 both to self2.out; nothing was run\n");
  EXPECT_FALSE(fs::exists("SELF1.OUT"));
}

TEST_F(BatchTest, AMissionThatCannotBeReadStopsTheBatchNamingFileAndLine) {
  writeMission("GOOD.IN", outputs("GOOD"));
  auto broken = outputs("BAD");
  broken.emplace_back(missionLine::durationDays, "one day");
  writeMission("BAD.IN", broken);
  // Read side by side by three jobs, said in the order of the batch.
  EXPECT_EQ(run({"GOOD.IN", "BAD.IN", "MISSING.IN"}, 3), batchRunFailed);
  const std::string err = err_.str();
  EXPECT_NE(err.find("BAD.IN line 17"), std::string::npos) << err;
  EXPECT_NE(err.find("MISSING.IN"), std::string::npos) << err;
  EXPECT_LT(err.find("BAD.IN line 17"), err.find("MISSING.IN")) << err;
  EXPECT_NE(err.find("nothing was run"), std::string::npos) << err;
  // One line per fault, and nothing written.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3);
  EXPECT_FALSE(fs::exists("GOOD1.OUT"));
}

TEST_F(BatchTest, AFailedRunIsReportedAndTheOthersStillRun) {
  auto failing = outputs("F");
  failing[1].second = "NOFOLDER/F2.OUT";
  writeMission("FAIL.IN", failing);
  writeMission("GOOD.IN", outputs("GOOD"));
  EXPECT_EQ(run({"FAIL.IN", "GOOD.IN"}, 1), batchRunFailed);
  EXPECT_NE(err_.str().find("FAIL.IN: "), std::string::npos);
  EXPECT_NE(err_.str().find("NOFOLDER/F2.OUT"), std::string::npos) << err_.str();
  EXPECT_NE(out_.str().find("GOOD.IN: wrote GOOD6.OUT"), std::string::npos);
  EXPECT_EQ(fileLines("GOOD1.OUT").size(), 16u);
}

TEST_F(BatchTest, AnOrbitReachingTheGroundIsSaidAndIsNoFailure) {
  auto low = outputs("LOW");
  low.emplace_back(missionLine::semimajorAxis, "6678.137");
  low.emplace_back(missionLine::eccentricity, "0.1");
  writeMission("LOW.IN", low);
  EXPECT_EQ(run({"LOW.IN"}), batchSucceeded) << err_.str();
  EXPECT_NE(out_.str().find("LOW.IN: the orbit reached the ground"), std::string::npos) << out_.str();
}

TEST_F(BatchTest, TheProgressBarShowsTheSimulatedDayAndIsClearedAtTheEnd) {
  writeMission("ONE.IN", outputs("ONE"));
  BatchRequest request;
  request.missions = {"ONE.IN"};
  request.progress = true;
  request.progressIntervalSeconds = 1e-4;
  std::ostringstream out, err;
  ASSERT_EQ(runBatch(request, out, err), batchSucceeded);
  const std::string bar = err.str();
  ASSERT_NE(bar.find("\r["), std::string::npos) << bar;
  EXPECT_NE(bar.find(" of 0.25"), std::string::npos) << bar;  // day d of the run's 0.25 days
  // The last thing on the line is the erase: the terminal is left clean.
  EXPECT_EQ(bar.substr(bar.size() - 4), "\r\033[K");
  EXPECT_EQ(out.str().find('\r'), std::string::npos);
}

// The real program: "tavo run" is dispatched from the command line.
TEST_F(BatchTest, TheCommandLineRunsABatch) {
  const fs::path tavo = fs::path(TAVO_BINARY_DIR) / "tavo";
  if (!fs::exists(tavo)) GTEST_SKIP() << "the tavo program is not built";
  writeMission("ONE.IN", outputs("ONE"));
  auto status = [&](const std::string& args) {
    const int raw = std::system((tavo.string() + " " + args + " >out.txt 2>err.txt").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(status("run -j 1 ONE.IN"), batchSucceeded);
  EXPECT_EQ(readWholeFile("out.txt").substr(0, 23), "ONE.IN: wrote ONE1.OUT\n");
  EXPECT_EQ(fileLines("ONE6.OUT").size(), 16u);
  EXPECT_EQ(status("run"), batchUsageError);
  EXPECT_NE(readWholeFile("err.txt").find("no mission file"), std::string::npos);
  EXPECT_EQ(status("run NONE.IN"), batchRunFailed);
  EXPECT_EQ(status("--help"), 0);
  for (const char* named : {"tavo run [-j N] [--no-plots] [--adapter=NAME] FILE.IN", "--no-plots\n",
                            "--adapter=NAME\n", "TAVO_ADAPTER"}) {
    EXPECT_NE(readWholeFile("out.txt").find(named), std::string::npos) << named;
  }
  // The adapter setting is checked before anything runs.
  EXPECT_EQ(status("run --adapter=svga ONE.IN"), batchUsageError);
  EXPECT_EQ(readWholeFile("err.txt"),
            "tavo: --adapter=svga is no display adapter (vga, vga-mono, ega, ega-mono, cga, hercules, mcga)\n");
  EXPECT_EQ(status("--adapter=svga"), batchUsageError);
  EXPECT_NE(readWholeFile("err.txt").find("--adapter=svga is no display adapter"), std::string::npos);
}

TEST_F(BatchTest, SigtermStopsTheRunWithEveryTableClosedOnWholeRows) {
  const fs::path tavo = fs::path(TAVO_BINARY_DIR) / "tavo";
  if (!fs::exists(tavo)) GTEST_SKIP() << "the tavo program is not built";
  auto lines = outputs("LONG");
  lines.emplace_back(missionLine::durationDays, "60.0");
  lines.emplace_back(missionLine::gravityMaxDegree, "40");
  lines.emplace_back(missionLine::gravityMaxOrder, "40");
  writeMission("LONG.IN", lines);
  const std::string script = tavo.string() +
                             " run LONG.IN >out.txt 2>err.txt & p=$!; "
                             // Signal once the run is under way (its last table has its first
                             // row), however slowly the program starts on a loaded machine.
                             "for i in $(seq 3000); do [ -s LONG6.OUT ] && break; sleep 0.01; done; "
                             "kill -TERM $p; wait $p; echo $? >status.txt";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(readWholeFile("status.txt"), std::to_string(batchInterrupted) + "\n");
  EXPECT_NE(readWholeFile("err.txt").find("LONG.IN: stopped"), std::string::npos);
  for (int k = 1; k <= 6; ++k) {
    const std::string name = "LONG" + std::to_string(k) + ".OUT";
    const std::string text = readWholeFile(name);
    ASSERT_GE(text.size(), 2u) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    const auto rows = fileLines(name);
    ASSERT_GE(rows.size(), 4u) << name;
    EXPECT_LT(rows.size(), 3u + 60u * 48u + 1u) << name;  // it did not run to the end
    for (std::size_t r = 4; r < rows.size(); ++r) EXPECT_EQ(rows[r].size(), rows[3].size()) << name;
  }
}

}  // namespace
}  // namespace tavo
