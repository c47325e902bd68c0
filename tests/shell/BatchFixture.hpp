// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Batch runs of the short fixed-step mission of the kept tables, in a
// scratch folder, with what they print kept for the test.

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "input/MissionTemplate.hpp"
#include "shell/Batch.hpp"
#include "shell/RunFixture.hpp"

namespace tavo::testing {

inline const std::filesystem::path goldenRunsFolder = std::filesystem::path(TAVO_TEST_DATA_DIR) / "golden" / "runs";

// Output file k (1..6) of the kept mission renamed prefix + k + ".OUT".
inline std::vector<std::pair<int, std::string>> outputs(const std::string& prefix) {
  std::vector<std::pair<int, std::string>> lines;
  for (int k = 1; k <= 6; ++k) lines.emplace_back(missionLine::outputFileName(k), prefix + std::to_string(k) + ".OUT");
  return lines;
}

class BatchFixture : public ScratchFolderTest {
 protected:
  // The kept fixed-step mission with value lines replaced, written as name.
  void writeMission(const std::string& name, const std::vector<std::pair<int, std::string>>& lines) {
    writeMissionWith(goldenRunsFolder / "GOLDFIX.IN", name, lines);
  }
  int runRequest(const BatchRequest& request) {
    out_.str("");
    err_.str("");
    return runBatch(request, out_, err_);
  }
  std::ostringstream out_, err_;
};

}  // namespace tavo::testing
