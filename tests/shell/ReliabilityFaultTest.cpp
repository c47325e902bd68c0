// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Faults from outside during a run: output files that cannot be written,
// signals to a batch run, and Esc at every phase of an interactive run.
// Whatever ends the run, each table that was written is closed holding its
// header and whole rows, and the reason is said naming the file.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

const fs::path keptMission = fs::path(TAVO_TEST_DATA_DIR) / "golden" / "runs" / "GOLDFIX.IN";

// The kept fixed-step mission (a quarter of a day at 30 minutes, degree 8,
// drag on) with value lines replaced and its six tables named prefix1.OUT ..
// prefix6.OUT, written as name.
void writeMission(const std::string& name, const std::string& prefix,
                  const std::vector<std::pair<int, std::string>>& lines = {}) {
  const std::string text = readWholeFile(keptMission);
  std::vector<std::string> all;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    all.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  for (int k = 1; k <= 6; ++k) {
    all[static_cast<std::size_t>(missionLine::outputFileSwitch(k) - 1)] = "YES";
    all[static_cast<std::size_t>(missionLine::outputFileName(k) - 1)] = prefix + std::to_string(k) + ".OUT";
  }
  for (const auto& [line, value] : lines) all[static_cast<std::size_t>(line - 1)] = value;
  std::ofstream out(name, std::ios::binary);
  for (const std::string& l : all) out << l << "\r\n";
}

// A table that exists holds its three header lines and whole rows: it ends
// with CR LF and every row is as long as the first.
void expectWholeRows(const fs::path& table) {
  const std::string text = readWholeFile(table);
  ASSERT_GE(text.size(), 2u) << table;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << table;
  const auto lines = fileLines(table);
  ASSERT_GE(lines.size(), 3u) << table;
  for (std::size_t k = 4; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), lines[3].size()) << table << " row " << k;
}

struct BatchOutcome {
  int status = -1;
  std::string out, err;
};

