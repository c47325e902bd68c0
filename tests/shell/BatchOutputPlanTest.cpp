// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The output plan of a batch: every file a mission writes (tables, plot
// files of the end-of-run plot and of a full plot log, exports, run record)
// is checked as a file on disk against the files the batch reads and every
// other planned file before anything runs; exports and plot files are held
// (locked) before any table of the mission is cut, refused where no regular
// file can go, written into a temporary and put in place only when whole.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.hpp"
#include "FileSizeLimit.hpp"
#include "exports/Sha256.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/BatchFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

const fs::path dataFolder = fs::path(TAVO_SOURCE_DIR) / "data";

// Every file of the folder (hidden ones too, so that a temporary left
// behind shows) with its bytes; a link as where it points.
std::map<std::string, std::string> folderContents() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    const std::string name = entry.path().lexically_normal().string();
    if (entry.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      files[name] = readWholeFile(entry.path());
    } else if (entry.is_directory()) {
      files[name] = "(folder)";
    } else {
      files[name] = "(special)";
    }
  }
  return files;
}

std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

class OutputPlanTest : public BatchFixture {
 protected:
  // M.IN: the kept mission with its tables M1.OUT .. M6.OUT and plots.
  void writePlotting(const std::string& name, const std::string& prefix,
                     std::vector<std::pair<int, std::string>> lines = {}) {
    auto all = outputs(prefix);
    all.emplace_back(missionLine::plotsEnabled, "YES");
    all.emplace_back(missionLine::plotQuantity, "16");
    all.insert(all.end(), lines.begin(), lines.end());
    writeMission(name, all);
  }
  int runArgs(const std::vector<std::string>& arguments) {
    BatchRequest request;
    std::string error;
    EXPECT_TRUE(parseBatchArguments(arguments, request, error)) << error;
    request.jobs = 1;
    return runRequest(request);
  }
  void clearFolder() {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  }
};

// A full plot log: 0.25 days every 0.1 minutes are 3601 points, one plot in
// the middle of the run.
const std::pair<int, std::string> fullLog{missionLine::printStepMinutes, "0.1"};

