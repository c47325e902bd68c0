// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Mission sweeps: one mission per CSV row from a template, read back by the
// mission reader, run as a batch; the refusals that leave nothing written,
// and the files a sweep must never write or be led to write.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FileSizeLimit.hpp"
#include "input/MissionFile.hpp"
#include "input/MissionTemplate.hpp"
#include "mission/MissionLoading.hpp"
#include "shell/Batch.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunFixture.hpp"
#include "shell/Sweep.hpp"
#include "shell/SweepCsv.hpp"
#include "support/ScratchFolderTest.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
  // Binary mode keeps the line ends exactly as given, CR LF or LF alone. The stream closes when
  // the function returns, so the file is complete before a sweep reads it.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The lines of a file with their line ends.
std::vector<std::string> rawLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(readWholeFile(path));
  // getline drops only the LF, so a line of a CR LF file keeps its CR at the end. Expected lines
  // in the tests therefore end in \r.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RunSettings readBack(const std::string& name) {
  RunSettings s;
  GravityField g;
  OrbitalElements e;
  const MissionReadResult read = readMission(name, s, g, e, programMissionReadOptions());
  EXPECT_TRUE(read.ok()) << name << ": " << (read.error ? read.error->message() : "");
  return s;
}

class SweepTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    // The base set-up comes first; the relative names used here and in the tests must then resolve
    // to folder(), where written() looks.
    ScratchFolderTest::SetUp();
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / "LEO40.IN", "LEO40.IN");
  }

  int sweep(const std::string& csv, bool force = false, const std::string& templateName = "LEO40.IN") {
    writeText("P.csv", csv);
    SweepRequest request{templateName, "P.csv", force, false};
    out_.str("");
    err_.str("");
    return runSweep(request, out_, err_);
  }

  // Every entry of the folder (hidden ones too) but the template and the table.
  std::set<std::string> written() const {
    // A set makes the result independent of the order in which the folder is listed.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.insert(e.path().filename().string());
    names.erase("LEO40.IN");
    names.erase("P.csv");
    return names;
  }

  // A refused sweep: its status, one line on stderr holding message, nothing
  // on stdout, and the folder as it was (before).
  void expectRefused(const std::string& csv, bool force, int status, const std::string& message,
                     const std::set<std::string>& before) {
    EXPECT_EQ(sweep(csv, force), status) << csv;
    EXPECT_NE(err_.str().find(message), std::string::npos) << csv << "\n" << err_.str();
    const std::string said = err_.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(out_.str(), "") << csv;
    EXPECT_EQ(written(), before) << csv;
  }

  std::ostringstream out_, err_;
};

TEST_F(SweepTest, ThreeRowsMakeThreeMissionsThatRunSideBySide) {
  // Short runs: a tenth of a day keeps the batch quick.
  ASSERT_EQ(sweep("eccentricity,inclination,epochYear,mission,durationDays\r\n"
                  "0.001,51.6,,,0.1\r\n"
                  "0.01,98.0,2001,POLAR,0.1\r\n"
                  "\"0.02\",28.5,,,0.1\r\n"),
            sweepSucceeded)
      << err_.str();
  EXPECT_EQ(out_.str(), "LEO40_1.IN\nPOLAR.IN\nLEO40_3.IN\n");
  EXPECT_EQ(err_.str(), "");

  // Only the lines the row sets, and the table names, differ from the
  // template; every other byte, CR LF line ends included, is the template's.
  const std::vector<std::string> base = rawLines("LEO40.IN");
  const std::vector<std::string> polar = rawLines("POLAR.IN");
  ASSERT_EQ(polar.size(), base.size());
  for (std::size_t k = 0; k < base.size(); ++k) {
    const int line = static_cast<int>(k) + 1;
    std::string expected = base[k];
    if (line == missionLine::eccentricity) expected = "0.01\r";
    if (line == missionLine::inclination) expected = "98.0\r";
    if (line == missionLine::epochDate) expected = "1, 5, 2001\r";
    if (line == missionLine::durationDays) expected = "0.1\r";
    for (int t = 1; t <= 6; ++t)
      if (line == missionLine::outputFileName(t)) expected = "POLAR_LEO" + std::to_string(t) + ".OUT\r";
    EXPECT_EQ(polar[k], expected) << "line " << line;
  }

  // The reader takes each one as the row says.
  const double eccentricities[] = {0.001, 0.01, 0.02};
  const char* names[] = {"LEO40_1.IN", "POLAR.IN", "LEO40_3.IN"};
  for (int r = 0; r < 3; ++r) {
    const RunSettings s = readBack(names[r]);
    EXPECT_EQ(s.initialElements[1], eccentricities[r]);
    EXPECT_EQ(s.epochYear, r == 1 ? 2001 : 1994);
  }

  // One batch of all three: no two tables collide, 18 tables written.
  BatchRequest batch;
  batch.missions = {"LEO40_1.IN", "POLAR.IN", "LEO40_3.IN"};
  batch.jobs = 3;
  std::ostringstream out, err;
  ASSERT_EQ(runBatch(batch, out, err), batchSucceeded) << err.str();
  std::set<std::string> tables;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) tables.insert(line.substr(line.find("wrote ") + 6));
  EXPECT_EQ(tables.size(), 18u);
  EXPECT_TRUE(tables.count("POLAR_LEO6.OUT"));
  EXPECT_TRUE(tables.count("LEO40_3_LEO1.OUT"));
}

