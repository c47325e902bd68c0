// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Batch runs under the modern models: tables with true UTC labels across a
// leap second, the exports that say which models ran, and the model options
// refused before anything runs.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frames/FrameRotations.hpp"
#include "reports/Picture.hpp"
#include "shell/BatchFixture.hpp"
#include "shell/ModelSetting.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

const std::string sampleEop = (fs::path(TAVO_TEST_DATA_DIR) / "eop" / "finals2000A.sample").string();

class ModernModelsRun : public BatchFixture {
 protected:
  // The kept mission from 2016-12-31 23:50:00 for 0.02 days, printed every
  // 5 minutes, its tables named prefix1.OUT ..
  void writeLeapMission(const std::string& name, const std::string& prefix) {
    auto lines = outputs(prefix);
    lines.emplace_back(missionLine::epochDate, "12, 31, 2016");
    lines.emplace_back(missionLine::epochTimeOfDay, "23, 50, 0");
    lines.emplace_back(missionLine::durationDays, "0.02");
    lines.emplace_back(missionLine::printStepMinutes, "5.0");
    writeMission(name, lines);
  }
  ModelChoice choose(const std::string& set, const std::optional<std::string>& eop = std::nullopt) {
    std::string error;
    const auto choice = chooseModels(set, eop, nullptr, nullptr, error);
    EXPECT_TRUE(choice.has_value()) << error;
    return choice.value_or(ModelChoice{});
  }
  // The date and time of day of each data row of a table.
  static std::vector<std::string> rowLabels(const std::string& table) {
    std::vector<std::string> labels;
    const auto lines = fileLines(table);
    for (std::size_t k = 3; k < lines.size(); ++k) labels.push_back(lines[k].substr(0, 20));
    return labels;
  }
};

TEST_F(ModernModelsRun, RowsAcrossALeapSecondCarryTrueUtcLabels) {
  writeLeapMission("LEAP.IN", "M");
  writeLeapMission("CLASSIC.IN", "C");
  BatchRequest request;
  request.missions = {"LEAP.IN"};
  request.models = choose("modern", sampleEop);
  request.exports.oem = true;
  request.exports.record = true;
  ASSERT_EQ(runRequest(request), batchSucceeded) << err_.str();
  // Every print time is 5 SI minutes on: the one that would be midnight is
  // the leap second, and each later label keeps its second.
  const std::vector<std::string> expected = {
      "12/31/2016, 23:50:00", "12/31/2016, 23:55:00", "12/31/2016, 23:59:60", " 1/ 1/2017, 00:04:59",
      " 1/ 1/2017, 00:09:59", " 1/ 1/2017, 00:14:59", " 1/ 1/2017, 00:18:47"};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(rowLabels("M" + std::to_string(k) + ".OUT"), expected) << k;
  }
  // The days column counts SI seconds from the epoch: 600 s at the leap second.
  EXPECT_EQ(fileLines("M1.OUT")[5].substr(20, 15), ",     0.0069444");
  const std::string oem = readWholeFile("LEAP.oem");
  EXPECT_NE(oem.find("REF_FRAME = GCRF\n"), std::string::npos);
  EXPECT_NE(oem.find("COMMENT The run had the modern models: TT, the GCRF, the IAU 2006/2000A Earth\nCOMMENT "
                     "orientation, the Sun and Moon of ERFA; the states are the run's own.\n"),
            std::string::npos);
  EXPECT_NE(oem.find("\n2016-12-31T23:59:60.000000 "), std::string::npos);
  EXPECT_NE(oem.find("STOP_TIME = 2017-01-01T00:18:47.000000\n"), std::string::npos);
  const std::string record = readWholeFile("LEAP.run.json");
  EXPECT_NE(record.find("\"models\": \"modern\""), std::string::npos);
  EXPECT_NE(record.find("\"role\": \"earth orientation\""), std::string::npos);
  EXPECT_NE(record.find("\"end_utc\": \"2017-01-01T00:18:47.000Z\""), std::string::npos);

  // The classic tables count days of 86 400 s: no leap second, the same
  // instants labelled a second later; their ephemeris is turned into GCRF.
  request.missions = {"CLASSIC.IN"};
  request.models = ModelChoice{};
  ASSERT_EQ(runRequest(request), batchSucceeded) << err_.str();
  EXPECT_EQ(rowLabels("C1.OUT")[2], " 1/ 1/2017, 00:00:00");
  const std::string classicOem = readWholeFile("CLASSIC.oem");
  EXPECT_NE(classicOem.find("the states are rotated from it into\nCOMMENT GCRF"), std::string::npos) << classicOem;
  EXPECT_EQ(classicOem.find("modern models"), std::string::npos);
  EXPECT_NE(readWholeFile("CLASSIC.run.json").find("\"models\": \"classic\""), std::string::npos);
}