TEST_F(OutputPlanTest, OutputFilesThatAreFilesOfTheBatchAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<std::string> arguments;
    std::string said;  // the one line on stderr
  };
  const Case cases[] = {
      {"a plot file that links to the mission", [] { fs::create_symlink("M.IN", "M.PAR"); },
       {"M.IN"},
       "tavo run: M.IN: the plot file \"M.PAR\" is the mission file M.IN; it would overwrite it; nothing was run"},
      {"a plot file that is a hard link of the gravity file",
       [] {
         fs::copy_file(dataFolder / "EGM96.GRV", "EGM96.GRV");
         fs::create_hard_link("EGM96.GRV", "M.PIC");
       },
       {"M.IN"},
       "tavo run: M.IN: the plot file \"M.PIC\" is the gravity file EGM96.GRV of M.IN; it would overwrite it; "
       "nothing was run"},
      {"an ephemeris named like the mission's own plot", [] {}, {"--oem=M.PNG", "M.IN"},
       "tavo run: M.IN: the ephemeris file \"M.PNG\" is the plot file M.PNG of M.IN; it would overwrite it; "
       "nothing was run"},
      {"event summaries named like its picture, in another letter case", [] {},
       {"--events=m.pic", "M.IN"},
       "tavo run: M.IN: the event summary file \"m.pic\" is the plot file M.PIC of M.IN; it would overwrite it; "
       "nothing was run"},
      {"an ephemeris that links to ATMOS76.DAT",
       [] {
         fs::copy_file(dataFolder / "ATMOS76.DAT", "ATMOS76.DAT");
         fs::create_symlink("ATMOS76.DAT", "M.oem");
       },
       {"--oem", "M.IN"},
       "tavo run: M.IN: the ephemeris file \"M.oem\" is the atmosphere table ATMOS76.DAT; it would overwrite it; "
       "nothing was run"},
      {"a run record that is a hard link of another mission's table",
       [this] {
         writeMission("TWO.IN", outputs("TWO"));
         std::ofstream("TWO2.OUT") << "rows\n";
         fs::create_hard_link("TWO2.OUT", "M.run.json");
       },
       {"--record", "M.IN", "TWO.IN"}, "tavo run: M.IN and TWO.IN would both write TWO2.OUT; nothing was run"},
      {"the record of two missions of one name in two folders",
       [this] {
         fs::create_directory("a");
         fs::create_directory("b");
         writeMission("a/M.IN", outputs("A"));
         writeMission("b/M.IN", outputs("B"));
       },
       {"--record", "--no-plots", "a/M.IN", "b/M.IN"},
       "tavo run: a/M.IN and b/M.IN would both write M.run.json; nothing was run"},
      {"a table named like a plot of the full plot log",
       [this] { writePlotting("M.IN", "M", {fullLog, {missionLine::outputFileName(1), "M_1.PNG"}}); },
       {"M.IN"},
       "tavo run: M.IN: the plot file \"M_1.PNG\" of a full plot log is output file 1 of M.IN; it would overwrite it; "
       "nothing was run"},
      {"a plot of the full plot log that links to the mission",
       [this] {
         writePlotting("M.IN", "M", {fullLog});
         fs::create_symlink("M.IN", "M_1.PAR");
       },
       {"M.IN"},
       "tavo run: M.IN: the plot file \"M_1.PAR\" of a full plot log is the mission file M.IN; it would overwrite it; "
       "nothing was run"},
  };
  for (const Case& c : cases) {
    clearFolder();
    writePlotting("M.IN", "M");
    c.prepare();
    const auto before = folderContents();
    EXPECT_EQ(runArgs(c.arguments), batchUsageError) << c.what;
    EXPECT_EQ(err_.str(), c.said + "\n") << c.what;
    EXPECT_EQ(out_.str(), "") << c.what;
    EXPECT_EQ(folderContents(), before) << c.what;
  }
  // A run too short to fill its plot log may have a table of that name.
  clearFolder();
  writePlotting("M.IN", "M", {{missionLine::outputFileName(1), "M_1.PNG"}});
  EXPECT_EQ(runArgs({"M.IN"}), batchSucceeded) << err_.str();
  // Any number of files may go to the null device, tables and exports alike.
  writePlotting("M.IN", "M", {{missionLine::outputFileName(1), "/dev/null"}, {missionLine::outputFileName(2), "/dev/null"}});
  EXPECT_EQ(runArgs({"--oem=/dev/null", "M.IN"}), batchSucceeded) << err_.str();
  EXPECT_NE(out_.str().find("M.IN: wrote /dev/null\nM.IN: wrote /dev/null\nM.IN: wrote M3.OUT\n"), std::string::npos);
  EXPECT_NE(out_.str().find("M.IN: wrote M.PAR\nM.IN: wrote /dev/null\n"), std::string::npos) << out_.str();
}

