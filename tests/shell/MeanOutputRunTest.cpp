// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Mean elements of a near-circular orbit, through a whole run: the bundled
// space-station-like mission (e = 0.0005, below the short-period amplitude of
// e under J2) writes mean elements that change smoothly from row to row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

class MeanOutputRunTest : public ScratchFolderTest {};

// Field k (0-based, comma separated) of every data row of an output table.
std::vector<double> column(const std::string& table, std::size_t k) {
  std::vector<double> values;
  const auto lines = fileLines(table);
  for (std::size_t row = 3; row < lines.size(); ++row) {
    std::vector<std::string> fields;
    std::stringstream text(lines[row]);
    for (std::string f; std::getline(text, f, ',');) fields.push_back(f);
    values.push_back(std::stod(fields.at(k)));
  }
  return values;
}

TEST_F(MeanOutputRunTest, NearCircularMeanElementsAreSmoothOverADay) {
  const fs::path examples = fs::path(TAVO_SOURCE_DIR) / "examples";
  for (const char* name : {"ISSMEAN.IN", "EGM96.GRV", "ATMOS76.DAT"}) {
    fs::copy_file(examples / name, folder() / name);
  }
  BatchRequest request;
  request.missions = {"ISSMEAN.IN"};
  request.jobs = 1;
  std::ostringstream out, err;
  ASSERT_EQ(runBatch(request, out, err), 0) << err.str();

  const std::vector<double> a = column("ISSMEAN1.OUT", 3);
  const std::vector<double> e = column("ISSMEAN1.OUT", 4);
  const std::vector<double> u = column("ISSMEAN1.OUT", 9);
  ASSERT_EQ(a.size(), 145u);  // one day at 10 minutes, epoch row included

  // Row to row, 10 minutes apart. The osculating semimajor axis of this orbit
  // swings by about 20 km and its eccentricity by about 1e-3 within half a
  // revolution; a mean set keeps only drag decay (tens of metres a day) and the
  // short-period terms of the harmonics above J2 (a few hundred metres, 1e-5 in
  // e). A conversion that does not converge jumps by kilometres.
  std::vector<double> du;
  for (std::size_t k = 1; k < a.size(); ++k) {
    EXPECT_LT(std::fabs(a[k] - a[k - 1]), 0.5) << "row " << k;
    EXPECT_LT(std::fabs(e[k] - e[k - 1]), 1e-4) << "row " << k;
    du.push_back(std::fmod(u[k] - u[k - 1] + 360.0, 360.0));
  }
  // The mean argument of latitude advances by the mean motion plus J2's
  // secular rates of perigee and mean anomaly, the same every 10 minutes
  // (38.9 degrees here); what is left over is below 0.1 degree (about 12 km
  // along the track would be the non-converging conversion's error).
  std::vector<double> sorted = du;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const double typical = sorted[sorted.size() / 2];
  EXPECT_NEAR(typical, 38.93, 0.05);
  for (std::size_t k = 0; k < du.size(); ++k) EXPECT_NEAR(du[k], typical, 0.1) << "row " << k + 1;
}

}  // namespace
}  // namespace tavo
