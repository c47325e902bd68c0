// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Batch mode: arguments, refusals before anything runs, one line per file
// written, messages naming the file and the line, exit statuses.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileSizeLimit.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/BatchFixture.hpp"
#include "shell/BatchReadings.hpp"
#include "shell/ProgressText.hpp"
#include "shell/RunFixture.hpp"
#include "shell/WorkerPool.hpp"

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
      {{"-j", "10000", "A.IN"}, false, 0, {}},
      {{"--jobs=2", "A.IN"}, true, 2, {"A.IN"}},
      {{"--no-plots=1", "A.IN"}, false, 0, {}},
      // A control character in a mission's own name would go into the lines
      // of the report and the ephemeris header, as it would in a name inside
      // a mission: refused alike.
      {{"X\nREF_FRAME = ICRF\nY.IN"}, false, 0, {}},
      {{"A.IN", "B\tC.IN"}, false, 0, {}},
      {{"--", "D\x7f.IN"}, false, 0, {}},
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
  // Each refusal says what is wrong with the count.
  BatchRequest request;
  std::string error;
  parseBatchArguments({"-j", "10000", "A.IN"}, request, error);
  EXPECT_EQ(error, "tavo run: -j 10000 is above the largest number of jobs, 9999");
  parseBatchArguments({"-j0", "A.IN"}, request, error);
  EXPECT_EQ(error, "tavo run: -j0 needs a number of jobs of at least 1");
  EXPECT_TRUE(parseBatchArguments({"-j", "9999", "A.IN"}, request, error));
  BatchRequest named;
  parseBatchArguments({"X\nREF_FRAME = ICRF\nY.IN"}, named, error);
  EXPECT_EQ(error, "tavo run: expected a mission file name without control characters, found \"X?REF_FRAME = ICRF?Y.IN\"");
}


