// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: a mission file that the reader takes, then run, briefly. The
// values of a mission reach every part of the run (elements, geometry,
// pictures, event search); whatever they are, the run must end without a
// sanitizer report and every table it wrote must end with a whole row and
// hold no non-finite number (%NAN, %INF, %-INF).
//
// To keep an input cheap the run stops after a few hundred attempted
// integration steps, as on Esc, and the geopotential is cut to degree and
// order 4. The tables are always written into the scratch folder under fixed
// names, whatever the mission calls them.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzScratch.hpp"
#include "input/AtmosphereFile.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "platform/Console.hpp"
#include "reports/PlotLog.hpp"
#include "reports/SummaryScreen.hpp"
#include "shell/RunDriver.hpp"

namespace {

constexpr const char* missionName = "FUZZ.IN";
constexpr long attemptedStepsPerRun = 300;
constexpr std::int16_t largestDegree = 4;

constexpr const char* shortGravityFile =
    "2, 0, -1.0826266835531514E-03, 0.0000000000000000E+00\r\n"
    "2, 2, 1.5744603745640352E-06, -9.0380380663855708E-07\r\n"
    "3, 0, 2.5326564853322355E-06, 0.0000000000000000E+00\r\n"
    "4, 0, 1.6196215913670001E-06, 0.0000000000000000E+00\r\n";

struct Setup {
  tavo::testing::ScratchFolder folder;
  tavo::AtmosphereTable atmosphere;
  Setup() {
    folder.write("EGM96.GRV", shortGravityFile);
    atmosphere = tavo::loadAtmosphereTable(TAVO_FUZZ_DATA_DIR "/ATMOS76.DAT").table;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static Setup setup;
  setup.folder.write(missionName, fuzz::asText(data, size));

  RunSettings settings;
  GravityField gravity;
  OrbitalElements osculating, mean;
  if (!readMission(missionName, settings, gravity, osculating, {setup.folder.path(), {}}).ok()) return 0;
  settings.gravityMaxDegree = std::min(settings.gravityMaxDegree, largestDegree);
  settings.gravityMaxOrder = std::min(settings.gravityMaxOrder, largestDegree);
  for (int k = 0; k < 6; ++k) {
    OutputFile& file = settings.outputFiles[static_cast<std::size_t>(k)];
    // By their full path: the fuzzer reads its corpus by relative names, so
    // the current folder stays as it is.
    file.fileName = (setup.folder.path() / ("F" + std::to_string(k + 1) + ".OUT")).string();
    std::remove(file.fileName.c_str());
  }

  HeadlessConsole headless;
  bool abortRequested = false;
  PlotLog plotLog;
  SummaryMemory summaryMemory;
  RunContext context{headless.console, settings, gravity, osculating, mean, abortRequested, &plotLog,
                     &summaryMemory, &setup.atmosphere};
  RunOptions options;
  options.showSummaries = false;
  long attempts = 0;
  options.stopRequested = [&attempts] { return ++attempts > attemptedStepsPerRun; };
  (void)runPropagation(context, options);

  for (const OutputFile& file : settings.outputFiles) {
    if (!file.enabled || !std::filesystem::exists(file.fileName)) continue;
    std::FILE* in = std::fopen(file.fileName.c_str(), "rb");
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    std::fclose(in);
    fuzz::require(text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0),
                  "a table ends with a whole row", file.fileName);
    fuzz::require(text.find("NAN") == std::string::npos && text.find("INF") == std::string::npos,
                  "a table holds finite numbers only", text.substr(0, 2000));
  }
  return 0;
}