// What no regular file can be written into, or cannot be created, refuses
// the mission as such a table does: said once, before any of its tables is
// cut; the other missions run.
TEST_F(OutputPlanTest, NamesWhereNoExportOrPlotCanBeWrittenRefuseTheMissionBeforeItsTablesAreCut) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<std::string> options;
    std::string said;  // after "M.IN: "
  };
  const std::string longName(300, 'L');
  const Case cases[] = {
      {"a pipe as the ephemeris", [] { ASSERT_EQ(::mkfifo("P.oem", 0644), 0); }, {"--oem=P.oem"},
       "The ephemeris file \"P.oem\" is a pipe (FIFO), not a regular file; exports are written into regular files "
       "(or /dev/null)"},
      {"a pipe as the plot", [] { ASSERT_EQ(::mkfifo("M.PNG", 0644), 0); }, {},
       "The plot file \"M.PNG\" is a pipe (FIFO), not a regular file; plot files are written into regular files "
       "(or /dev/null)"},
      {"a socket as the run record",
       [] {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "M.run.json");
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(s);
       },
       {"--record"},
       "The run record \"M.run.json\" is a socket, not a regular file; exports are written into regular files "
       "(or /dev/null)"},
      {"a device", [] {}, {"--oem=/dev/full"},
       "The ephemeris file \"/dev/full\" is a device, not a regular file; exports are written into regular files "
       "(or /dev/null)"},
      {"a link that leads to no file", [] { fs::create_symlink("gone/M.PIC", "M.PIC"); }, {},
       "The plot file \"M.PIC\" is a symbolic link that leads to no file, not a regular file; plot files are written "
       "into regular files (or /dev/null)"},
      {"a link to itself", [] { fs::create_symlink("L.csv", "L.csv"); }, {"--events=L.csv"},
       "The event summary file \"L.csv\" is a symbolic link that leads to no file, not a regular file; exports are "
       "written into regular files (or /dev/null)"},
      {"a folder", [] { fs::create_directory("M.events.csv"); }, {"--events"},
       "The event summary file \"M.events.csv\" is a folder, not a regular file; exports are written into regular "
       "files (or /dev/null)"},
      {"the current folder", [] {}, {"--oem=."},
       "The ephemeris file \".\" is a folder, not a regular file; exports are written into regular files (or "
       "/dev/null)"},
      {"a folder that does not exist", [] {}, {"--oem=nodir/x.oem"},
       "The ephemeris file \"nodir/x.oem\" cannot be created: No such file or directory."},
      {"a name too long for the folder", [] {}, {"--oem=" + longName},
       "The ephemeris file \"" + longName.substr(0, 100) + "...\" cannot be created: File name too long."},
  };
  for (const Case& c : cases) {
    clearFolder();
    writePlotting("M.IN", "M");
    writeMission("OK.IN", outputs("OK"));
    for (int k = 1; k <= 6; ++k) std::ofstream("M" + std::to_string(k) + ".OUT") << "kept\n";
    c.prepare();
    // Every file as it was, the empty files that held free names removed
    // again; only the other mission's tables are new.
    auto ofMission = [] {
      auto files = folderContents();
      std::erase_if(files, [](const auto& file) { return file.first.rfind("OK", 0) == 0; });
      return files;
    };
    const auto before = ofMission();
    // A file named on the command line is one mission's; with the names of
    // the missions the others run.
    std::vector<std::string> arguments = c.options;
    const bool named = !c.options.empty() && c.options[0].find('=') != std::string::npos;
    arguments.push_back("M.IN");
    if (!named) arguments.push_back("OK.IN");
    EXPECT_EQ(runArgs(arguments), batchRunFailed) << c.what;
    EXPECT_EQ(err_.str(), "M.IN: " + c.said + "\n") << c.what;
    EXPECT_EQ(out_.str().find("M.IN: wrote"), std::string::npos) << c.what << ": " << out_.str();
    if (!named) {
      EXPECT_NE(out_.str().find("OK.IN: wrote OK6.OUT"), std::string::npos) << c.what;
    }
    EXPECT_EQ(ofMission(), before) << c.what;
  }
}

TEST_F(OutputPlanTest, AnExportInAReadOnlyFolderRefusesTheMissionBeforeItsTablesAreCut) {
  writeMission("M.IN", outputs("M"));
  for (int k = 1; k <= 6; ++k) std::ofstream("M" + std::to_string(k) + ".OUT") << "kept\n";
  fs::create_directory("ro");
  fs::permissions(".", fs::perms::all);
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  // Root may write anyway: the batch runs as "nobody" then.
  const ChildOutcome child = runInChild([this] {
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
      return std::pair(99, std::string());
    }
    const int status = runArgs({"--oem=ro/x.oem", "M.IN"});
    return std::pair(status, err_.str() + out_.str());
  });
  EXPECT_EQ(child.status, batchRunFailed);
  EXPECT_EQ(child.report, "M.IN: The ephemeris file \"ro/x.oem\" cannot be created: Permission denied.\n");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(readWholeFile("M" + std::to_string(k) + ".OUT"), "kept\n") << k;
}

