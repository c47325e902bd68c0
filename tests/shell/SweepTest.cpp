// Mission sweeps: one mission per CSV row from a template, read back by the
// mission reader, run as a batch; the refusals that leave nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolderTest.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/MissionReading.hpp"
#include "shell/RunFixture.hpp"
#include "shell/Sweep.hpp"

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

class SweepTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    // The base set-up comes first; the relative names used here and in the tests must then resolve
    // to folder(), where written() looks.
    ScratchFolderTest::SetUp();
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / "LEO40.IN", "LEO40.IN");
  }

  // Runs one sweep over a new P.csv and returns its status. The table is replaced and both streams
  // are emptied each time, so out_ and err_ hold the last sweep only. The template and any
  // missions written earlier stay in place, which the tests of force and of the broken template
  // depend on.
  int sweep(const std::string& csv, bool force = false) {
    writeText("P.csv", csv);
    SweepRequest request{"LEO40.IN", "P.csv", force, false};
    out_.str("");
    err_.str("");
    return runSweep(request, out_, err_);
  }

  // Every file of the folder but the template and the table.
  std::set<std::string> written() const {
    // A set makes the result independent of the order in which the folder is listed.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.insert(e.path().filename().string());
    names.erase("LEO40.IN");
    names.erase("P.csv");
    return names;
  }

  std::ostringstream out_, err_;
};

// An empty cell leaves the template's value, so rows 1 and 3 keep the year 1994. An empty mission
// name becomes the template's name with the row number: the third row gives LEO40_3 although the
// second has a name of its own. POLAR gets the ending .IN.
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
  // The loop below indexes polar by the size of base, so differing lengths must stop the test
  // here.
  ASSERT_EQ(polar.size(), base.size());
  for (std::size_t k = 0; k < base.size(); ++k) {
    // Mission lines count from 1, the vector from 0.
    const int line = static_cast<int>(k) + 1;
    std::string expected = base[k];
    if (line == missionLine::eccentricity) expected = "0.01\r";
    if (line == missionLine::inclination) expected = "98.0\r";
    // epochYear replaces one value of a line that holds three; month and day stay as in the
    // template.
    if (line == missionLine::epochDate) expected = "1, 5, 2001\r";
    if (line == missionLine::durationDays) expected = "0.1\r";
    // Table names that the CSV leaves alone get the mission's name in front, as in POLAR_LEO3.OUT.
    // Without this, missions made from one template would write to the same tables.
    for (int t = 1; t <= 6; ++t)
      if (line == missionLine::outputFileName(t)) expected = "POLAR_LEO" + std::to_string(t) + ".OUT\r";
    EXPECT_EQ(polar[k], expected) << "line " << line;
  }

  // The reader takes each one as the row says.
  const double eccentricities[] = {0.001, 0.01, 0.02};
  const char* names[] = {"LEO40_1.IN", "POLAR.IN", "LEO40_3.IN"};
  for (int r = 0; r < 3; ++r) {
    // New objects for each mission, so no value from the one read before can satisfy the checks.
    RunSettings s;
    GravityField g;
    OrbitalElements e;
    ASSERT_TRUE(readMission(names[r], s, g, e, programMissionReadOptions()).ok()) << names[r];
    EXPECT_EQ(s.initialElements[1], eccentricities[r]);
    EXPECT_EQ(s.epochYear, r == 1 ? 2001 : 1994);
  }

  // One batch of all three: no two tables collide, 18 tables written.
  BatchRequest batch;
  batch.missions = {"LEO40_1.IN", "POLAR.IN", "LEO40_3.IN"};
  batch.jobs = 3;
  std::ostringstream out, err;
  ASSERT_EQ(runBatch(batch, out, err), batchSucceeded) << err.str();
  // Three missions with six tables each give 18 names. The set drops repeats, so two missions
  // writing the same table would bring the count below 18.
  std::set<std::string> tables;
  std::istringstream lines(out.str());
  // The name is whatever follows "wrote ", which is 6 characters long. The count relies on each
  // output line containing that word.
  for (std::string line; std::getline(lines, line);) tables.insert(line.substr(line.find("wrote ") + 6));
  EXPECT_EQ(tables.size(), 18u);
  EXPECT_TRUE(tables.count("POLAR_LEO6.OUT"));
  EXPECT_TRUE(tables.count("LEO40_3_LEO1.OUT"));
}