TEST_F(ModernModelsRun, TheEphemerisOfAModernRunIsInItsOwnFrame) {
  // The GCRF message holds the run's states as they are; TOD turns them by
  // IAU 2006/2000A at 0 h UTC of the epoch date, and either, read back as
  // the initial state, starts the run where it started.
  auto lines = outputs("G");
  lines.emplace_back(missionLine::epochDate, "12, 30, 2016");
  writeMission("OWN.IN", lines);
  BatchRequest request;
  request.missions = {"OWN.IN"};
  request.models = choose("modern");
  request.exports.oem = true;
  ASSERT_EQ(runRequest(request), batchSucceeded) << err_.str();
  fs::rename("OWN.oem", "GCRF.oem");
  const std::vector<std::string> table = fileLines("G3.OUT");
  request.exports.oemFrame = ExchangeFrame::trueOfDate;
  ASSERT_EQ(runRequest(request), batchSucceeded) << err_.str();
  fs::rename("OWN.oem", "TOD.oem");
  const auto firstState = [](const std::string& file) {
    const std::string text = readWholeFile(file);
    std::istringstream in(text.substr(text.find("META_STOP\n\n") + 11));
    std::string epoch;
    StateVector x;
    in >> epoch;
    for (double& v : x) in >> v;
    return x;
  };
  const StateVector gcrf = firstState("GCRF.oem"), tod = firstState("TOD.oem");
  const auto clock = runUtcClock(julianDate(12, 30, 2016, 0.0));
  ASSERT_TRUE(clock);
  const StateVector turned = toTrueOfDate(ExchangeFrame::gcrf, clock->ttAt(0.0)).apply(gcrf);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(tod[i], turned[i], 1e-12 * std::fabs(gcrf[i]) + 1e-15) << i;
  // The epoch row of table 3 is the GCRF state, as printed.
  EXPECT_NE(table[3].find(formatWithPicture("##.######^^^^", {gcrf[0]})), std::string::npos) << table[3];
  for (const char* file : {"GCRF.oem", "TOD.oem"}) {
    BatchRequest again = request;
    again.exports = {};
    again.initialState = file;
    ASSERT_EQ(runRequest(again), batchSucceeded) << err_.str();
    EXPECT_EQ(fileLines("G3.OUT")[3], table[3]) << file;
  }
}

TEST_F(ModernModelsRun, ARunBeyondTheEarthOrientationFileIsRefusedBeforeItStarts) {
  auto lines = outputs("L");
  lines.emplace_back(missionLine::epochDate, "3, 30, 2017");
  lines.emplace_back(missionLine::durationDays, "2.0");
  writeMission("LATE.IN", lines);
  BatchRequest request;
  request.missions = {"LATE.IN"};
  request.models = choose("modern", sampleEop);
  EXPECT_EQ(runRequest(request), batchRunFailed);
  EXPECT_NE(err_.str().find("LATE.IN: The Earth orientation file " + sampleEop +
                            " covers 2016-10-01 to 2017-03-31 (UTC), and this run, from 2017-03-30T12:30:00 to "
                            "2017-04-01T12:30:00, leaves it."),
            std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists("L1.OUT"));
  // Without the file the modern models take UT1 = UTC and run.
  request.models = choose("modern");
  EXPECT_EQ(runRequest(request), batchSucceeded) << err_.str();
  // An epoch before 1960 has no UTC.
  lines.emplace_back(missionLine::epochDate, "1, 5, 1959");
  writeMission("EARLY.IN", lines);
  request.missions = {"EARLY.IN"};
  EXPECT_EQ(runRequest(request), batchRunFailed);
  EXPECT_NE(err_.str().find("EARLY.IN: The modern models count time in UTC, which begins in 1960"), std::string::npos);
}

