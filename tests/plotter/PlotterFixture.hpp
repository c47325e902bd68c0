// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plotter on a headless console in a scratch folder: scripted answers,
// a copy of the screen at every key the program waits for, and a record of
// every plot handed to the graphics session. Element tables are written by
// the program's own table writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingKeys.hpp"
#include "support/ScratchFolderTest.hpp"
#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "plotter/Plotter.hpp"
#include "mission/MissionSetup.hpp"
#include "reports/OutputTables.hpp"
#include "reports/TableSettings.hpp"

namespace tavo::testing {

// What the graphics session was given.
struct SessionPlot {
  TextScreen screen;
  GraphicsState graphics;
  PlotLog log;
  std::string defaultPictureName;
};

// Writes an element table of `rows` rows, row i at i x stepDays days after
// the epoch, with semimajor axis 7000 + i km and eccentricity i / 1000.
inline void writeElementTable(const std::string& name, int rows, double stepDays) {
  RunSettings s = tableSettings();
  for (OutputFile& table : s.outputFiles) table.enabled = false;
  s.outputFiles[0] = {true, name};
  std::ofstream out(name, std::ios::binary);
  out << tableHeader(1, s);
  const RunModels models = runModelsOf(s, 0.0);
  OrbitalElements el;
  AuxiliaryGeometry geometry;
  for (int i = 0; i < rows; ++i) {
    el.semimajorAxis() = 7000.0 + i;
    el.eccentricity() = i / 1000.0;
    el.inclination() = 51.6 * degreesToRadians;
    out << outputDataRow(OutputTable::elements, models, models.output.epochTime + 86400.0 * stepDays * i, el, geometry);
  }
}

inline void copyGolden(const std::string& relative, const std::string& as) {
  std::filesystem::copy_file(std::string(TAVO_TEST_DATA_DIR) + "/golden/" + relative, as);
}

struct PlotterTest : ScratchFolderTest {
  RecordingKeys keys;
  ManualClock clock;
  HeadlessPresenter presenter;
  Console console{keys, clock, presenter};
  GraphicsState graphics;
  PlotLog log;
  std::vector<SessionPlot> plots;
  int browsed = 0;
  PlotterContext context{console, graphics, log,
                         [this](std::string& name) { plots.push_back({console.screen, graphics, log, name}); },
                         [this] { ++browsed; }};

  PlotterTest() { keys.screen = &console.screen; }

  // Runs the plotter on the answers; every answer must be used.
  void run(std::string_view answers) {
    keys.addText(answers);
    runPlotter(context);
    EXPECT_EQ(keys.remaining(), 0u) << "answers left over";
  }

  // The first screen seen at a key wait whose row holds text, or null.
  const TextScreen* screenWith(int row, std::string_view text) const {
    for (const TextScreen& s : keys.seen)
      if (rowText(s, row).find(text) != std::string::npos) return &s;
    return nullptr;
  }
  bool anyScreenShows(std::string_view text) const {
    for (const TextScreen& s : keys.seen)
      for (int r = 1; r <= s.rows; ++r)
        if (rowText(s, r).find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace tavo::testing