BatchOutcome runMissions(const std::vector<std::string>& missions) {
  BatchRequest request;
  request.missions = missions;
  request.jobs = 1;
  std::ostringstream out, err;
  BatchOutcome outcome;
  outcome.status = runBatch(request, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// The batch as a user without the right to write into the current folder
// (mode 0555). Root may write anyway, so as root the batch runs in a child
// process that has given up root for the "nobody" user first.
BatchOutcome runMissionsInReadOnlyFolder(const std::vector<std::string>& missions) {
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  BatchOutcome outcome;
  if (::geteuid() != 0) {
    outcome = runMissions(missions);
  } else {
    const ChildOutcome child = runInChild([&missions] {
      constexpr uid_t nobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) return std::pair(99, std::string());
      const BatchOutcome inChild = runMissions(missions);
      return std::pair(inChild.status, inChild.err);
    });
    outcome.status = child.status;
    outcome.err = child.report;
  }
  fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
  return outcome;
}

class ReliabilityFaultTest : public ScratchFolderTest {};

// Output files that cannot be written: the batch says which file and why,
// ends with status 1, and what was written keeps whole rows.
TEST_F(ReliabilityFaultTest, OutputFilesThatCannotBeWrittenEndTheRunNamingTheFile) {
  struct Case {
    const char* name;
    std::string file3;  // the name of table 3
    const char* said;   // what the batch says after "F.IN: "
  };
  const Case cases[] = {
      {"a name that is a folder", "F3.OUT", "Output file 3 \"F3.OUT\" could not be created: Is a directory"},
      {"a device", "/dev/full",
       "Output file 3 \"/dev/full\" is a device, not a regular file; tables are written into regular files (or /dev/null)"},
  };
  for (const Case& c : cases) {
    fs::create_directory("F3.OUT");
    writeMission("F.IN", "F", {{missionLine::outputFileName(3), c.file3}});
    const BatchOutcome outcome = runMissions({"F.IN"});
    EXPECT_EQ(outcome.status, batchRunFailed) << c.name;
    EXPECT_NE(outcome.err.find(std::string("F.IN: ") + c.said), std::string::npos) << c.name << ": " << outcome.err;
    for (int k : {1, 2, 4, 5, 6}) {
      const std::string table = "F" + std::to_string(k) + ".OUT";
      if (fs::exists(table)) expectWholeRows(table);
    }
    fs::remove_all("F3.OUT");
  }
}

// The program under a file size limit (ulimit -f), started as a shell
// starts it (SIGXFSZ at its default, which ends a process at the first
// write past the limit): a write past the limit is a write error like a
// full disk. The table cut by it keeps whole rows and is named with the
// system's error, the other files are closed, and the batch ends with
// status 1. (It was killed by the signal, status 153, with a half row.)
TEST_F(ReliabilityFaultTest, AFileSizeLimitIsAWriteErrorOfTheProgram) {
  const fs::path tavo = fs::path(TAVO_BINARY_DIR) / "tavo";
  ASSERT_TRUE(fs::exists(tavo)) << tavo;
  struct Case {
    const char* name;
    rlim_t limit;  // bytes
    bool plots;
    const char* said;
  };
  const Case cases[] = {
      {"a table", 1500, false, "could not be written: File too large"},
      // The tables fit; the 38 kB picture of the end-of-run plot does not.
      {"the picture of the plot", 20000, true, "\"L.PIC\" cannot be written: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeMission("L.IN", "L", {{missionLine::plotsEnabled, c.plots ? "YES" : "NO"}});
    const pid_t child = ::fork();
    if (child == 0) {
      const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::execl(tavo.c_str(), "tavo", "run", "-j", "1", "L.IN", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), batchRunFailed);
    const std::string err = readWholeFile("err.txt");
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    const std::string out = readWholeFile("out.txt");
    for (int k = 1; k <= 6; ++k) {
      const std::string table = "L" + std::to_string(k) + ".OUT";
      expectWholeRows(table);
      const bool failed = err.find("\"" + table + "\"") != std::string::npos;
      EXPECT_EQ(out.find("wrote " + table) == std::string::npos, failed) << table << "\n" << out << err;
    }
    if (c.plots) EXPECT_EQ(out.find("wrote L.PIC"), std::string::npos) << out;
  }
}

TEST_F(ReliabilityFaultTest, AReadOnlyOutputFolderEndsTheRunNamingTheFile) {
  writeMission("R.IN", "R");
  const BatchOutcome outcome = runMissionsInReadOnlyFolder({"R.IN"});
  EXPECT_EQ(outcome.status, batchRunFailed);
  EXPECT_NE(outcome.err.find("R.IN: Output file 1 \"R1.OUT\" could not be created: Permission denied"),
            std::string::npos)
      << outcome.err;
  EXPECT_FALSE(fs::exists("R1.OUT"));
}

// Whole rows in a table file, or -1 when the file does not end with one or
// holds a row of another length than the first.
long wholeRowCount(const fs::path& table) {
  const std::string text = readWholeFile(table);
  if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return -1;
  const auto lines = fileLines(table);
  if (lines.size() < 3) return -1;
  for (std::size_t k = 4; k < lines.size(); ++k)
    if (lines[k].size() != lines[3].size()) return -1;
  return static_cast<long>(lines.size()) - 3;
}

// A real disk that fills up in the middle of a run: a 64 kB memory file
// system, mounted in a mount namespace of a child process of its own (so it
// is gone with the child). Needs the right to mount; without it the case is
// skipped (the full device and the file size limit cover the same path).
TEST_F(ReliabilityFaultTest, ADiskThatFillsUpEndsTheRunWithWholeRows) {
  writeMission("FULL.IN", "D", {{missionLine::durationDays, "1.0"}, {missionLine::printStepMinutes, "1.0"}});
  static constexpr int cannotMount = 77;
  const ChildOutcome child = runInChild([] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::pair(cannotMount, std::string());
    fs::create_directory("disk");
    if (::mount("tavo-test", "disk", "tmpfs", 0, "size=64k") != 0) return std::pair(cannotMount, std::string());
    fs::current_path("disk");
    const BatchOutcome outcome = runMissions({"../FULL.IN"});
    std::string report = outcome.err;
    for (int k = 1; k <= 6; ++k) {
      const std::string table = "D" + std::to_string(k) + ".OUT";
      report += table + " " + std::to_string(fs::exists(table) ? wholeRowCount(table) : -2) + "\n";
    }
    return std::pair(outcome.status, report);
  });
  const std::string& report = child.report;
  ASSERT_GE(child.status, 0);
  if (child.status == cannotMount) GTEST_SKIP() << "no right to mount a memory file system here";
  EXPECT_EQ(child.status, batchRunFailed) << report;
  EXPECT_NE(report.find("could not be written: No space left on device"), std::string::npos) << report;
  // Every table holds whole rows, and the tables differ by at most the one
  // output point at which the disk filled up.
  std::istringstream lines(report.substr(report.find("D1.OUT ")));
  std::vector<long> rows;
  for (std::string name; lines >> name;) {
    long count = 0;
    lines >> count;
    EXPECT_GE(count, 1) << name << "\n" << report;
    rows.push_back(count);
  }
  ASSERT_EQ(rows.size(), 6u) << report;
  EXPECT_LE(*std::max_element(rows.begin(), rows.end()) - *std::min_element(rows.begin(), rows.end()), 1) << report;
  EXPECT_LT(rows[0], 1441) << report;
}

// SIGINT, SIGTERM or SIGHUP (the terminal closed) while a batch runs: the
// run stops as on Esc, the batch says so and ends with status 130, and every
// table holds whole rows. The batch runs in a child process, as the program
// does when a user presses Ctrl+C or the system stops it.
TEST_F(ReliabilityFaultTest, SignalsStopABatchRunWithWholeRows) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string prefix = sig == SIGINT ? "I" : sig == SIGTERM ? "T" : "H";
    // Sixty days at one minute: far longer than the test waits.
    writeMission("LONG.IN", prefix, {{missionLine::durationDays, "60.0"}, {missionLine::printStepMinutes, "1.0"}});
    const pid_t child = ::fork();
    if (child == 0) {
      if (!std::freopen("batch.out", "w", stdout) || !std::freopen("batch.err", "w", stderr)) ::_exit(98);
      // The batch keeps a signal ignored that was ignored when it started
      // (nohup); a test suite run in the background must not pass that on.
      std::signal(sig, SIG_DFL);
      const int status = runBatchCommand({"LONG.IN"});
      std::fflush(stdout);
      std::fflush(stderr);
      ::_exit(status);
    }
    ASSERT_GT(child, 0);
    const std::string table1 = prefix + "1.OUT";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           !(fs::exists(table1) && fileLines(table1).size() > 10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, sig);
    int status = 0;
    pid_t ended = 0;
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < stopDeadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the batch did not stop after signal " << sig;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), batchInterrupted) << sig;
    EXPECT_NE(readWholeFile("batch.err").find("LONG.IN: stopped; the output files hold the rows written so far"),
              std::string::npos)
        << readWholeFile("batch.err");
    for (int k = 1; k <= 6; ++k) {
      const std::string table = prefix + std::to_string(k) + ".OUT";
      ASSERT_TRUE(fs::exists(table)) << table;
      expectWholeRows(table);
      EXPECT_LT(fileLines(table).size(), 3u + 60u * 1440u) << table;
    }
    EXPECT_GT(fileLines(table1).size(), 10u);
  }
}

