// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The legends of the bundled missions, entry by entry, against the event and
// plot quantity catalogues: every code and quantity listed once, under its
// own number, with its own name (16 is the position magnitude, 8 the
// geodetic altitude), in every bundled mission.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "events/EventCatalogue.hpp"
#include "input/MissionGuide.hpp"
#include "quantities/PlotQuantities.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The entries "NN text" of the lines after the heading, up to the first
// blank or comment line; a line holds one or two (two columns set apart by blanks).
std::map<int, std::string> legendEntries(const std::vector<std::string>& lines, const std::string& heading,
                                         bool twoColumns, std::string& problem) {
  std::map<int, std::string> entries;
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != heading) ++at;
  if (at == lines.size()) {
    problem = "no line \"" + heading + "\"";
    return entries;
  }
  const std::regex one(R"(^ ?(\d{1,2}) (\S.*?)\s*$)");
  const std::regex two(R"(^ ?(\d{1,2}) (\S.*?)\s{2,}(\d{1,2}) (\S.*?)\s*$)");
  for (++at; at < lines.size() && !lines[at].empty() && lines[at][0] != '*'; ++at) {
    std::smatch m;
    const bool paired = twoColumns && std::regex_match(lines[at], m, two);
    if (!paired && !std::regex_match(lines[at], m, one)) {
      problem = "line " + std::to_string(at + 1) + " \"" + lines[at] + "\" is no legend entry";
      return entries;
    }
    for (std::size_t g = 1; g + 1 < m.size(); g += 2) {
      if (!entries.emplace(std::stoi(m[g]), m[g + 1]).second) problem = "entry " + m[g].str() + " twice";
    }
  }
  return entries;
}

TEST(ExampleLegends, EveryEntryIsTheCataloguesOwn) {
  int missions = 0;
  for (const auto& file : fs::directory_iterator(fs::path(TAVO_SOURCE_DIR) / "examples")) {
    if (file.path().extension() != ".IN") continue;
    ++missions;
    const std::string name = file.path().filename().string();
    const std::vector<std::string> lines = linesOf(file.path());
    std::string problem;

    const auto events = legendEntries(lines, eventLegend().front(), false, problem);
    EXPECT_EQ(problem, "") << name;
    EXPECT_EQ(events.size(), 15u) << name;
    for (const auto& [code, text] : events) {
      ASSERT_TRUE(code >= 1 && code <= 15) << name << ": event code " << code;
      const EventKind& kind = eventKind(eventCodeOf(static_cast<std::int16_t>(code)));
      const std::string threshold = *kind.threshold ? kind.threshold : "(no threshold)";
      // The name, blanks, then what the threshold is compared with.
      const std::string kindName(kind.name);
      const std::size_t rest = text.find_first_not_of(' ', kindName.size());
      EXPECT_TRUE(text.rfind(kindName + " ", 0) == 0 && rest != std::string::npos && text.substr(rest) == threshold)
          << name << ": event code " << code << " reads \"" << text << "\", the catalogue: " << kind.name << " / "
          << threshold;
    }

    problem.clear();
    const auto plots = legendEntries(lines, plotLegend().front(), true, problem);
    EXPECT_EQ(problem, "") << name;
    EXPECT_EQ(plots.size(), static_cast<std::size_t>(plotQuantityCount)) << name;
    for (const auto& [q, text] : plots) {
      ASSERT_TRUE(q >= 1 && q <= plotQuantityCount) << name << ": plot quantity " << q;
      const PlotQuantityKind& kind = plotQuantityKind(plotQuantityOf(static_cast<std::int16_t>(q)));
      const std::string expected = std::string(kind.name) + (kind.unit.empty() ? "" : ", " + std::string(kind.unit));
      EXPECT_EQ(text, expected) << name << ": plot quantity " << q;
    }

    // Laid out as a mission of tavo new lays them out.
    for (const auto& legend : {eventLegend(), plotLegend()}) {
      const auto at = std::find(lines.begin(), lines.end(), legend.front());
      ASSERT_LE(static_cast<std::size_t>(lines.end() - at), lines.size());
      EXPECT_TRUE(static_cast<std::size_t>(lines.end() - at) >= legend.size() && std::equal(legend.begin(), legend.end(), at))
          << name << ": " << legend.front();
    }
  }
  EXPECT_GE(missions, 9);
}

}  // namespace
}  // namespace tavo
