// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Complete mission files of the 218-line template, with chosen values.
//
//   tavo::test::MissionFixture mission;               // a 1-day fixed-step LEO run
//   mission.set(tavo::missionLine::eventCode, "13");  // any value line, as text
//   auto path = mission.write(folder.path(), "TEST.IN");
//
// Every value line holds its text; every other line is free text that holds
// commas, quotes, numbers and keywords, which a reader must skip unread. Lines
// end in CR LF. The default gravity file is the project's data/EGM96.GRV by its
// absolute path, at degree and order 8; no output file, plot or summary is on.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "input/MissionTemplate.hpp"
#include "support/ScratchFolder.hpp"

namespace tavo::test {

// A file of the project's data/ folder.
inline std::filesystem::path projectDataFile(const std::string& name) {
#ifdef TAVO_SOURCE_DIR
  return std::filesystem::path(TAVO_SOURCE_DIR) / "data" / name;
#else
  return std::filesystem::path("data") / name;
#endif
}

struct MissionFixture {
  std::map<int, std::string> values;  // value line number -> its text

  MissionFixture() {
    namespace L = missionLine;
    values = {
        {L::epochDate, "1, 5, 1994"},
        {L::epochTimeOfDay, "12, 30, 0"},
        {L::durationDays, "1.0"},
        {L::printMode, "FIXED"},
        {L::printStepMinutes, "10.0"},
        {L::eventCode, "2"},
        {L::eventThreshold, "400.0"},
        {L::searchStep, "60.0"},
        {L::integrationTolerance, "1e-10"},
        {L::rootTolerance, "0.01"},
        {L::siteLatitude, "40.0"},
        {L::siteLongitude, "255.0"},
        {L::siteAltitude, "1600.0"},
        {L::initialElementsKind, "OSCULATING"},
        {L::outputElementsKind, "OSCULATING"},
        {L::semimajorAxis, "6778.137"},
        {L::eccentricity, "0.001"},
        {L::inclination, "51.6"},
        {L::argumentOfPerigee, "30.0"},
        {L::raan, "45.0"},
        {L::trueAnomaly, "10.0"},
        {L::gravityFileName, projectDataFile("EGM96.GRV").string()},
        {L::gravityMaxDegree, "8"},
        {L::gravityMaxOrder, "8"},
        {L::mu, "398600.4415"},
        {L::earthRadius, "6378.1363"},
        {L::inverseFlattening, "298.257"},
        {L::dragEnabled, "NO"},
        {L::dragCoefficient, "2.2"},
        {L::dragArea, "10.0"},
        {L::spacecraftMass, "1000.0"},
        {L::atmosphereModel, "1"},
        {L::solarFlux, "150.0"},
        {L::solarFluxAverage, "150.0"},
        {L::geomagneticIndex, "15.0"},
        {L::srpEnabled, "NO"},
        {L::srpCoefficient, "1.3"},
        {L::srpArea, "10.0"},
        {L::sunGravityEnabled, "NO"},
        {L::moonGravityEnabled, "NO"},
        {L::summaryEnabled, "NO"},
        {L::summaryPauseSeconds, "0.0"},
        {L::plotsEnabled, "NO"},
        {L::plotQuantity, "16"},
    };
    for (int k = 1; k <= 6; ++k) {
      values[L::outputFileSwitch(k)] = "NO";
      values[L::outputFileName(k)] = "TEST" + std::to_string(k) + ".OUT";
    }
  }

  // Sets the text of one value line (or of a free-text line).
  MissionFixture& set(int line, std::string text) {
    values[line] = std::move(text);
    return *this;
  }

  // The first lineCount lines of the file (the whole template by default).
  std::string text(int lineCount = missionLine::lastLine) const {
    std::string out;
    for (int line = 1; line <= lineCount; ++line) {
      const auto value = values.find(line);
      if (value != values.end())
        out += value->second;
      else
        out += "* line " + std::to_string(line) + ": free text, \"YES\", EVENT, OSCULATING, 1, 2.5";
      out += "\r\n";
    }
    return out;
  }

  std::filesystem::path write(const std::filesystem::path& folder, const std::string& name = "TEST.IN",
                              int lineCount = missionLine::lastLine) const {
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary);
    out << text(lineCount);
    return file;
  }
};

}  // namespace tavo::test