TEST_F(SweepTest, TableNamesFromTheCsvAndForce) {
  ASSERT_EQ(sweep("outputFile1Name,outputFile2Enabled\nA1.OUT,NO\nB1.OUT,\n"), sweepSucceeded) << err_.str();
  const RunSettings s = readBack("LEO40_2.IN");
  EXPECT_EQ(s.outputFiles[0].fileName, "B1.OUT");            // as the table names it
  EXPECT_EQ(s.outputFiles[1].fileName, "LEO40_2_LEO2.OUT");  // the others follow the mission
  EXPECT_TRUE(s.outputFiles[1].enabled);                     // an empty cell keeps the template's YES

  // A second sweep over the same names needs --force.
  EXPECT_EQ(sweep("outputFile1Name\nC1.OUT\nD1.OUT\n"), sweepUsageError);
  EXPECT_NE(err_.str().find("P.csv line 2: the mission LEO40_1.IN exists already"), std::string::npos) << err_.str();
  EXPECT_EQ(sweep("outputFile1Name\nC1.OUT\nD1.OUT\n", true), sweepSucceeded) << err_.str();
  EXPECT_NE(readWholeFile("LEO40_1.IN").find("C1.OUT\r\n"), std::string::npos);
}

TEST_F(SweepTest, RefusalsNameTheLineAndWriteNothing) {
  struct Case {
    const char* csv;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"", sweepInputRefused, "P.csv: the table is empty"},
      {"eccentricity\n", sweepInputRefused, "P.csv: the table has a header but no rows"},
      {"eccentricity,colour\n0.1,red\n", sweepInputRefused,
       "P.csv line 1: \"colour\" is not a field of a mission (tavo sweep --fields lists them)"},
      {"Eccentricity,ECCENTRICITY\n0.1,0.2\n", sweepInputRefused, "P.csv line 1: the field \"ECCENTRICITY\" is named twice"},
      {"epochDate,epochYear\n\"1, 5, 1994\",2000\n", sweepInputRefused, "P.csv line 1: the field \"epochYear\" sets line 10"},
      {"eccentricity\n0.1\n0.2,0.3\n", sweepInputRefused, "P.csv line 3: expected 1 fields as in the header, found 2"},
      {"eccentricity\n\"0.1\n", sweepInputRefused, "P.csv line 2: a quoted field is not closed"},
      {"eccentricity\n0.1\n1.5\n", sweepInputRefused,
       "P.csv line 3: mission LEO40_2.IN line 77: expected an eccentricity of at least 0 and below 1"},
      {"epochYear\n\"1994, 3\"\n", sweepInputRefused, "P.csv line 2: epochYear: expected one value"},
      {"outputFile1Name\n\"A\nB\"\n", sweepInputRefused, "P.csv line 2: outputFile1Name: a value must be one line"},
      {"mission\nA/B\n", sweepInputRefused, "P.csv line 2: the mission name \"A/B\" must be a file name"},
      {"mission\nX\nx.in\n", sweepUsageError, "P.csv line 3: the mission x.in would overwrite the mission of line 2"},
      {"mission\nleo40\n", sweepUsageError, "P.csv line 2: the mission leo40.IN would overwrite the template LEO40.IN"},
      {"gravityFileName\nG.GRV\nLEO40_1.IN\n", sweepUsageError,
       "P.csv line 3: the gravity file LEO40_1.IN of mission LEO40_2.IN is also the mission of line 2"},
      // Tables named by the CSV are checked, across rows and against missions.
      {"outputFile3Name\nSAME.OUT\nsame.out\n", sweepUsageError,
       "P.csv line 3: output table same.out of mission LEO40_2.IN is also output table SAME.OUT of the mission of line 2"},
      {"outputFile1Name\nLEO40_2.IN\nB.OUT\n", sweepUsageError,
       "P.csv line 3: the mission LEO40_2.IN would overwrite output table LEO40_2.IN of the mission of line 2"},
      {"outputFile1Name\nB.OUT\nLEO40_1.IN\n", sweepUsageError,
       "P.csv line 3: output table LEO40_1.IN of mission LEO40_2.IN is also the mission of line 2"},
      {"gravityFileName,outputFile1Name\nG.GRV,G.GRV\n", sweepUsageError,
       "P.csv line 2: output table G.GRV of mission LEO40_1.IN is also the gravity file"},
      {"outputFile2Name\nP.CSV\n", sweepUsageError, "P.csv line 2: output table P.CSV of mission LEO40_1.IN is also the table P.csv"},
  };
  writeText("G.GRV", "2, 0, -1.0826e-3, 0\r\n");
  for (const Case& c : cases) expectRefused(c.csv, false, c.status, c.message, {"G.GRV"});
}