class BatchTest : public BatchFixture {
 protected:
  static void copyFile(const fs::path& from, const fs::path& to) { fs::copy_file(from, to); }
  int run(std::vector<std::string> missions, int jobs = 0) {
    BatchRequest request;
    request.missions = std::move(missions);
    request.jobs = jobs;
    return runRequest(request);
  }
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
  const auto kept = fileLines(goldenRunsFolder / "GFIX3.OUT");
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

// The estimate at the end of the bar: in units that suit its size, and from
// 2 s on also for a run far below 1 percent done (a long run says at once
// that it will take hours).
TEST(ProgressText, TheTimeLeftSaysHowLongTheRunWillTake) {
  struct Case {
    double elapsed, fraction;
    const char* text;
  };
  const Case cases[] = {
      {10.0, 0.5, "  about 10 s left"},
      {60.0, 0.1, "  about 9 min left"},
      {3.0, 0.0001, "  about 8.3 h left"},
      {2.0, 1e-6, "  about 23 days left"},
      {1.0, 0.001, ""},  // too early to tell
      {5.0, 0.0, ""},
      {5.0, 1.0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(timeLeftText(c.elapsed, c.fraction), c.text) << c.elapsed;
}

// The jobs of a batch: every task's end is told in the order of the tasks,
// whichever thread ran it; a task that throws (memory that ran out) ends
// alone, with its exception handed on.
TEST(WorkerPool, EveryEndIsToldInOrderAndATaskThatThrowsEndsAlone) {
  for (const bool waiting : {false, true}) {
    std::vector<std::size_t> told;
    std::vector<bool> threw;
    int waits = 0;
    PoolWork work;
    work.count = 7;
    work.run = [](std::size_t k) {
      if (k == 2) throw std::bad_alloc();
      std::this_thread::sleep_for(std::chrono::milliseconds(k % 3));
    };
    work.finished = [&](std::size_t k, std::exception_ptr error) {
      told.push_back(k);
      threw.push_back(error != nullptr);
    };
    if (waiting) {
      work.intervalSeconds = 1e-4;
      work.whileWaiting = [&waits](bool) { ++waits; };
    }
    EXPECT_EQ(runPool(work, 3), 3u);
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(threw, (std::vector<bool>{false, false, true, false, false, false, false}));
    if (waiting) {
      EXPECT_GE(waits, 1);
    }
  }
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
  for (const char* named : {"tavo run [-j N] [--no-plots] [--adapter=NAME] [--models=SET] [--eop=FILE]\n"
                            "           [--oem[=FILE]] [--events[=FILE]] [--record] [--] FILE.IN",
                            "--no-plots\n", "--adapter=NAME\n", "TAVO_ADAPTER", "--oem[=FILE]\n",
                            "--events[=FILE]\n", "--record\n", "--models=classic|modern\n", "TAVO_MODELS",
                            "--eop=FILE\n", "TAVO_EOP"}) {
    EXPECT_NE(readWholeFile("out.txt").find(named), std::string::npos) << named;
  }
  // Each command answers --help with its own usage.
  EXPECT_EQ(status("run --help"), 0);
  EXPECT_NE(readWholeFile("out.txt").find("--record\n"), std::string::npos);
  EXPECT_EQ(status("sweep -h"), 0);
  EXPECT_NE(readWholeFile("out.txt").find("tavo sweep"), std::string::npos);
  // The adapter setting is checked before anything runs.
  EXPECT_EQ(status("run --adapter=svga ONE.IN"), batchUsageError);
  EXPECT_EQ(readWholeFile("err.txt"),
            "tavo: --adapter=svga is no display adapter (vga, vga-mono, ega, ega-mono, cga, hercules, mcga)\n");
  // --version and --help say when their text cannot be written, and take no
  // further word.
  const struct {
    const char* args;
    int status;
    const char* err;
  } answers[] = {
      {"--version", 0, ""},
      {"--version >/dev/full", batchReportLost, "tavo: the standard output cannot be written: No space left on device\n"},
      {"--help >/dev/full", batchReportLost, "tavo: the standard output cannot be written: No space left on device\n"},
      {"--version extra", batchUsageError, "tavo: --version takes no further argument, found \"extra\" (try tavo --help)\n"},
      {"-h x", batchUsageError, "tavo: -h takes no further argument, found \"x\" (try tavo --help)\n"},
  };
  for (const auto& a : answers) {
    const int raw = std::system((tavo.string() + " >out.txt " + a.args + " 2>err.txt").c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, a.status) << a.args;
    EXPECT_EQ(readWholeFile("err.txt"), a.err) << a.args;
  }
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

// A table may not be a file that the batch reads, in any letter case: the
// batch is refused naming both roles of the file, and the file keeps its
// contents.
TEST_F(BatchTest, ATableThatWouldOverwriteAFileTheBatchReadsIsRefused) {
  struct Case {
    const char* table;  // the name of table 2 of ONE.IN
    const char* said;   // after "tavo run: ONE.IN: Output file 2 "NAME" is "
  };
  const Case cases[] = {
      {"one.in", "the mission file ONE.IN"},
      {"egm96.grv", "the gravity file EGM96.GRV of ONE.IN"},
      {"Atmos76.dat", "the atmosphere table ATMOS76.DAT"},
      {"TWO.IN", "the mission file TWO.IN"},
  };
  const fs::path data = fs::path(TAVO_SOURCE_DIR) / "data";
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    copyFile(data / "EGM96.GRV", "EGM96.GRV");
    copyFile(data / "ATMOS76.DAT", "ATMOS76.DAT");
    auto lines = outputs("ONE");
    lines[1].second = c.table;
    writeMission("ONE.IN", lines);
    writeMission("TWO.IN", outputs("TWO"));
    std::map<std::string, std::string> before;
    for (const char* f : {"ONE.IN", "TWO.IN", "EGM96.GRV", "ATMOS76.DAT"}) before[f] = readWholeFile(f);
    EXPECT_EQ(run({"ONE.IN", "TWO.IN"}), batchUsageError) << c.table;
    EXPECT_EQ(err_.str(), std::string("tavo run: ONE.IN: Output file 2 \"") + c.table + "\" is " + c.said +
                              "; the table would overwrite it; nothing was run\n");
    for (const auto& [f, text] : before) EXPECT_EQ(readWholeFile(f), text) << c.table << ": " << f;
    EXPECT_FALSE(fs::exists("ONE1.OUT")) << c.table;
    EXPECT_FALSE(fs::exists("TWO1.OUT")) << c.table;
  }
}

// Two names of one file are found out whatever leads to it: a symbolic link,
// a hard link, another path, a linked folder for a file not yet there.
TEST_F(BatchTest, TwoNamesOfOneFileAreRefusedBeforeAnythingRuns) {
  struct Case {
    const char* what;
    std::string table;  // the name of table 4 of TWO.IN, meaning ONE's file
    std::string one;    // ONE.IN's table 4
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a symbolic link", "LINK.OUT", "ONE4.OUT", [] { fs::create_symlink("ONE4.OUT", "LINK.OUT"); }},
      {"a hard link", "HARD.OUT", "ONE4.OUT", [] { fs::create_hard_link("ONE4.OUT", "HARD.OUT"); }},
      {"another path", "sub/../one4.out", "ONE4.OUT", [] { fs::create_directory("sub"); }},
      {"a linked folder", "LINKED/NEW.OUT", "REAL/new.out",
       [] {
         fs::create_directory("REAL");
         fs::create_directory_symlink("REAL", "LINKED");
       }},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    std::ofstream("ONE4.OUT") << "the rows of the last run\n";
    c.prepare();
    auto one = outputs("ONE");
    one[3].second = c.one;
    writeMission("ONE.IN", one);
    auto two = outputs("TWO");
    two[3].second = c.table;
    writeMission("TWO.IN", two);
    EXPECT_EQ(run({"ONE.IN", "TWO.IN"}), batchUsageError) << c.what;
    EXPECT_EQ(err_.str(), "tavo run: ONE.IN and TWO.IN would both write " + c.table + "; nothing was run\n")
        << c.what;
    EXPECT_EQ(readWholeFile("ONE4.OUT"), "the rows of the last run\n") << c.what;
    EXPECT_FALSE(fs::exists("ONE1.OUT")) << c.what;
  }
}

// A table that another run is writing (it holds the table's lock, as every
// run does while its tables are open) makes this mission refuse to run; the
// table keeps its rows and the other missions run.
TEST_F(BatchTest, ATableInUseByAnotherRunIsRefusedAndLeftAsItIs) {
  writeMission("ONE.IN", outputs("ONE"));
  writeMission("TWO.IN", outputs("TWO"));
  std::ofstream("ONE3.OUT") << "rows of the other run\n";
  const int other = ::open("ONE3.OUT", O_WRONLY);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(run({"ONE.IN", "TWO.IN"}, 1), batchRunFailed);
  ::close(other);
  EXPECT_EQ(err_.str(), "ONE.IN: Output file 3 \"ONE3.OUT\" is in use by another run; it was left as it is\n");
  EXPECT_EQ(readWholeFile("ONE3.OUT"), "rows of the other run\n");
  EXPECT_FALSE(fs::exists("ONE1.OUT"));
  EXPECT_EQ(fileLines("TWO3.OUT").size(), 16u);
  // Once that run is over, the table is free again.
  EXPECT_EQ(run({"ONE.IN"}), batchSucceeded) << err_.str();
}

// One line per fault, saying what it is: the mission and file it concerns,
// cut to a sensible length, and only for the files that were written.
TEST_F(BatchTest, FaultsAreSaidInOneAccurateLineEach) {
  struct Case {
    const char* what;
    std::function<void()> prepare;  // writes M.IN and what it needs
    std::string said;               // the first line on stderr starts so
  };
  const std::string longName(60000, 'N');
  const Case cases[] = {
      {"a mission that is a pipe", [] { ASSERT_EQ(::mkfifo("M.IN", 0644), 0); },
       "M.IN: the file is a pipe (FIFO), not a regular file; a mission must be one"},
      {"a mission that is a folder", [] { fs::create_directory("M.IN"); },
       "M.IN: the file is a folder, not a regular file; a mission must be one"},
      {"lines that end in CR alone",
       [this] {
         writeMission("CRLF.IN", outputs("M"));
         std::string text = readWholeFile("CRLF.IN");
         std::string cr;
         for (char ch : text)
           if (ch != '\n') cr += ch;
         std::ofstream("M.IN", std::ios::binary) << cr;
       },
       "M.IN line 1: a carriage return stands inside the line: the lines of the file end in CR alone; "
       "save it with CR LF (or LF) line ends"},
      {"a broken gravity file names the mission",
       [this] {
         writeMission("M.IN", outputs("M"));
         std::ofstream("EGM96.GRV") << "2, 0, x, 0\n";
       },
       "M.IN: EGM96.GRV line 1: expected a number (C of degree 2, order 0), found \"x\""},
      {"a gravity file that is a pipe",
       [this] {
         writeMission("M.IN", outputs("M"));
         ASSERT_EQ(::mkfifo("EGM96.GRV", 0644), 0);
       },
       "M.IN: EGM96.GRV: the file is a pipe (FIFO), not a regular file; a gravity file must be one"},
      {"a NUL in a table's name",
       [this] {
         auto lines = outputs("M");
         lines[0].second = std::string("A\0B.OUT", 7);
         writeMission("M.IN", lines);
       },
       "M.IN line 188: expected a file name (output file 1 name) without control characters, found \"A?B.OUT\""},
      {"a name of 60000 characters",
       [this, &longName] {
         auto lines = outputs("M");
         lines[0].second = longName;
         writeMission("M.IN", lines);
       },
       "M.IN: Output file 1 \"" + longName.substr(0, 100) + "...\" could not be created: File name too long"},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    c.prepare();
    EXPECT_NE(run({"M.IN"}), batchSucceeded) << c.what;
    const std::string err = err_.str();
    EXPECT_EQ(err.substr(0, c.said.size()), c.said) << c.what << ":\n" << err;
    EXPECT_EQ(err.find('\n'), c.said.size()) << c.what << ":\n" << err;
  }
}

// Missions share one reading of each gravity file: two names of one file get
// what that file gives, another file what it gives, each the same tables as
// the mission run alone; a broken file is named by each mission as it names
// it.
TEST_F(BatchTest, MissionsShareOneReadingOfEachGravityFile) {
  std::ofstream("G.GRV") << "2, 0, -1.08263e-3, 0\n2, 2, 1.57e-6, -9.0e-7\n";
  std::ofstream("H.GRV") << "2, 0, -1.2e-3, 0\n";
  const std::pair<const char*, const char*> missions[] = {{"A.IN", "G.GRV"}, {"B.IN", "g.grv"}, {"C.IN", "H.GRV"}};
  for (const auto& [name, gravity] : missions) {
    auto lines = outputs(std::string(1, name[0]));
    lines.emplace_back(missionLine::gravityFileName, gravity);
    lines.emplace_back(missionLine::gravityMaxDegree, "2");
    lines.emplace_back(missionLine::gravityMaxOrder, "2");
    writeMission(name, lines);
  }
  ASSERT_EQ(run({"A.IN", "B.IN", "C.IN"}, 3), batchSucceeded) << err_.str();
  std::map<std::string, std::string> together;
  for (const char* table : {"A3.OUT", "B3.OUT", "C3.OUT"}) together[table] = readWholeFile(table);
  for (const auto& [name, gravity] : missions) {
    ASSERT_EQ(run({name}, 1), batchSucceeded) << err_.str();
    const std::string table = std::string(1, name[0]) + "3.OUT";
    EXPECT_EQ(readWholeFile(table), together[table]) << name;
  }
  // The rows past the header: the two names of G.GRV move the orbit alike,
  // H.GRV otherwise.
  auto rows = [](const std::string& table) {
    const auto lines = fileLines(table);
    return std::vector(lines.begin() + 3, lines.end());
  };
  EXPECT_EQ(rows("A3.OUT"), rows("B3.OUT"));
  EXPECT_NE(rows("A3.OUT"), rows("C3.OUT"));

  std::ofstream("G.GRV", std::ios::trunc) << "2, 0, x, 0\n";
  EXPECT_EQ(run({"A.IN", "B.IN"}, 2), batchRunFailed);
  EXPECT_EQ(err_.str(),
            "A.IN: G.GRV line 1: expected a number (C of degree 2, order 0), found \"x\"\n"
            "B.IN: g.grv line 1: expected a number (C of degree 2, order 0), found \"x\"\n"
            "tavo run: nothing was run\n");
}

TEST_F(BatchTest, AGravityFileIsReadOnceAndTablesWithValuesKeepTheirOwn) {
  std::ofstream("G.GRV") << "2, 0, -1.0e-3, 0\n";
  BatchReadings shared;
  GravityTables first;
  ASSERT_FALSE(shared.readGravity("G.GRV", "G.GRV", first));
  EXPECT_EQ(first.c[2][0], -1.0e-3);
  // Changed on disk after the reading: the batch keeps what it read.
  std::ofstream("G.GRV", std::ios::trunc) << "2, 0, -2.0e-3, 0\n";
  GravityTables again;
  ASSERT_FALSE(shared.readGravity("G.GRV", "g.grv", again));
  EXPECT_EQ(again.c[2][0], -1.0e-3);
  // Tables holding values get the file read into them: the entries it does
  // not name keep theirs.
  GravityTables held;
  held.c[3][0] = 2.5e-6;
  ASSERT_FALSE(shared.readGravity("G.GRV", "G.GRV", held));
  EXPECT_EQ(held.c[2][0], -2.0e-3);
  EXPECT_EQ(held.c[3][0], 2.5e-6);
}

// A table whose write fails is not said to be written; the others are, and
// hold whole rows up to the failure.
TEST_F(BatchTest, ATableWhoseWriteFailedIsNotSaidToBeWritten) {
  writeMission("M.IN", outputs("M"));
  int status = 0;
  {
    FileSizeLimit disk(1500);
    ASSERT_TRUE(disk.ok());
    status = run({"M.IN"});
  }
  EXPECT_EQ(status, batchRunFailed);
  const std::string err = err_.str();
  const std::size_t quote = err.find('"');
  ASSERT_NE(quote, std::string::npos) << err;
  const std::string failed = err.substr(quote + 1, err.find('"', quote + 1) - quote - 1);
  EXPECT_NE(err.find("could not be written: File too large"), std::string::npos) << err;
  const std::string out = out_.str();
  EXPECT_EQ(out.find("wrote " + failed), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;
}

// A reader of stdout that goes away (tavo run ... | head -1) does not end
// the batch: every mission runs, stderr says once that the report is lost,
// and the status says so.
TEST_F(BatchTest, AClosedStandardOutputDoesNotEndTheBatch) {
  const fs::path tavo = fs::path(TAVO_BINARY_DIR) / "tavo";
  if (!fs::exists(tavo)) GTEST_SKIP() << "the tavo program is not built";
  for (const char* m : {"A", "B", "C"}) writeMission(std::string(m) + ".IN", outputs(m));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);  // the reader has gone before the first line
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);  // as a shell starts a pipeline
    ::execl(tavo.c_str(), "tavo", "run", "-j", "1", "A.IN", "B.IN", "C.IN", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), batchReportLost);
  EXPECT_EQ(readWholeFile("err.txt"),
            "tavo run: the standard output cannot be written; the runs go on without their lines\n");
  for (const char* m : {"A", "B", "C"}) EXPECT_EQ(fileLines(std::string(m) + "6.OUT").size(), 16u) << m;
}

// A stop that comes while an earlier mission runs leaves the tables of the
// missions that have not started as they were.
TEST_F(BatchTest, AStopBeforeAMissionStartsLeavesItsTablesAsTheyWere) {
  const fs::path tavo = fs::path(TAVO_BINARY_DIR) / "tavo";
  if (!fs::exists(tavo)) GTEST_SKIP() << "the tavo program is not built";
  auto lines = outputs("LONG");
  lines.emplace_back(missionLine::durationDays, "60.0");
  writeMission("LONG.IN", lines);
  writeMission("LATER.IN", outputs("LATER"));
  for (int k = 1; k <= 6; ++k) std::ofstream("LATER" + std::to_string(k) + ".OUT") << "kept\n";
  const std::string script = tavo.string() +
                             " run -j 1 LONG.IN LATER.IN >out.txt 2>err.txt & p=$!; "
                             "for i in $(seq 3000); do [ -s LONG6.OUT ] && break; sleep 0.01; done; "
                             "kill -TERM $p; wait $p; echo $? >status.txt";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(readWholeFile("status.txt"), std::to_string(batchInterrupted) + "\n");
  EXPECT_EQ(readWholeFile("err.txt"),
            "LONG.IN: stopped; the output files hold the rows written so far\n"
            "LATER.IN: stopped before its run started; its output files were left as they were\n");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(readWholeFile("LATER" + std::to_string(k) + ".OUT"), "kept\n") << k;
}

}  // namespace
}  // namespace tavo
