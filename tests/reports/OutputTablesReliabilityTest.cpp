// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Output tables when the disk gives out in the middle of a row, or when a
// value has no finite number: what stays in every file must be whole rows of
// numbers, so that the browser and the plotter can read the tables of a run
// that ended that way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "reports/OutputTables.hpp"
#include "FileSizeLimit.hpp"
#include "support/ScratchFolderTest.hpp"
#include "input/MissionTimes.hpp"
#include "reports/TableSettings.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using testing::tableSettings;
using testing::tableHeader;
using testing::tableRow;
using testing::tableModels;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

OrbitalElements leoElements() {
  OrbitalElements e;
  e.semimajorAxis() = 6778.137;
  e.eccentricity() = 0.001;
  e.inclination() = 51.6 * degreesToRadians;
  e.argumentOfPerigee() = 1.25;
  e.raan() = 4.5;
  e.geodeticAltitude() = 398.5;
  return e;
}

using testing::FileSizeLimit;
using FullDisk = testing::ScratchFolderTest;

// The disk fills up part-way through the third row of file 1, the first file
// written at every output point: the run ends with a message naming that
// file, the half row is taken back, and every file holds its header and the
// two whole rows written before.
TEST_F(FullDisk, ARowCutByAFullDiskIsTakenBackAndEveryFileKeepsWholeRows) {
  const RunSettings settings = tableSettings();
  const OrbitalElements e = leoElements();
  const AuxiliaryGeometry geometry{};
  const auto fileSize = [&](int k, int rows) {
    return tableHeader(k, settings).size() + rows * tableRow(k, settings, 45000.0, e, geometry).size();
  };
  const rlim_t limit = fileSize(1, 2) + tableRow(1, settings, 45000.0, e, geometry).size() / 2;
  for (int k = 2; k <= outputFileCount; ++k) ASSERT_LE(fileSize(k, 2), limit) << "file " << k;

  std::optional<OutputFileError> failure;
  {
    FileSizeLimit disk(limit);
    ASSERT_TRUE(disk.ok());
    OutputTables tables;
    failure = openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, e, e, geometry);
    for (int row = 1; !failure && row < 10; ++row)
      failure = writeDataRows(tables, tableModels(settings), 45000.0 + 600.0 * row, e, geometry);
    for (const auto& file : tables.files) EXPECT_FALSE(file) << "a table left open";
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->fileNumber, 1);
  EXPECT_NE(failure->message.find("\"OUT1.OUT\" could not be written"), std::string::npos) << failure->message;
  EXPECT_NE(failure->message.find("File too large"), std::string::npos) << failure->message;
  for (int k = 1; k <= outputFileCount; ++k) {
    const std::string expected = tableHeader(k, settings) +
                                 tableRow(k, settings, 45000.0, e, geometry) +
                                 tableRow(k, settings, 45600.0, e, geometry);
    EXPECT_EQ(readBytes("OUT" + std::to_string(k) + ".OUT"), expected) << "file " << k;
  }
}

// A value without a finite number (here the altitude of table 2) ends the
// run before any row of that output point is written, table 1 included: the
// tables keep the rows before it, all of numbers.
// Held rows (as a run writes them): nothing of the nine points reaches the
// files until they are closed, each file then gets its rows in one write;
// the same full disk as above fails that write, which is taken back and done
// again a row at a time: the files end as they do when every row is written
// at once, and the failure names the same file.
TEST_F(FullDisk, HeldRowsThatMeetAFullDiskEndAsRowsWrittenOneByOne) {
  const RunSettings settings = tableSettings();
  const OrbitalElements e = leoElements();
  const AuxiliaryGeometry geometry{};
  const auto row = [&](int k, double t) { return tableRow(k, settings, t, e, geometry); };
  const rlim_t limit = tableHeader(1, settings).size() + 2 * row(1, 45000.0).size() + row(1, 45000.0).size() / 2;

  std::optional<OutputFileError> failure;
  {
    FileSizeLimit disk(limit);
    ASSERT_TRUE(disk.ok());
    OutputTables tables;
    ASSERT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, e, e, geometry));
    tables.holdRows = true;
    for (int point = 1; point < 10; ++point) {
      ASSERT_FALSE(writeDataRows(tables, tableModels(settings), 45000.0 + 600.0 * point, e, geometry)) << point;
    }
    for (int k = 1; k <= outputFileCount; ++k) {
      EXPECT_EQ(readBytes("OUT" + std::to_string(k) + ".OUT"), tableHeader(k, settings) + row(k, 45000.0))
          << "file " << k << " before closing";
    }
    failure = closeOutputFiles(tables);
    for (const auto& file : tables.files) EXPECT_FALSE(file) << "a table left open";
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->fileNumber, 1);
  EXPECT_TRUE(failure->writeFailed);
  EXPECT_NE(failure->message.find("\"OUT1.OUT\" could not be written: File too large"), std::string::npos)
      << failure->message;
  for (int k = 1; k <= outputFileCount; ++k) {
    EXPECT_EQ(readBytes("OUT" + std::to_string(k) + ".OUT"), tableHeader(k, settings) + row(k, 45000.0) + row(k, 45600.0))
        << "file " << k;
  }
}

TEST_F(FullDisk, ARowWithoutFiniteValuesEndsTheRunBeforeAnyRowOfItsPoint) {
  const RunSettings settings = tableSettings();
  const OrbitalElements e = leoElements();
  OrbitalElements broken = e;
  broken.geodeticAltitude() = std::numeric_limits<double>::quiet_NaN();
  OutputTables tables;
  ASSERT_FALSE(openOutputFiles(tables, tablePlanOf(settings), tableModels(settings), 45000.0, e, e, {}));
  const auto failure = writeDataRows(tables, tableModels(settings), 45600.0, broken, {});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->fileNumber, 2);
  EXPECT_EQ(failure->message,
            "Output file 2 \"OUT2.OUT\" has no finite values at 0.0069444 days after the epoch; the run ends there.");
  for (const auto& file : tables.files) EXPECT_FALSE(file) << "a table left open";
  for (int k = 1; k <= outputFileCount; ++k) {
    EXPECT_EQ(readBytes("OUT" + std::to_string(k) + ".OUT"),
              tableHeader(k, settings) + tableRow(k, settings, 45000.0, e, {}))
        << "file " << k;
  }
}

}  // namespace
}  // namespace tavo