TEST_F(SweepTest, BrokenTemplateIsNamedWithItsLine) {
  std::string text = readWholeFile("LEO40.IN");
  const std::size_t at = text.find("6778.137");
  // replace would throw if the number were not found, so the test stops here first. The 8 below is
  // the length of "6778.137".
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 8, "six");
  writeText("LEO40.IN", text);
  EXPECT_EQ(sweep("eccentricity\n0.1\n"), sweepInputRefused);
  // The error is reported under the template's own name and line, not under a mission made from
  // it, since the row's eccentricity is not at fault.
  EXPECT_NE(err_.str().find("template LEO40.IN line 74: expected a number"), std::string::npos) << err_.str();
  EXPECT_TRUE(written().empty());
}

// The printed list goes onto command lines ($(tavo sweep ...), parallel,
// Slurm): a name that a shell would split, expand or take as an option is
// refused; what is written is a mission, named *.IN.
TEST_F(SweepTest, MissionNamesAreSafeOnACommandLine) {
  for (const char* name : {"--oem=LEO40.IN", "-j", "a b", "*", "LEO?", "[ab]", "x*.IN", "a\tb", "a;b", "$(x)", "a'b",
                           "a\"\"b", "~x", "a|b", "a>b", ".", ".."}) {
    std::string cell = name;
    if (cell.find_first_of("\"") != std::string::npos) cell = "\"" + cell + "\"";
    expectRefused(std::string("mission\n") + cell + "\n", false, sweepInputRefused, "must be a file name without a folder", {});
  }
  // Numbered names are made from the template's: the same rule holds.
  fs::copy_file("LEO40.IN", "my leo.IN");
  EXPECT_EQ(sweep("eccentricity\n0.1\n", false, "my leo.IN"), sweepInputRefused);
  EXPECT_NE(err_.str().find("the mission name \"my leo_1\" must be a file name"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("name the missions in a column \"mission\""), std::string::npos) << err_.str();
  fs::remove("my leo.IN");

  // Names that are safe are taken; .IN is added unless the name ends in it,
  // so a row never writes a file of another kind.
  ASSERT_EQ(sweep("mission\ne0.01\nrun-2+b@x%y\nPRINTER.DAT\nATMOS76.DAT\nlow.in\n"), sweepSucceeded) << err_.str();
  EXPECT_EQ(out_.str(), "e0.01.IN\nrun-2+b@x%y.IN\nPRINTER.DAT.IN\nATMOS76.DAT.IN\nlow.in\n");
  EXPECT_EQ(readBack("e0.01.IN").outputFiles[0].fileName, "e0.01_LEO1.OUT");
}

// --force replaces missions and nothing else; names compare as DOS does.
TEST_F(SweepTest, ForceReplacesMissionFilesOnly) {
  const std::string mission = readWholeFile("LEO40.IN");
  struct Case {
    const char* existing;  // the file there before the sweep
    std::string content;
    const char* row;       // the mission name the row gives
    const char* message;   // empty: replaced
  };
  const Case cases[] = {
      {"X.IN", "2, 0, -1.0826e-3, 0\r\n", "X", "X.IN exists and is not a mission that the reader takes"},
      {"X.IN", "notes\r\n", "x.in", "X.IN exists and is not a mission that the reader takes"},
      {"LEO1.OUT.IN", "  LEO40.IN table\r\n", "LEO1.OUT", "LEO1.OUT.IN exists and is not a mission"},
      {"printer.dat.in", "1\r\n1\r\n", "PRINTER.DAT", "printer.dat.in exists and is not a mission"},
      // A mission of another letter case is the same file on DOS: replaced,
      // without a twin beside it.
      {"OLD.IN", mission, "old", ""},
  };
  for (const Case& c : cases) {
    writeText(c.existing, c.content);
    const bool replaced = std::string(c.message).empty();
    if (!replaced) {
      expectRefused(std::string("mission\n") + c.row + "\n", true, sweepUsageError, c.message, {c.existing});
      EXPECT_EQ(readWholeFile(c.existing), c.content) << c.existing;
    } else {
      ASSERT_EQ(sweep(std::string("eccentricity,mission\n0.2,") + c.row + "\n", true), sweepSucceeded) << err_.str();
      EXPECT_EQ(out_.str(), std::string(c.existing) + "\n");
      EXPECT_EQ(written(), std::set<std::string>{c.existing});
      EXPECT_EQ(readBack(c.existing).initialElements[1], 0.2);
    }
    fs::remove(c.existing);
  }
  // A folder of a mission's name is no mission either.
  fs::create_directory("D.IN");
  expectRefused("mission\nD\n", true, sweepUsageError, "D.IN exists and is not a mission", {"D.IN"});
}

// A table that leads to the null device stays there, in every row, and rows
// may share it.
TEST_F(SweepTest, NullDeviceTablesStayTheNullDevice) {
  fs::create_symlink("/dev/null", "nul");
  std::string text = readWholeFile("LEO40.IN");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"LEO1.OUT", "/dev/null"},
                                 {"LEO2.OUT", "//dev/./null"},
                                 {"LEO3.OUT", "nul"}})
    text.replace(text.find("\n" + from), from.size() + 1, "\n" + to);
  writeText("LEO40.IN", text);
  ASSERT_EQ(sweep("eccentricity,outputFile4Name\n0.1,/dev/null\n0.2,/dev/null\n"), sweepSucceeded) << err_.str();
  for (const char* name : {"LEO40_1.IN", "LEO40_2.IN"}) {
    const RunSettings s = readBack(name);
    EXPECT_EQ(s.outputFiles[0].fileName, "/dev/null");
    EXPECT_EQ(s.outputFiles[1].fileName, "//dev/./null");
    EXPECT_EQ(s.outputFiles[2].fileName, "nul");
    EXPECT_EQ(s.outputFiles[3].fileName, "/dev/null");
    EXPECT_EQ(s.outputFiles[4].fileName, std::string(name).substr(0, 7) + "_LEO5.OUT");
  }
  EXPECT_FALSE(fs::exists("/dev/LEO40_1_null"));
}

