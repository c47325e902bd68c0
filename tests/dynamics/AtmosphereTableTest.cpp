// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/AtmosphereFile.hpp"
#include "support/ScratchFolder.hpp"

using namespace tavo;

namespace {

// Entries k^2: distinct and curved, so a wrong base entry or a wrong
// fraction shows at once.
AtmosphereTable squaresTable() {
  AtmosphereTable t;
  for (int k = 1; k <= atmosphereTableSize; ++k) t.entries[k] = static_cast<float>(k * k);
  return t;
}

double entry(int k) { return static_cast<double>(k) * k; }

std::string numbers(int count) {
  std::string s;
  for (int k = 1; k <= count; ++k) s += std::to_string(k) + (k % 7 == 0 ? "\r\n" : ", ");
  return s;
}

}  // namespace

TEST(Us1976Density, SegmentBoundariesMidpointsAndEnds) {
  const AtmosphereTable t = squaresTable();
  struct Case {
    double h, expected;
  };
  const Case cases[] = {
      {-5.0, entry(1)},        {-1.0, entry(1)},          {-0.9, (entry(1) + entry(2)) / 2},
      {0.0, entry(6)},         {0.1, (entry(6) + entry(7)) / 2}, {49.9, (entry(255) + entry(256)) / 2},
      {50.0, entry(256)},      {50.25, (entry(256) + entry(257)) / 2},
      {100.0, entry(356)},     {100.5, (entry(356) + entry(357)) / 2},
      {300.0, entry(556)},     {301.0, (entry(556) + entry(557)) / 2},
      {500.0, entry(656)},     {502.5, (entry(656) + entry(657)) / 2},
      {997.5, (entry(755) + entry(756)) / 2},
      {1000.0, entry(756)},    {1000.001, 0.0},           {5000.0, 0.0},
  };
  for (const Case& c : cases) {
    // Fractions like 0.1 km * 5 are not exact in binary; 1e-9 relative is far
    // below a whole step between entries.
    EXPECT_NEAR(us1976Density(t, c.h), c.expected, 1e-9 * (c.expected + 1.0)) << "h = " << c.h;
  }
  // The boundaries fall exactly on their entries, with no interpolation error.
  EXPECT_EQ(us1976Density(t, 300.0), entry(556));
  // Just below 1000 km the lookup must not run past the last entry.
  EXPECT_NEAR(us1976Density(t, std::nextafter(1000.0, 0.0)), entry(756), 1e-6 * entry(756));
}

TEST(Us1976Density, ZeroTableGivesNoDensity) {
  const AtmosphereTable zero;
  for (double h : {-3.0, 0.0, 250.0, 1000.0}) EXPECT_EQ(us1976Density(zero, h), 0.0);
}

TEST(LoadAtmosphereTable, ReadsAnyLayoutOfSeparatorsInSinglePrecision) {
  const tavo::testing::ScratchFolder folder;
  std::string text = "1.5D+09 2.5E+09,\t3\r\n";
  for (int k = 4; k <= atmosphereTableSize; ++k) text += std::to_string(k) + ((k % 5) ? ",  " : "\r\n");
  text += "99999 extra text after the last entry is not read\r\n";
  const AtmosphereTableLoad load = loadAtmosphereTable(folder.write("layout.dat", text).string());
  EXPECT_TRUE(load.fileFound);
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.table.entries[1], 1.5e9f);
  EXPECT_EQ(load.table.entries[2], 2.5e9f);
  EXPECT_EQ(load.table.entries[3], 3.0f);
  EXPECT_EQ(load.table.entries[756], 756.0f);
  // Single precision: 0.1 is held as the float nearest to it.
  const AtmosphereTableLoad tenth =
      loadAtmosphereTable(folder.write("tenth.dat", "0.1 " + numbers(atmosphereTableSize - 1)).string());
  EXPECT_EQ(tenth.table.entries[1], 0.1f);
}