TEST_F(ModernModelsRun, NoTableIsWrittenIntoTheEarthOrientationFile) {
  fs::copy_file(sampleEop, "EOP.OUT");
  const std::string before = readWholeFile("EOP.OUT");
  auto lines = outputs("E");
  lines.emplace_back(missionLine::epochDate, "12, 30, 2016");
  lines.emplace_back(missionLine::outputFileName(3), "EOP.OUT");
  writeMission("INTO.IN", lines);
  BatchRequest request;
  request.missions = {"INTO.IN"};
  request.models = choose("modern", std::string("EOP.OUT"));
  EXPECT_EQ(runRequest(request), batchUsageError);
  EXPECT_NE(err_.str().find("Output file 3 \"EOP.OUT\" is the Earth orientation file EOP.OUT"), std::string::npos)
      << err_.str();
  EXPECT_EQ(readWholeFile("EOP.OUT"), before);
  EXPECT_FALSE(fs::exists("E1.OUT"));
}

TEST_F(ModernModelsRun, ModelSettingsAreCheckedAsTheyAreGiven) {
  struct Case {
    std::optional<std::string> models, eop;
    const char *modelsEnvironment, *eopEnvironment;
    std::string error;  // empty: accepted
  } cases[] = {
      {std::nullopt, std::nullopt, nullptr, nullptr, ""},
      {"classic", std::nullopt, nullptr, nullptr, ""},
      {"modern", sampleEop, nullptr, nullptr, ""},
      {std::nullopt, std::nullopt, "modern", "", ""},
      {"Modern", std::nullopt, nullptr, nullptr, "tavo: --models=Modern is no model set (classic, modern)"},
      {std::nullopt, std::nullopt, "x", nullptr, "tavo: TAVO_MODELS=x is no model set (classic, modern)"},
      {"classic", sampleEop, nullptr, nullptr,
       "tavo: --eop=" + sampleEop + " gives Earth orientation data, which only the modern models read (--models=modern)"},
      {std::nullopt, std::nullopt, nullptr, "E.TXT",
       "tavo: TAVO_EOP=E.TXT gives Earth orientation data, which only the modern models read (--models=modern)"},
      {"modern", std::string("NONE.TXT"), nullptr, nullptr, "tavo: NONE.TXT: the Earth orientation file cannot be found"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto choice = chooseModels(c.models, c.eop, c.modelsEnvironment, c.eopEnvironment, error);
    EXPECT_EQ(choice.has_value(), c.error.empty()) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // The option wins over the environment.
  std::string error;
  EXPECT_EQ(chooseModels("classic", std::nullopt, "modern", nullptr, error)->set, ModelSet::classic);
  EXPECT_EQ(chooseModels(std::nullopt, std::nullopt, "modern", nullptr, error)->set, ModelSet::modern);
  // The command line refuses a bad setting with the usage status.
  const fs::path tavo = fs::path(TAVO_BINARY_DIR) / "tavo";
  writeLeapMission("ONE.IN", "O");
  const auto status = [&](const std::string& args) {
    const int raw = std::system((tavo.string() + " " + args + " >out.txt 2>err.txt").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(status("run --models=new ONE.IN"), batchUsageError);
  EXPECT_EQ(readWholeFile("err.txt"), "tavo: --models=new is no model set (classic, modern)\n");
  EXPECT_FALSE(fs::exists("O1.OUT"));
  EXPECT_EQ(status("run --models=modern --eop=" + sampleEop + " ONE.IN"), batchSucceeded);
  EXPECT_TRUE(fs::exists("O1.OUT"));
  // The interactive program reads the environment, and ends before it takes
  // the terminal when the setting is bad.
  const int raw = std::system(("TAVO_MODELS=x " + tavo.string() + " >out.txt 2>err.txt </dev/null").c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
  EXPECT_EQ(readWholeFile("err.txt"), "tavo: TAVO_MODELS=x is no model set (classic, modern)\n");
}

}  // namespace
}  // namespace tavo