// A table that is no file (a device, a folder, a pipe, a link to nothing) is
// neither renamed into a new file beside it nor written into a mission: the
// runs would refuse it.
TEST_F(SweepTest, TablesThatAreNoFilesAreRefused) {
  fs::create_directory("DIR.OUT");
  ASSERT_EQ(::mkfifo("PIPE.OUT", 0600), 0);
  fs::create_symlink("NOWHERE.OUT", "LINK.OUT");
  const std::set<std::string> before = {"DIR.OUT", "PIPE.OUT", "LINK.OUT"};
  const std::string original = readWholeFile("LEO40.IN");
  struct Case {
    const char* table;
    const char* kind;
  };
  for (const Case& c : {Case{"/dev/zero", "a device"}, Case{"DIR.OUT", "a folder"}, Case{"PIPE.OUT", "a pipe (FIFO)"},
                        Case{"LINK.OUT", "a symbolic link that leads to no file"}}) {
    std::string text = original;
    text.replace(text.find("\nLEO3.OUT"), 9, std::string("\n") + c.table);
    writeText("LEO40.IN", text);
    expectRefused("eccentricity\n0.1\n", false, sweepInputRefused,
                  std::string("P.csv line 2: output table ") + c.table + " of mission LEO40_1.IN is " + c.kind +
                      ", not a regular file",
                  before);
    // Named by the table, the same.
    writeText("LEO40.IN", original);
    expectRefused(std::string("outputFile2Name\n") + c.table + "\n", false, sweepInputRefused,
                  std::string("output table ") + c.table + " of mission LEO40_1.IN is " + c.kind, before);
  }
  EXPECT_FALSE(fs::exists("/dev/LEO40_1_zero"));
}

