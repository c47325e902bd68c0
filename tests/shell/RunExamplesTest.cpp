// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The bundled missions of examples/ run through batch mode as their notes
// say: every table, its row count, and how each run ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/Batch.hpp"
#include "shell/RunFixture.hpp"

namespace tavo {
namespace {

using namespace tavo::testing;
namespace fs = std::filesystem;

class RunExamplesTest : public ScratchFolderTest {};

TEST_F(RunExamplesTest, BundledMissionsRunAsTheirNotesSay) {
  struct Case {
    const char* mission;
    std::vector<const char*> tables;
    std::size_t minRows, maxRows;  // data rows of each table
    bool reachesGround;
  };
  const Case cases[] = {
      {"LEO40.IN", {"LEO1.OUT", "LEO2.OUT", "LEO3.OUT", "LEO4.OUT", "LEO5.OUT", "LEO6.OUT"}, 145, 145, false},
      // About 14.3 revolutions a day: 14 ascending nodes.
      {"SSONODE.IN", {"SSO1.OUT", "SSO2.OUT"}, 14, 15, false},
      {"GEOWEEK.IN", {"GEO1.OUT", "GEO2.OUT", "GEO3.OUT"}, 169, 169, false},
      {"MOLNIYA.IN", {"MOL1.OUT", "MOL2.OUT"}, 97, 97, false},
      // It falls after about a day; the run is three days long at 1-minute steps.
      {"DECAY.IN", {"DECAY1.OUT", "DECAY2.OUT"}, 600, 3000, true},
  };
  for (const auto& c : cases) {
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "examples" / c.mission, c.mission);
    BatchRequest request;
    request.missions = {c.mission};
    std::ostringstream out, err;
    ASSERT_EQ(runBatch(request, out, err), batchSucceeded) << c.mission << ": " << err.str();
    EXPECT_EQ(out.str().find("reached the ground") != std::string::npos, c.reachesGround) << c.mission;
    for (const char* table : c.tables) {
      const auto lines = fileLines(table);
      ASSERT_GE(lines.size(), 3u + c.minRows) << table;
      EXPECT_LE(lines.size(), 3u + c.maxRows) << table;
      EXPECT_NE(out.str().find(std::string(c.mission) + ": wrote " + table), std::string::npos);
    }
  }
  // The decay has plots: a run that ends at the ground still draws its end-of-run plot.
  for (const char* plot : {"DECAY.PNG", "DECAY.PIC", "DECAY.PAR"}) EXPECT_TRUE(fs::exists(plot)) << plot;
  EXPECT_FALSE(fs::exists("LEO40.PNG"));
}

}  // namespace
}  // namespace tavo