// A file that another run holds (it has the advisory lock a table holds
// while its run writes it) refuses the mission before any of its tables is
// cut, and keeps what it holds; so do the mission's other files, its last
// run record among them.
TEST_F(OutputPlanTest, AFileThatAnotherRunHoldsRefusesTheMissionAndEveryFileStaysAsItWas) {
  struct Case {
    std::string held;
    std::vector<std::string> arguments;
    std::string subject;
  };
  const Case cases[] = {
      {"OTHER3.OUT", {"--oem=OTHER3.OUT", "--record", "M.IN"}, "The ephemeris file"},
      {"M.events.csv", {"--events", "--oem", "--record", "M.IN"}, "The event summary file"},
      {"M.PIC", {"--oem", "--record", "M.IN"}, "The plot file"},
      {"M.run.json", {"--oem", "--record", "M.IN"}, "The run record"},
  };
  for (const Case& c : cases) {
    clearFolder();
    writePlotting("M.IN", "M");
    for (const char* f : {"M1.OUT", "M.oem", "M.run.json", "M.PNG", "M.PIC", "M.PAR"}) std::ofstream(f) << "last run\n";
    std::ofstream(c.held) << "the other run's\n";
    const auto before = folderContents();
    const int other = ::open(c.held.c_str(), O_WRONLY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const std::vector<std::string>& arguments = c.arguments;
    EXPECT_EQ(runArgs(arguments), batchRunFailed) << c.held;
    ::close(other);
    EXPECT_EQ(err_.str(), "M.IN: " + c.subject + " \"" + c.held + "\" is in use by another run; it was left as it is\n");
    EXPECT_EQ(out_.str(), "") << c.held;
    EXPECT_EQ(folderContents(), before) << c.held;
  }
}

// Exports are written into a temporary and take their name only when
// whole: a write that fails, or a run that fails, leaves the last run's
// files as they were (and no temporary), says the failure once and says no
// "wrote" for them.
TEST_F(OutputPlanTest, AnExportThatCannotBeWrittenWholeLeavesTheLastOneAsItWas) {
  auto noTables = outputs("M");
  for (int k = 1; k <= 6; ++k) noTables.emplace_back(missionLine::outputFileSwitch(k), "NO");
  writeMission("M.IN", noTables);
  for (const char* f : {"M.oem", "M.run.json"}) std::ofstream(f) << "last run\n";
  const auto before = folderContents();
  int status = 0;
  {
    FileSizeLimit disk(2000);  // the ephemeris of 13 states needs some 3 kB
    ASSERT_TRUE(disk.ok());
    status = runArgs({"--oem", "--record", "M.IN"});
  }
  EXPECT_EQ(status, batchRunFailed);
  EXPECT_EQ(err_.str(), "M.IN: The ephemeris file \"M.oem\" cannot be written: File too large.\n");
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(folderContents(), before);

  // A run that fails (its table 2 cannot be created) puts no export in place.
  auto failing = outputs("F");
  failing[1].second = "NOFOLDER/F2.OUT";
  writeMission("F.IN", failing);
  std::ofstream("F.run.json") << "last run\n";
  EXPECT_EQ(runArgs({"--record", "--oem", "F.IN"}), batchRunFailed);
  EXPECT_EQ(lineCount(err_.str()), 1u) << err_.str();
  EXPECT_EQ(readWholeFile("F.run.json"), "last run\n");
  EXPECT_FALSE(fs::exists("F.oem"));
  EXPECT_EQ(out_.str(), "");
}

// The run record names every file the run wrote, its plot files among them,
// with the size and SHA-256 they have.
TEST_F(OutputPlanTest, TheRunRecordListsEveryPlotFile) {
  writePlotting("FULL.IN", "F", {fullLog});
  ASSERT_EQ(runArgs({"--record", "FULL.IN"}), batchSucceeded) << err_.str();
  const std::string record = readWholeFile("FULL.run.json");
  const std::pair<const char*, const char*> plots[] = {
      {"plot image", "FULL_1.PNG"}, {"picture", "FULL_1.PIC"}, {"picture parameters", "FULL_1.PAR"},
      {"plot image", "FULL.PNG"},   {"picture", "FULL.PIC"},   {"picture parameters", "FULL.PAR"},
  };
  std::size_t last = 0;
  for (const auto& [role, name] : plots) {
    const std::string line = std::string("{\"role\": \"") + role + "\", \"name\": \"" + name +
                             "\", \"bytes\": " + std::to_string(fs::file_size(name)) + ", \"sha256\": \"" +
                             sha256Hex(readWholeFile(name)) + "\"}";
    const std::size_t at = record.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_GT(at, last) << name << " in the order of the report";
    last = at;
  }
  EXPECT_NE(out_.str().find("FULL.IN: wrote FULL.PAR\nFULL.IN: wrote FULL.run.json\n"), std::string::npos);
}


// The real program, for what only processes show: other runs at the same
// time, signals, a folder removed under it, limits on threads.
class ProgramOutputTest : public OutputPlanTest {
 protected:
  void SetUp() override {
    OutputPlanTest::SetUp();
    if (!fs::exists(tavo_)) GTEST_SKIP() << "the tavo program is not built";
  }
  // Runs a bash script with $T the program; its exit status.
  int script(const std::string& text) {
    std::ofstream("script.sh") << "T=" << tavo_.string() << "\n" << text << "\n";
    const int raw = std::system("bash script.sh");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // A mission of 60 days at the full field: it runs until it is stopped.
  void writeLong(const std::string& name, const std::string& prefix, bool plots = false) {
    auto lines = outputs(prefix);
    lines.emplace_back(missionLine::durationDays, "60.0");
    lines.emplace_back(missionLine::gravityMaxDegree, "40");
    lines.emplace_back(missionLine::gravityMaxOrder, "40");
    if (plots) lines.emplace_back(missionLine::plotsEnabled, "YES");
    writeMission(name, lines);
  }
  // Waits until the long run is under way (its last table has rows).
  static constexpr const char* waitForRows =
      "for i in $(seq 3000); do [ -f LONG6.OUT ] && [ $(wc -l <LONG6.OUT) -gt 5 ] && break; sleep 0.01; done";
  const fs::path tavo_ = fs::path(TAVO_BINARY_DIR) / "tavo";
};

// Another batch that exports a name this one holds, or a run whose table is
// a plot file this one holds, is refused before it writes anything, even
// for a name that did not exist before this batch started.
TEST_F(ProgramOutputTest, ARunningBatchHoldsItsExportsAndPlotFilesAgainstOtherRuns) {
  writeLong("LONG.IN", "LONG", true);
  writeMission("SHORT.IN", outputs("SHORT"));
  auto other = outputs("OTHER");
  other[0].second = "LONG.PIC";
  writeMission("OTHER.IN", other);
  ASSERT_EQ(script(std::string("$T run --oem=X.oem LONG.IN >long.out 2>long.err & p=$!\n") + waitForRows +
                   "\n$T run --no-plots --oem=X.oem SHORT.IN >x.out 2>x.err; echo $? >x.status\n"
                   "$T run --no-plots OTHER.IN >t.out 2>t.err; echo $? >t.status\n"
                   "kill -TERM $p; wait $p; echo $? >long.status"),
            0);
  EXPECT_EQ(readWholeFile("x.status"), "1\n");
  EXPECT_EQ(readWholeFile("x.err"), "SHORT.IN: The ephemeris file \"X.oem\" is in use by another run; it was left as it is\n");
  EXPECT_EQ(readWholeFile("t.status"), "1\n");
  EXPECT_EQ(readWholeFile("t.err"), "OTHER.IN: Output file 1 \"LONG.PIC\" is in use by another run; it was left as it is\n");
  for (const char* f : {"SHORT1.OUT", "OTHER2.OUT"}) EXPECT_FALSE(fs::exists(f)) << f;
  // The long run was stopped: its ephemeris is in place, its plot (not drawn
  // after a stop) is not, and the name it held for it is free again.
  EXPECT_EQ(readWholeFile("long.status"), "130\n");
  EXPECT_NE(readWholeFile("X.oem").find("OBJECT_NAME = LONG\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("LONG.PIC"));
}

// A run killed outright leaves the last run's exports whole; a run stopped
// by SIGTERM puts in place an ephemeris of the states it reached, no time
// twice, and a record whose files are the files as they are.
TEST_F(ProgramOutputTest, AKilledRunLeavesTheLastExportsAndAStoppedOneDescribesItsTables) {
  writeLong("LONG.IN", "LONG");
  for (const char* f : {"X.oem", "LONG.run.json"}) std::ofstream(f) << "last run\n";
  ASSERT_EQ(script(std::string("$T run --oem=X.oem --record LONG.IN >/dev/null 2>&1 & p=$!\n") + waitForRows +
                   "\nkill -KILL $p; wait $p 2>/dev/null; echo $? >status.txt"),
            0);
  EXPECT_EQ(readWholeFile("status.txt"), "137\n");
  for (const char* f : {"X.oem", "LONG.run.json"}) EXPECT_EQ(readWholeFile(f), "last run\n") << f;

  ASSERT_EQ(script(std::string("rm LONG6.OUT; $T run --oem=X.oem --record LONG.IN >out.txt 2>err.txt & p=$!\n") +
                   waitForRows +
                   "\nkill -TERM $p; wait $p; echo $? >status.txt"),
            0);
  EXPECT_EQ(readWholeFile("status.txt"), "130\n");
  std::istringstream oem(readWholeFile("X.oem"));
  std::vector<std::string> epochs;
  std::string stop;
  bool data = false;
  for (std::string line; std::getline(oem, line);) {
    if (line.rfind("STOP_TIME = ", 0) == 0) stop = line.substr(12);
    if (data && !line.empty()) epochs.push_back(line.substr(0, line.find(' ')));
    if (line == "META_STOP") data = true;
  }
  // At least the three rows table 6 had when the signal went (the ephemeris
  // is told of each output point after the tables are written).
  ASSERT_GE(epochs.size(), 3u);
  EXPECT_EQ(stop, epochs.back());
  EXPECT_EQ(std::adjacent_find(epochs.begin(), epochs.end()), epochs.end()) << "a time twice";
  const std::string record = readWholeFile("LONG.run.json");
  EXPECT_NE(record.find("\"end_reason\": \"stopped\""), std::string::npos) << record;
  for (const char* f : {"LONG3.OUT", "X.oem"}) {
    EXPECT_NE(record.find(std::string("\"name\": \"") + f + "\", \"bytes\": " + std::to_string(fs::file_size(f)) +
                          ", \"sha256\": \"" + sha256Hex(readWholeFile(f)) + "\""),
              std::string::npos)
        << f;
  }
}

// A current folder removed under the program ends the batch with one line
// and status 1.
TEST_F(ProgramOutputTest, ARemovedCurrentFolderEndsTheBatchInOneLine) {
  writePlotting("M.IN", "M");
  ASSERT_EQ(script("mkdir gone && cd gone && rmdir ../gone && $T run --record \"$OLDPWD/M.IN\" >../out.txt 2>../err.txt;"
                   " echo $? >../status.txt"),
            0);
  EXPECT_EQ(readWholeFile("status.txt"), "1\n");
  EXPECT_EQ(lineCount(readWholeFile("err.txt")), 1u) << readWholeFile("err.txt");
  EXPECT_EQ(readWholeFile("out.txt"), "");
}

// Fewer threads than jobs (a limit on address space) are done without.
TEST_F(ProgramOutputTest, JobsWhoseThreadsCannotStartAreDoneByTheOthers) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  // 15 threads with stacks of 120 MB do not fit in 600 MB of address space
  // (and the memory a run needs does): the batch goes on with the threads
  // it gets.
  std::string missions;
  for (int k = 1; k <= 15; ++k) {
    const std::string name = "J" + std::to_string(k);
    writeMission(name + ".IN", outputs(name + "_"));
    missions += " " + name + ".IN";
  }
  ASSERT_EQ(script("(ulimit -v 600000; ulimit -s 120000; $T run -j 15 --no-plots" + missions + " >out.txt 2>err.txt; echo $? >status.txt)"),
            0);
  EXPECT_EQ(readWholeFile("status.txt"), "0\n") << readWholeFile("err.txt");
  EXPECT_EQ(lineCount(readWholeFile("out.txt")), 15u * 6u);
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(fileLines("J" + std::to_string(k) + "_6.OUT").size(), 16u) << k;
#endif
}

// A gravity file or ATMOS76.DAT that is not found (the data folder moved
// away): the batch runs as the DOS program would, says in one line each
// what the run uses instead, and its record says what the run applied.
TEST_F(ProgramOutputTest, ADataFileThatIsNotFoundIsSaidAndTheRecordSaysWhatWasApplied) {
  fs::create_directory("bin");
  fs::copy_file(tavo_, "bin/tavo");  // away from the build tree: it has no data folder
  writeMission("M.IN", outputs("M"));  // EGM96.GRV to degree 8, U.S. 1976 drag
  ASSERT_EQ(script("bin/tavo run --record M.IN >out.txt 2>err.txt; echo $? >status.txt"), 0);
  EXPECT_EQ(readWholeFile("status.txt"), "0\n");
  EXPECT_EQ(readWholeFile("err.txt"),
            "M.IN: warning: gravity file EGM96.GRV not found: no field beyond the central attraction\n"
            "M.IN: warning: no ATMOS76.DAT table: no drag (the U.S. 1976 atmosphere needs it)\n");
  std::string record = readWholeFile("M.run.json");
  for (const char* said : {"\"inputs\": [],", "\"gravity_degree\": 0,",
                           "\"forces\": {\"geopotential\": false, \"drag\": false, \"atmosphere\": null,",
                           "\"warnings\": [\"gravity file EGM96.GRV not found"}) {
    EXPECT_NE(record.find(said), std::string::npos) << said << "\n" << record;
  }
  // With the files beside the mission, the run has both.
  for (const char* f : {"EGM96.GRV", "ATMOS76.DAT"}) fs::copy_file(dataFolder / f, f);
  ASSERT_EQ(script("bin/tavo run --record M.IN >out.txt 2>err.txt; echo $? >status.txt"), 0);
  EXPECT_EQ(readWholeFile("err.txt"), "");
  record = readWholeFile("M.run.json");
  for (const char* said : {"\"gravity_degree\": 8,", "\"geopotential\": true, \"drag\": true, \"atmosphere\": \"US1976\"",
                           "\"warnings\": [],", "{\"role\": \"atmosphere\", \"name\": \"ATMOS76.DAT\""}) {
    EXPECT_NE(record.find(said), std::string::npos) << said << "\n" << record;
  }
}

// Drag on with an atmosphere model that is neither 1 nor 2: the force models
// apply no drag, and the record says so (drag off, no atmosphere) with a
// warning, as for a table that is not found.
TEST_F(OutputPlanTest, TheRecordSaysNoDragForAnAtmosphereModelThatIsNeitherOneNorTwo) {
  const struct {
    const char* model;
    const char* forces;
    std::string warning;
  } cases[] = {
      {"2", "\"drag\": true, \"atmosphere\": \"Jacchia1970\",", ""},
      {"3", "\"drag\": false, \"atmosphere\": null,", "atmosphere model 3 is neither 1 (U.S. 1976) nor 2 (Jacchia 1970): no drag"},
      {"0", "\"drag\": false, \"atmosphere\": null,", "atmosphere model 0 is neither 1 (U.S. 1976) nor 2 (Jacchia 1970): no drag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    clearFolder();
    auto lines = outputs("M");
    lines.emplace_back(missionLine::atmosphereModel, c.model);
    writeMission("M.IN", lines);  // drag on
    ASSERT_EQ(runArgs({"--record", "--no-plots", "M.IN"}), 0) << err_.str();
    EXPECT_EQ(err_.str(), c.warning.empty() ? "" : "M.IN: warning: " + c.warning + "\n");
    const std::string record = readWholeFile("M.run.json");
    const std::string warnings = c.warning.empty() ? "\"warnings\": []," : "\"warnings\": [\"" + c.warning + "\"],";
    for (const std::string& said : {std::string(c.forces), warnings}) {
      EXPECT_NE(record.find(said), std::string::npos) << said << "\n" << record;
    }
  }
}

}  // namespace
}  // namespace tavo