// Two names of one file are found however they lead to it: links to folders
// and files, hard links, other paths, letter case.
TEST_F(SweepTest, DuplicateFilesAreFoundThroughLinksAndPaths) {
  fs::create_directory("sub");
  fs::create_directory_symlink(".", "lnk");
  fs::create_directory_symlink("sub", "sub2");
  writeText("H.OUT", "old\r\n");
  fs::create_hard_link("H.OUT", "H2.OUT");
  writeText("G.GRV", "2, 0, -1.0826e-3, 0\r\n");
  fs::create_hard_link("G.GRV", "G2.GRV");
  const std::string here = fs::current_path().string();
  const std::set<std::string> before = {"sub", "lnk", "sub2", "H.OUT", "H2.OUT", "G.GRV", "G2.GRV"};
  struct Case {
    std::string csv;
    std::string message;
  };
  const Case cases[] = {
      {"outputFile1Name\nX1.OUT\nlnk/X1.OUT\n", "output table lnk/X1.OUT of mission LEO40_2.IN is also output table X1.OUT"},
      {"outputFile1Name\nX1.OUT\n./x1.out\n", "is also output table X1.OUT of the mission of line 2"},
      {"outputFile1Name\nsub/A.OUT\nsub2/a.out\n", "is also output table sub/A.OUT of the mission of line 2"},
      {"outputFile1Name\nX1.OUT\n" + here + "/X1.OUT\n", "is also output table X1.OUT of the mission of line 2"},
      {"outputFile1Name\nH.OUT\nH2.OUT\n", "output table H2.OUT of mission LEO40_2.IN is also output table H.OUT"},
      {"outputFile1Name,outputFile2Name\nY.OUT,lnk/y.out\n", "output table lnk/y.out of mission LEO40_1.IN is also"},
      {"outputFile1Name\nlnk/LEO40.IN\n", "is also the template LEO40.IN"},
      {"outputFile1Name\nlnk/p.csv\n", "is also the table P.csv"},
      {"gravityFileName,outputFile1Name\nG.GRV,G2.GRV\n", "output table G2.GRV of mission LEO40_1.IN is also the gravity file"},
      {"gravityFileName,outputFile1Name\nG.GRV,\nG.GRV,lnk/G.GRV\n", "is also the gravity file G.GRV"},
      // A gravity file that no row finds is still one a run would read.
      {"outputFile1Name,gravityFileName\nNEW.GRV,\n,new.grv\n", "the gravity file new.grv of mission LEO40_2.IN is also output table NEW.GRV"},
  };
  for (const Case& c : cases) expectRefused(c.csv, false, sweepUsageError, c.message, before);
}