// Esc on the initial summary is one of the keys the page's prompt ignores
// (only C continues and P prints): the run starts when C is pressed, and an
// Esc while it steps ends it.
TEST_F(ReliabilityFaultTest, EscOnTheInitialSummaryIsIgnoredAndEscWhileSteppingEndsTheRun) {
  std::string keys = "\x1b" "C" "\x1b" "C";  // page 1, page 2
  keys += std::string(100, 'x') + "\x1b";
  RunHarness h(twoBodySettings(1.0, 10.0), initialElements(7000.0, 0.01, 51.6, 30, 45, 10), keys);
  RunOptions options;  // with the summary pages
  const RunResult result = h.run(options);
  EXPECT_EQ(result.end, RunEnd::aborted);
  EXPECT_EQ(h.headless.keys.remaining(), 0u);
  const auto rows = fileLines("T1.OUT").size() - 3;
  EXPECT_GE(rows, 2u);  // the epoch row and the row of the interrupted interval
  EXPECT_LT(rows, 145u);
  for (const char* table : {"T1.OUT", "T2.OUT", "T3.OUT"}) expectWholeRows(table);
}

// Esc in event mode, while a search interval is integrated and while an
// event time is refined. Either way the run ends at once: after an Esc in a
// search interval nothing more is reported; after one during a refinement
// the event being refined is still reported and the run ends there.
TEST_F(ReliabilityFaultTest, EscInEventModeWhileSearchingAndWhileRefining) {
  auto settings = twoBodySettings(0.5, 1.0);
  makeEventMission(settings, 8, 0.0, 120.0);
  const OrbitalElements orbit = initialElements(7000.0, 0.001, 60.0, 0, 0, 10);

  // The whole run, for comparison: its event times.
  std::vector<double> allEvents;
  {
    RunHarness h(settings, orbit);
    RunOptions options = RunHarness::withoutSummaries();
    options.outputPoint = [&](double t, const StateVector&) { allEvents.push_back(t); };
    ASSERT_EQ(h.run(options).end, RunEnd::finalTime);
    ASSERT_GE(allEvents.size(), 5u);
  }

  for (bool duringRefinement : {false, true}) {
    RunHarness h(settings, orbit);
    RunOptions options = RunHarness::withoutSummaries();
    std::vector<double> events;
    double latest = 0.0, escAt = -1.0, lastStep = 0.0;
    options.outputPoint = [&](double t, const StateVector&) { events.push_back(t); };
    options.stepAccepted = [&](double t) {
      lastStep = t;
      // A refinement integrates back from the end of the search interval:
      // time runs backwards. The Esc comes while the second reported event
      // (not a descending node, which is refined too) is refined, or in the
      // search after the third.
      const bool refining = t < latest;
      latest = std::max(latest, t);
      const bool now = duringRefinement ? refining && std::fabs(t - allEvents[1]) < settings.searchStep
                                        : !refining && t > allEvents[2] + 300.0;
      if (escAt < 0.0 && now) {
        escAt = t;
        h.headless.keys.addText("\x1b");
      }
    };
    const RunResult result = h.run(options);
    ASSERT_GT(escAt, 0.0) << duringRefinement;
    EXPECT_EQ(result.end, RunEnd::aborted) << duringRefinement;
    EXPECT_TRUE(h.abortRequested);
    if (duringRefinement) {
      ASSERT_EQ(events.size(), 2u);
      EXPECT_NEAR(events[1], allEvents[1], settings.searchStep);
    } else {
      EXPECT_EQ(events.size(), 3u);
      EXPECT_LE(lastStep, escAt + settings.searchStep);
    }
    EXPECT_EQ(fileLines("T1.OUT").size(), 3u + events.size());
    for (const char* table : {"T1.OUT", "T2.OUT", "T3.OUT"}) expectWholeRows(table);
  }
}

}  // namespace
}  // namespace tavo
