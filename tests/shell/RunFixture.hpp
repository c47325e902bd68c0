// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Missions built in memory for the run tests, and a scratch folder that is
// the current directory while a test runs (output files are written there,
// as the program writes them into the current directory).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/SiderealTime.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/RunSettings.hpp"
#include "orbit/OrbitalElements.hpp"
#include "platform/Console.hpp"
#include "reports/PlotLog.hpp"
#include "support/ScratchFolderTest.hpp"
#include "shell/RunDriver.hpp"

namespace tavo::testing {

// A two-body mission (geopotential of degree 0, no perturbations) starting
// 5 January 1994, 12:30:00 UT, fixed-step, writing files 1..3 as T1.OUT ..
// T3.OUT. Elements in km and degrees.
inline RunSettings twoBodySettings(double durationDays, double printStepMinutes) {
  RunSettings s;
  s.inputFileName = "TEST.IN";
  s.epochMonth = 1;
  s.epochDay = 5;
  s.epochYear = 1994;
  s.epochHours = 12;
  s.epochMinutes = 30;
  s.durationDays = durationDays;
  s.printStepMinutes = printStepMinutes;
  s.eventCode = eventCodeOf(0);
  s.searchStep = 60.0;
  s.integrationTolerance = 1e-12;
  s.rootTolerance = 0.01;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  s.gravityMaxDegree = 0;
  s.gravityMaxOrder = 0;
  for (int k = 0; k < 3; ++k) {
    s.outputFiles[static_cast<std::size_t>(k)] = {true, "T" + std::to_string(k + 1) + ".OUT"};
  }
  for (int k = 3; k < 6; ++k) {
    s.outputFiles[static_cast<std::size_t>(k)] = {false, "T" + std::to_string(k + 1) + ".OUT"};
  }
  return s;
}

// Event mode with code `code`, its threshold as a mission gives it (degrees,
// km or km/s), and a report interval of 1.
inline void makeEventMission(RunSettings& s, int code, double threshold, double searchStep) {
  s.eventMode = true;
  s.eventCode = eventCodeOf(static_cast<std::int16_t>(code));
  s.eventThreshold = threshold;
  s.searchStep = searchStep;
  s.printStepMinutes = 1.0;
}

inline OrbitalElements initialElements(double a, double e, double iDeg, double wDeg, double raanDeg,
                                       double nuDeg) {
  OrbitalElements el;
  el.semimajorAxis() = a;
  el.eccentricity() = e;
  el.inclination() = iDeg * degreesToRadians;
  el.argumentOfPerigee() = wDeg * degreesToRadians;
  el.raan() = raanDeg * degreesToRadians;
  el.trueAnomaly() = nuDeg * degreesToRadians;
  return el;
}

// A run of settings and elements on a headless console with `keys`.
struct RunHarness {
  explicit RunHarness(RunSettings s, OrbitalElements el, std::string_view keys = {})
      : headless(keys), settings(std::move(s)), osculating(el) {}

  // Without summary pages unless the options ask for them: a page waits for
  // its pause, which the manual clock of a headless console never ends.
  static RunOptions withoutSummaries() {
    RunOptions options;
    options.showSummaries = false;
    return options;
  }
  RunResult run(const RunOptions& options = withoutSummaries()) {
    RunContext context{headless.console, settings,       gravity,  osculating,
                       mean,             abortRequested, &plotLog, &summaryMemory};
    return runPropagation(context, options);
  }

  HeadlessConsole headless;
  RunSettings settings;
  GravityField gravity;
  OrbitalElements osculating;
  OrbitalElements mean;
  bool abortRequested = false;
  PlotLog plotLog;
  SummaryMemory summaryMemory;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The CR LF lines of a file, without their line ends; a last line without
// one is kept as it is, so that tests can see it is incomplete.
inline std::vector<std::string> fileLines(const std::filesystem::path& path) {
  const std::string text = readWholeFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Writes the mission file `source` as `name` with value lines replaced
// (line numbers from 1, as the template counts them).
inline void writeMissionWith(const std::filesystem::path& source, const std::string& name,
                             const std::vector<std::pair<int, std::string>>& lines) {
  std::vector<std::string> all = fileLines(source);
  for (const auto& [line, value] : lines) all[static_cast<std::size_t>(line - 1)] = value;
  std::ofstream out(name, std::ios::binary);
  for (const std::string& l : all) out << l << "\r\n";
}

// The days column (third field) of a data row.
inline double rowDays(const std::string& row) { return std::stod(row.substr(22, 13)); }

}  // namespace tavo::testing
