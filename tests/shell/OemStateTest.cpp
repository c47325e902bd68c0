// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// tavo oem-state: the state a message gives at a time, as a state line of
// the message, and what it says when it cannot give one.

#include "shell/OemState.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exports/OemExport.hpp"
#include "mission/MissionSetup.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;

class OemStateTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // A quarter day, a state every 10 minutes.
    RunHarness harness(twoBodySettings(0.25, 10.0), initialElements(7000.0, 0.01, 51.6, 30.0, 40.0, 0.0));
    const RunModels models = runModelsOf(harness.settings, harness.gravity.j2);
    OemExport oem("S.oem", {ExchangeFrame::gcrf, {"S", "S", "TAVO", "2024-01-01T00:00:00"}}, models);
    RunOptions options = RunHarness::withoutSummaries();
    options.observers = {&oem};
    ASSERT_EQ(harness.run(options).end, RunEnd::finalTime);
    ASSERT_TRUE(oem.written()) << oem.failure();
  }
  int run(const std::vector<std::string>& arguments) {
    out.str("");
    err.str("");
    return runOemState(arguments, out, err);
  }
  std::ostringstream out, err;
};

TEST_F(OemStateTest, PrintsTheStateLineAtAnEpochAndBetween) {
  std::string line;
  int metaStart = 0;
  std::ifstream in("S.oem");
  for (int n = 1; std::getline(in, line) && line.rfind("1994-01-05T14:30:00.000000", 0) != 0; ++n) {
    if (line == "META_START") metaStart = n;
  }
  ASSERT_EQ(run({"S.oem", "1994-01-05T14:30:00"}), oemStatePrinted) << err.str();
  EXPECT_EQ(out.str(), line + "\n");  // a state's own epoch: that state as written
  EXPECT_EQ(err.str(), "");
  ASSERT_EQ(run({"S.oem", "1994-005T14:35:00.5Z"}), oemStatePrinted) << err.str();
  EXPECT_TRUE(out.str().starts_with("1994-01-05T14:35:00.500000 ")) << out.str();
  // Near an end, where the window cannot be centred: still the state, and a word about it.
  ASSERT_EQ(run({"S.oem", "1994-01-05T12:35:00"}), oemStatePrinted);
  EXPECT_NE(err.str().find("outside the useable span of the segment at line " + std::to_string(metaStart) + " of S.oem"),
            std::string::npos)
      << err.str();
  // A standard output that takes nothing (a full disk) is said, not passed over.
  std::ostringstream full;
  full.setstate(std::ios::badbit);
  EXPECT_EQ(runOemState({"S.oem", "1994-01-05T14:30:00"}, full, err), oemStateLost);
}

TEST_F(OemStateTest, ATimeOutsideTheStatesABadTimeOrFileAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* said;
  } cases[] = {
      {{"S.oem", "1994-01-05T18:31:00"}, oemStateRefused,
       "S.oem: its states (1994-01-05T12:30:00.000 to 1994-01-05T18:30:00.000 UTC) do not hold 1994-01-05T18:31:00"},
      {{"S.oem", "1994-01-05 14:30"}, oemStateUsageError, "expected TIME as YYYY-MM-DDThh:mm:ss"},
      {{"S.oem", "1994-01-05T23:59:60"}, oemStateUsageError, "a time that exists in the file's time system"},
      {{"NONE.oem", "1994-01-05T14:30:00"}, oemStateRefused, "NONE.oem: the file is not there"},
      {{"S.oem"}, oemStateUsageError, "expected FILE.oem and TIME"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments), c.status) << c.said;
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace tavo