// Nothing the sweep writes goes through a link planted where it writes: the
// temporaries are new files of unforeseeable names, and a mission's name that
// is a symbolic link is refused, with --force too, whatever it leads to.
TEST_F(SweepTest, PlantedLinksNeverRedirectAWrite) {
  writeText("VICTIM.IN", readWholeFile("LEO40.IN"));
  const std::string victim = readWholeFile("VICTIM.IN");
  for (int pid : {::getpid(), ::getpid() + 1})
    fs::create_symlink("VICTIM.IN", ".LEO40_1.IN.sweep-" + std::to_string(pid));
  fs::create_symlink("VICTIM.IN", ".LEO40_1.IN.tmp");
  fs::create_symlink("VICTIM.IN", "LEO40_2.IN");
  fs::create_symlink("NOWHERE.IN", "LEO40_3.IN");
  std::set<std::string> before = written();
  for (bool force : {false, true}) {
    expectRefused("eccentricity\n0.1\n0.2\n", force, sweepUsageError, "LEO40_2.IN is a symbolic link", before);
    expectRefused("eccentricity,mission\n0.1,\n0.2,leo40_3\n", force, sweepUsageError, "LEO40_3.IN is a symbolic link", before);
  }
  fs::remove("LEO40_2.IN");
  fs::remove("LEO40_3.IN");
  ASSERT_EQ(sweep("eccentricity\n0.1\n0.2\n0.3\n", true), sweepSucceeded) << err_.str();
  EXPECT_EQ(readWholeFile("VICTIM.IN"), victim);
  for (const char* name : {"LEO40_1.IN", "LEO40_2.IN", "LEO40_3.IN"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
  EXPECT_EQ(readBack("LEO40_2.IN").initialElements[1], 0.2);
  before.erase("LEO40_2.IN");
  before.erase("LEO40_3.IN");
  before.insert({"LEO40_1.IN", "LEO40_2.IN", "LEO40_3.IN"});
  EXPECT_EQ(written(), before);  // and no temporary left
}

// What the system refuses stops a sweep with one line and leaves nothing: no
// temporary folder is needed, a current folder that went and a disk that is
// full are said.
TEST_F(SweepTest, WhatTheSystemRefusesIsOneLineAndLeavesNothing) {
  struct TemporaryFolderGone {
    const char* previous = std::getenv("TMPDIR");
    std::string saved = previous ? previous : "";
    TemporaryFolderGone() { ::setenv("TMPDIR", "/nonexistent", 1); }
    ~TemporaryFolderGone() { previous ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR"); }
  };
  int status = 0;
  {
    const TemporaryFolderGone gone;
    status = sweep("eccentricity\n0.1\n");
  }
  EXPECT_EQ(status, sweepSucceeded) << err_.str();
  EXPECT_EQ(out_.str(), "LEO40_1.IN\n");

  // The template and the table named from the root, the missions to go into
  // a current folder that was removed.
  writeText("Q.csv", "eccentricity\n0.1\n");
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove(folder() / "gone");
  SweepRequest request{(folder() / "LEO40.IN").string(), (folder() / "Q.csv").string(), false, false};
  std::ostringstream out, err;
  EXPECT_EQ(runSweep(request, out, err), sweepInputRefused);
  const std::string said = err.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(err.str().find("no mission was written"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
  fs::current_path(folder());
  EXPECT_EQ(written(), (std::set<std::string>{"LEO40_1.IN", "Q.csv"}));

  // The disk fills up at the second mission: the first is not left either.
  {
    const FileSizeLimit limit(readWholeFile("LEO40.IN").size() + 100);
    ASSERT_TRUE(limit.ok());
    const std::string rows = "eccentricity,outputFile1Name\n0.1,A.OUT\n0.2,\"" + std::string(200, 'B') + ".OUT\"\n";
    expectRefused(rows, true, sweepInputRefused,
                  "tavo sweep: LEO40_2.IN cannot be written: File too large; no mission was written", written());
  }
}

TEST_F(SweepTest, AListThatCannotBeWrittenIsSaid) {
  writeText("P.csv", "eccentricity\n0.1\n0.2\n");
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);  // as a stdout whose reader has gone
  EXPECT_EQ(runSweep(SweepRequest{"LEO40.IN", "P.csv", false, false}, out, err), sweepListLost);
  EXPECT_EQ(err.str(), "tavo sweep: the list of missions could not be written to standard output; the missions were written\n");
  EXPECT_EQ(written(), (std::set<std::string>{"LEO40_1.IN", "LEO40_2.IN"}));
}

TEST_F(SweepTest, TheFieldsListKeepsItsNamesAndLines) {
  SweepRequest request;
  request.listFields = true;
  std::ostringstream out, err;
  ASSERT_EQ(runSweep(request, out, err), sweepSucceeded);
  const std::string text = out.str();
  // The names and lines users' CSV files rely on.
  for (const char* line : {"mission                 file name of the row's mission (.IN added)\n",
                           "epochDate               line 10  month, day, year (in quotes: \"1, 5, 1994\")\n",
                           "epochYear               line 10  year of the epoch\n",
                           "gravityMaxOrder         line 100 largest order of the field\n",
                           "outputFile6Name         line 218 name of this output table\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 63);
}

TEST(SweepCsv, Records) {
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> fields;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"\xEF\xBB\xBF" "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"a\n\n\n1\n", {{"a"}, {"1"}}, {1, 4}},
      {"a,b\n\"1, 5\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"1, 5", "say \"hi\""}}, {1, 2}},
      {"a\n\"x\r\ny\"\nz\n", {{"a"}, {"x\ny"}, {"z"}}, {1, 2, 4}},
      {"a,,b\na,\n", {{"a", "", "b"}, {"a", ""}}, {1, 2}},
      {"a\n1\n\x1a" "2\n", {{"a"}, {"1"}}, {1, 2}},  // DOS text ends at its end-of-file mark
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader csv(in);
    std::vector<CsvRecord> records;
    while (auto record = csv.next()) records.push_back(*record);
    ASSERT_FALSE(csv.fault()) << c.text << ": " << csv.fault()->problem;
    ASSERT_EQ(records.size(), c.fields.size()) << c.text;
    for (std::size_t k = 0; k < records.size(); ++k) {
      EXPECT_EQ(records[k].fields, c.fields[k]) << c.text;
      EXPECT_EQ(records[k].lineNumber, c.lines[k]) << c.text;
    }
  }
}

TEST(SweepCsv, FaultsNameTheirLine) {
  const std::string longLine(maxCsvRecordLength + 1, 'x');
  const std::string longRecord = "a\n\"" + std::string(maxCsvRecordLength / 2, 'x') + "\n" +
                                 std::string(maxCsvRecordLength / 2, 'y') + "\"\n";
  struct Case {
    std::string text;
    int line;
    std::string problem;
  };
  const Case cases[] = {
      {"a\n\"x\"y\n", 2, "text follows the closing quote of a field"},
      {"a\n\"x\n\ny\n", 2, "a quoted field is not closed"},
      {"a\n" + longLine + "\n", 2, "the line is longer than 65536 characters"},
      {longRecord, 2, "the record is longer than 65536 characters"},
      {"a\rb\r1\r2\r", 1, "a carriage return stands inside the line"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader csv(in);
    while (csv.next()) {
    }
    ASSERT_TRUE(csv.fault()) << c.problem;
    EXPECT_EQ(csv.fault()->lineNumber, c.line) << c.problem;
    EXPECT_EQ(csv.fault()->problem.rfind(c.problem, 0), 0u) << csv.fault()->problem;
  }
}

TEST(SweepArguments, Forms) {
  SweepRequest r;
  std::string error;
  EXPECT_TRUE(parseSweepArguments({"--force", "T.IN", "P.csv"}, r, error));
  EXPECT_TRUE(r.force);
  EXPECT_EQ(r.templateName, "T.IN");
  EXPECT_EQ(r.tableName, "P.csv");
  SweepRequest fields;
  EXPECT_TRUE(parseSweepArguments({"--fields"}, fields, error));
  EXPECT_TRUE(fields.listFields);
  // Too few names, too many, and an unknown option. The first list spells out its type because the
  // compiler cannot deduce one from nested braces alone. No list may be empty, since bad[0] labels
  // a failure.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"T.IN"}, {"T.IN", "P.csv", "Q.csv"}, {"-x", "T.IN", "P.csv"}}) {
    SweepRequest b;
    EXPECT_FALSE(parseSweepArguments(bad, b, error)) << bad[0];
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(error.rfind("tavo sweep: ", 0), 0u);
  }
}

}  // namespace
}  // namespace tavo
