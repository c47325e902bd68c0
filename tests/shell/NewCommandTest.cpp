// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// tavo new: the missions it writes read back through the mission reader with
// the values asked for; the sun-synchronous inclination; the options it
// refuses, and the files it never writes over or through.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "events/EventCatalogue.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "orbit/SunSynchronous.hpp"
#include "quantities/PlotQuantities.hpp"
#include "shell/CheckCommand.hpp"
#include "shell/MissionReading.hpp"
#include "shell/NewCommand.hpp"
#include "shell/RunFixture.hpp"
#include "FileSizeLimit.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

class NewCommandTest : public ScratchFolderTest {
 protected:
  int make(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    NewMissionRequest request;
    std::string error;
    if (!parseNewArguments(arguments, request, error)) {
      err_ << error << '\n';
      return 2;
    }
    return runNew(request, out_, err_);
  }

  // The mission as a run reads it: the reader, the gravity file, the orbit.
  RunSettings readBack(const std::string& name) {
    RunSettings s;
    GravityField g;
    const MissionReadResult read = readMission(name, s, g, osculating_, programMissionReadOptions());
    EXPECT_TRUE(read.ok()) << name << ": " << (read.error ? read.error->message() : "");
    return s;
  }

  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.insert(e.path().filename().string());
    return names;
  }

  std::ostringstream out_, err_;
  OrbitalElements osculating_;
};

std::vector<bool> tablesOn(const RunSettings& s) {
  std::vector<bool> on;
  for (const OutputFile& f : s.outputFiles) on.push_back(f.enabled);
  return on;
}

TEST_F(NewCommandTest, MissionsReadBackWithTheValuesAskedFor) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(const RunSettings&, const OrbitalElements&)> expect;
  };
  const Case cases[] = {
      {{"FIRST"},
       [](const RunSettings& s, const OrbitalElements& o) {
         EXPECT_EQ(s.epochYear, 2024);
         EXPECT_EQ(s.durationDays, 1.0);
         EXPECT_FALSE(s.eventMode);
         EXPECT_EQ(s.printStepMinutes, 10.0);
         EXPECT_EQ(s.initialElementsKind, ElementsKind::mean);
         EXPECT_DOUBLE_EQ(s.initialElements[0], 6378.1363 + 400.0);
         EXPECT_EQ(s.initialElements[2], 51.6);
         EXPECT_EQ(s.gravityMaxDegree, 8);
         EXPECT_TRUE(s.dragEnabled && s.sunGravityEnabled && s.moonGravityEnabled);
         EXPECT_FALSE(s.srpEnabled || s.plotsEnabled);
         EXPECT_EQ(tablesOn(s), (std::vector<bool>{true, true, false, false, false, false}));
         EXPECT_EQ(s.outputFiles[0].fileName, "FIRST1.OUT");
         EXPECT_EQ(s.outputFiles[5].fileName, "FIRST6.OUT");
         // Mean 400 km turned osculating by J2: within the few km of its short-period terms.
         EXPECT_NEAR(o.semimajorAxis(), 6778.1363, 10.0);
       }},
      {{"ECL.IN", "--altitude=600", "--inclination=97.8", "--event=11", "--days=2", "--epoch=2025-03-20T06:30:15",
        "--forces=srp", "--degree=0", "--osculating"},
       [](const RunSettings& s, const OrbitalElements& o) {
         EXPECT_EQ(s.epochMonth, 3);
         EXPECT_EQ(s.epochDay, 20);
         EXPECT_EQ(s.epochYear, 2025);
         EXPECT_EQ(s.epochHours, 6.0);
         EXPECT_EQ(s.epochMinutes, 30.0);
         EXPECT_EQ(s.epochSecondsOfMinute, 15.0);
         EXPECT_EQ(s.durationDays, 2.0);
         EXPECT_TRUE(s.eventMode);
         EXPECT_EQ(s.eventCode, EventCode::earthShadow);
         EXPECT_EQ(s.printStepMinutes, 1.0);  // every event
         EXPECT_EQ(s.initialElementsKind, ElementsKind::osculating);
         EXPECT_DOUBLE_EQ(o.semimajorAxis(), 6378.1363 + 600.0);
         EXPECT_NEAR(o.inclination(), 97.8 * 3.14159265358979323846 / 180.0, 1e-12);  // radians
         EXPECT_EQ(s.gravityMaxDegree, 0);
         EXPECT_TRUE(s.srpEnabled);
         EXPECT_FALSE(s.dragEnabled || s.sunGravityEnabled || s.moonGravityEnabled);
         // The shadow table carries the entrance and exit texts, so it comes on with the event.
         EXPECT_EQ(tablesOn(s), (std::vector<bool>{true, true, false, true, false, false}));
       }},
      {{"PASS", "--elements=7000,0.01,98,90,120,0", "--event=13", "--threshold=10", "--every=2",
        "--search-step=30", "--site=52.5,4.25,12", "--tables=5", "--plot=23", "--forces=none"},
       [](const RunSettings& s, const OrbitalElements&) {
         EXPECT_EQ(s.eventCode, eventCodeOf(13));
         EXPECT_EQ(s.eventThreshold, 10.0);
         EXPECT_EQ(s.printStepMinutes, 2.0);
         EXPECT_EQ(s.searchStep, 30.0);
         EXPECT_EQ(s.siteLatitude, 52.5);
         EXPECT_EQ(s.siteLongitude, 4.25);
         EXPECT_EQ(s.siteAltitude, 12.0);
         EXPECT_EQ(s.initialElements, (std::array<double, 6>{7000, 0.01, 98, 90, 120, 0}));
         EXPECT_EQ(tablesOn(s), (std::vector<bool>{false, false, false, false, true, false}));
         EXPECT_TRUE(s.plotsEnabled);
         EXPECT_EQ(plotQuantityNumber(s.plotQuantity), 23);
         EXPECT_FALSE(s.dragEnabled || s.srpEnabled || s.sunGravityEnabled || s.moonGravityEnabled);
       }},
      {{"STEP.IN", "--step=2.5", "--tables=none", "--plot=8", "--days=0.5"},
       [](const RunSettings& s, const OrbitalElements&) {
         EXPECT_EQ(s.printStepMinutes, 2.5);
         EXPECT_EQ(s.durationDays, 0.5);
         EXPECT_FALSE(s.anyOutputFile());
         EXPECT_EQ(plotQuantityNumber(s.plotQuantity), 8);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(make(c.arguments), 0) << c.arguments[0] << ": " << err_.str();
    std::string name = c.arguments[0];
    if (name.size() < 3 || name.substr(name.size() - 3) != ".IN") name += ".IN";
    EXPECT_EQ(out_.str(), "wrote " + name + "\n");
    const RunSettings s = readBack(name);
    c.expect(s, osculating_);
    // What tavo new writes, tavo check takes without a refusal.
    BatchRequest request;
    request.missions = {name};
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(request, nullptr, out, err), batchSucceeded) << name << ": " << err.str();
    // Every line is CR LF, with the legends beside the values.
    const std::string text = readWholeFile(name);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r')) << name;
    EXPECT_NE(text.find("Event codes (line 41)"), std::string::npos) << name;
  }
}