// Row 2 sets the first table name and leaves the second cell empty. A name from the CSV is taken
// unchanged, without the mission's name in front.
TEST_F(SweepTest, TableNamesFromTheCsvAndForce) {
  ASSERT_EQ(sweep("outputFile1Name,outputFile2Enabled\nA1.OUT,NO\nB1.OUT,\n"), sweepSucceeded) << err_.str();
  RunSettings s;
  GravityField g;
  OrbitalElements e;
  ASSERT_TRUE(readMission("LEO40_2.IN", s, g, e, programMissionReadOptions()).ok());
  EXPECT_EQ(s.outputFiles[0].fileName, "B1.OUT");       // as the table names it
  EXPECT_EQ(s.outputFiles[1].fileName, "LEO40_2_LEO2.OUT");  // the others follow the mission
  EXPECT_TRUE(s.outputFiles[1].enabled);                 // an empty cell keeps the template's YES

  // A second sweep over the same names needs --force.
  EXPECT_EQ(sweep("outputFile1Name\nC1.OUT\nD1.OUT\n"), sweepUsageError);
  EXPECT_NE(err_.str().find("P.csv line 2: the mission LEO40_1.IN exists already"), std::string::npos) << err_.str();
  EXPECT_EQ(sweep("outputFile1Name\nC1.OUT\nD1.OUT\n", true), sweepSucceeded) << err_.str();
  // The CSV had plain LF line ends, yet the new name is followed by CR LF: a replaced line keeps
  // the template's line end.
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
      {"mission\nP.csv\n", sweepUsageError, "P.csv line 2: the mission P.csv would overwrite the table P.csv"},
      // Tables named by the CSV are checked, across rows and against missions.
      {"outputFile3Name\nSAME.OUT\nsame.out\n", sweepUsageError,
       "P.csv line 3: output table same.out of mission LEO40_2.IN is also output table SAME.OUT of the mission of line 2"},
      {"outputFile1Name\nLEO40_2.IN\nB.OUT\n", sweepUsageError,
       "P.csv line 2: output table LEO40_2.IN of mission LEO40_1.IN is also the mission of line 3"},
      {"gravityFileName,outputFile1Name\nG.GRV,G.GRV\n", sweepUsageError,
       "P.csv line 2: output table G.GRV of mission LEO40_1.IN is also the gravity file"},
  };
  // The last case names this as its gravity file. Written once before the loop, it is the one
  // extra file expected in each case. The folder is not emptied between cases, so a file left by
  // one case would also fail those after it.
  writeText("G.GRV", "2, 0, -1.0826e-3, 0\r\n");
  for (const Case& c : cases) {
    EXPECT_EQ(sweep(c.csv), c.status) << c.csv;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.csv << "\n" << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(written(), std::set<std::string>{"G.GRV"}) << c.csv;
  }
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
      {"a\n\"x\ny\"\nz\n", {{"a"}, {"x\ny"}, {"z"}}, {1, 2, 4}},
      {"a,,b\n", {{"a", "", "b"}}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<CsvRecord> records;
    int line = 0;
    std::string error;
    ASSERT_TRUE(parseCsv(c.text, records, line, error)) << c.text << ": " << error;
    // The sizes must agree before the loop indexes the expected fields and lines.
    ASSERT_EQ(records.size(), c.fields.size()) << c.text;
    for (std::size_t k = 0; k < records.size(); ++k) {
      EXPECT_EQ(records[k].fields, c.fields[k]) << c.text;
      EXPECT_EQ(records[k].lineNumber, c.lines[k]) << c.text;
    }
  }
  std::vector<CsvRecord> records;
  int line = 0;
  std::string error;
  // After a closing quote only a comma or the end of the record may follow; on failure, line holds
  // the place of the error.
  EXPECT_FALSE(parseCsv("a\n\"x\"y\n", records, line, error));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(error, "text follows the closing quote of a field");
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