TEST(LoadAtmosphereTable, MissingFileIsSilentAndBadFilesAreReportedWithAZeroTable) {
  const AtmosphereTableLoad missing = loadAtmosphereTable("/nonexistent/ATMOS76.DAT");
  EXPECT_FALSE(missing.fileFound);
  EXPECT_EQ(missing.error, "");
  EXPECT_EQ(missing.table.entries[6], 0.0f);

  struct Case {
    const char* name;
    std::string text;
    std::string expectedError;
  };
  const tavo::testing::ScratchFolder folder;
  const std::string shortPath = folder.write("short.dat", numbers(700)).string();
  const std::string badPath =
      folder.write("bad.dat", numbers(14) + "1.2e5x, " + numbers(atmosphereTableSize)).string();
  const Case cases[] = {
      {"short", shortPath, shortPath + ": ends after 700 numbers; entry 701 of 756 is missing"},
      {"not a number", badPath, badPath + ": entry 15 (line 3) is not a number: \"1.2e5x\""},
  };
  for (const Case& c : cases) {
    const AtmosphereTableLoad load = loadAtmosphereTable(c.text);
    EXPECT_TRUE(load.fileFound) << c.name;
    EXPECT_EQ(load.error, c.expectedError) << c.name;
    for (int k : {1, 6, 700}) EXPECT_EQ(load.table.entries[k], 0.0f) << c.name << " entry " << k;
  }
}

// The shipped table against the densities the standard publishes at
// geometric altitudes (kg/m^3; the table is kg/km^3). The generator integrates
// the defining equations; it reproduces these to 0.03 %, so 0.1 % catches
// any wrong segment, unit or altitude while leaving room for the five-digit
// rounding of the published values.
TEST(Atmos76File, MatchesThePublishedDensitiesOfTheStandard) {
  const std::string path = std::string(TAVO_SOURCE_DIR) + "/data/ATMOS76.DAT";
  const AtmosphereTableLoad load = loadAtmosphereTable(path);
  ASSERT_TRUE(load.fileFound);
  ASSERT_EQ(load.error, "");
  struct Published {
    double h, kgPerM3;
  };
  const Published published[] = {
      {-1.0, 1.3470},     {0.0, 1.2250},      {11.0, 3.6480e-1},  {20.0, 8.8910e-2},
      {50.0, 1.0269e-3},  {86.0, 6.958e-6},   {90.0, 3.416e-6},   {100.0, 5.604e-7},
      {110.0, 9.708e-8},  {120.0, 2.222e-8},  {150.0, 2.076e-9},  {200.0, 2.541e-10},
      {300.0, 1.916e-11}, {400.0, 2.803e-12}, {500.0, 5.215e-13}, {600.0, 1.137e-13},
      {700.0, 3.070e-14}, {800.0, 1.136e-14}, {900.0, 5.759e-15}, {1000.0, 3.561e-15},
  };
  for (const Published& p : published) {
    const double rho = us1976Density(load.table, p.h) * 1e-9;
    EXPECT_NEAR(rho / p.kgPerM3, 1.0, 1e-3) << "h = " << p.h << " km: " << rho;
  }
  // Densities fall monotonically with altitude through every segment.
  for (int k = 2; k <= atmosphereTableSize; ++k) EXPECT_LT(load.table.entries[k], load.table.entries[k - 1]) << k;
}

TEST(Atmos76File, ExampleCopyIsTheSameTable) {
  std::ifstream a(std::string(TAVO_SOURCE_DIR) + "/data/ATMOS76.DAT", std::ios::binary);
  std::ifstream b(std::string(TAVO_SOURCE_DIR) + "/examples/ATMOS76.DAT", std::ios::binary);
  const std::string ta((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string tb((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(ta.empty());
  EXPECT_EQ(ta, tb);
}

// The shipped file is exactly what the generator writes, so that a change of
// the generator cannot leave a stale table behind.
TEST(Atmos76File, IsWhatTheGeneratorWrites) {
  const std::filesystem::path tool = std::filesystem::path(TAVO_BINARY_DIR) / "atmos76_generate";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "generator not built";
  const tavo::testing::ScratchFolder folder;
  const auto out = folder.path() / "ATMOS76.DAT";
  const std::string command = "'" + tool.string() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream a(std::string(TAVO_SOURCE_DIR) + "/data/ATMOS76.DAT", std::ios::binary);
  std::ifstream b(out, std::ios::binary);
  const std::string ta((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string tb((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ta, tb);
}