TEST_F(NewCommandTest, SunSynchronousInclinationAgreesWithTheJ2NodeRate) {
  ASSERT_EQ(make({"SSO", "--altitude=700", "--sun-synchronous"}), 0) << err_.str();
  const RunSettings s = readBack("SSO.IN");
  // Of the mean elements, with the J2 of EGM96.GRV: about 98.19 degrees at 700 km
  // (written to four decimals, 1e-4 degrees).
  EXPECT_EQ(s.initialElementsKind, ElementsKind::mean);
  const double i = s.initialElements[2] * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(s.initialElements[2], 98.188, 0.005);
  const double rate = nodeRateJ2(s.initialElements[0], 0.0, i, s.mu, s.earthRadius, 1.082627e-3);
  EXPECT_NEAR(rate / meanSunRate, 1.0, 1e-5);  // 1e-4 degrees of inclination move the rate by about 3e-6 of it
}

TEST_F(NewCommandTest, RefusedOptionsWriteNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;  // a part of the one line on stderr
  };
  const Case cases[] = {
      {{}, 2, "expected one mission name"},
      {{"A.IN", "B.IN"}, 2, "expected one mission name"},
      {{"A", "--altitude"}, 2, "--altitude needs a value"},
      {{"A", "--altitude=high"}, 2, "--altitude=high is not a number of kilometres"},
      {{"A", "--colour=red"}, 2, "unknown option --colour"},
      {{"A", "--event=16"}, 2, "--event=16 is not a whole number from 1 to 15"},
      {{"A", "--elements=7000,0,98"}, 2, "is not six numbers"},
      {{"A", "--forces=drag,wind"}, 2, "\"wind\", which is none of drag, srp, sun, moon"},
      {{"A", "--tables=1,7"}, 2, "\"7\", which is no table 1..6"},
      {{"A", "--degree=41"}, 2, "is not a whole number from 0 to 40"},
      {{"A", "--epoch=2023-02-29"}, 2, "--epoch=2023-02-29 is not a date"},
      {{"A", "--sun-synchronous", "--inclination=98"}, 2, "--sun-synchronous sets the inclination"},
      // Its plane would not turn: the run's field of degree 0 or 1 has no J2.
      {{"A", "--sun-synchronous", "--degree=1"}, 2, "--sun-synchronous needs the J2 of the field in the run"},
      {{"A", "--elements=7000,0,98,0,0,0", "--altitude=500"}, 2, "--elements gives the whole orbit"},
      {{"A", "--event=11", "--step=5"}, 2, "--step is the print step of fixed steps"},
      {{"A", "--threshold=5"}, 2, "give --event too"},
      {{"A", "--altitude=7000", "--sun-synchronous"}, 1, "no inclination makes an orbit at 7000 km sun-synchronous"},
      {{"A", "--elements=7000,1.5,98,0,0,0"}, 1, "the mission would be refused: A.IN line 77"},
      {{"A", "--days=1e400"}, 2, "--days=1e400 is not a number"},
      {{"MY MISSION"}, 2, "the mission name \"MY MISSION\" must be a file name without a folder"},
      {{"../A"}, 2, "the mission name \"../A\""},
      {{std::string("A\nB")}, 2, "without control characters"},
      // A name the mission takes but its tables (NAME1.OUT) no longer fit.
      {{std::string(251, 'Y') + ".IN"}, 1, "the mission's run would fail: Output file 1"},
  };
  for (const Case& c : cases) {
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.back();
    EXPECT_EQ(make(c.arguments), c.status) << shown;
    const std::string said = err_.str();
    EXPECT_NE(said.find(c.message), std::string::npos) << shown << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << shown << ": " << said;
    EXPECT_EQ(out_.str(), "") << shown;
    EXPECT_TRUE(entries().empty()) << shown;
  }
}

TEST_F(NewCommandTest, NeverOverAFileWithoutForceNorThroughALink) {
  ASSERT_EQ(make({"M.IN", "--days=2"}), 0) << err_.str();
  const std::string first = readWholeFile("M.IN");
  // There already, in any letter case: refused, the file as it was.
  for (const char* name : {"M.IN", "m.in"}) {
    EXPECT_EQ(make({name, "--days=3"}), 2) << name;
    EXPECT_NE(err_.str().find("M.IN exists already; tavo new --force replaces it; nothing was written"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(readWholeFile("M.IN"), first);
  }
  // --force replaces a mission, whole.
  ASSERT_EQ(make({"--force", "M.IN", "--days=3"}), 0) << err_.str();
  EXPECT_EQ(readBack("M.IN").durationDays, 3.0);
  // ... but nothing that is not a mission.
  { std::ofstream("NOTES.IN", std::ios::binary) << "my notes\r\n"; }
  EXPECT_EQ(make({"NOTES.IN", "--force"}), 2);
  EXPECT_NE(err_.str().find("is not a mission that the reader takes"), std::string::npos) << err_.str();
  EXPECT_EQ(readWholeFile("NOTES.IN"), "my notes\r\n");
  // A link, even to a mission and with --force, is never written through.
  ASSERT_EQ(::symlink("M.IN", "LINK.IN"), 0);
  ASSERT_EQ(::symlink("NOWHERE.IN", "DANGLE.IN"), 0);
  const std::string replaced = readWholeFile("M.IN");
  for (const char* name : {"LINK.IN", "DANGLE.IN"}) {
    EXPECT_EQ(make({name, "--force"}), 2) << name;
    EXPECT_NE(err_.str().find("is a symbolic link"), std::string::npos) << err_.str();
  }
  EXPECT_EQ(readWholeFile("M.IN"), replaced);
  EXPECT_FALSE(fs::exists("NOWHERE.IN"));
  EXPECT_EQ(entries(), (std::set<std::string>{"DANGLE.IN", "LINK.IN", "M.IN", "NOTES.IN"}));
}

// A mission that does not fit under the file size limit (a full disk says
// the same): the system's own reason, no file and no temporary left.
TEST_F(NewCommandTest, AMissionThatCannotBeWrittenWholeSaysWhyAndLeavesNothing) {
  FileSizeLimit limit(1024);
  ASSERT_TRUE(limit.ok());
  EXPECT_EQ(make({"BIG.IN"}), 1);
  EXPECT_NE(err_.str().find("tavo new: BIG.IN cannot be written: File too large; nothing was written"),
            std::string::npos) << err_.str();
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace tavo
