// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/GravityConversion.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "input/MissionFixture.hpp"

namespace tavo {
namespace {

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The shipped gravity files are what the conversion makes of the shipped
// published tables, byte for byte.
TEST(GravityConversion, RegeneratesTheShippedGravityFiles) {
  for (const char* model : {"EGM96", "JGM3"}) {
    const std::string table = contentOf(test::projectDataFile(std::string(model) + "_NORM.TXT"));
    const std::string expected = contentOf(test::projectDataFile(std::string(model) + ".GRV"));
    ASSERT_FALSE(table.empty() || expected.empty()) << model;
    std::string problem;
    const std::string converted = gravityFileFromNormalised(table, 40, problem);
    EXPECT_EQ(problem, "") << model;
    EXPECT_TRUE(converted == expected) << model << ": the conversion differs from the shipped file";
  }
}

TEST(GravityConversion, RoundsOnceFromTheExactValue) {
  const struct {
    int n, m;
    const char* normalised;
    const char* unnormalised;
  } cases[] = {
      // n = 4, m = 0: the factor is sqrt(9) = 3, so the exact product is known.
      {4, 0, "3.33333333333333333333E-01", "1.0000000000000000E+00"},  // carry into a new decade
      {4, 0, "1.00000000000000005", "3.0000000000000002E+00"},        // a tie: to even
      {4, 0, "1.00000000000000015", "3.0000000000000004E+00"},        // a tie: to even
      {4, 0, "-1.0e-5", "-3.0000000000000000E-05"},
      {4, 0, "0.0", "0.0000000000000000E+00"},
      {4, 0, "-0.000", "0.0000000000000000E+00"},
      // n = 2, m = 0: sqrt(5); published C20 of EGM96.
      {2, 0, "-4.84165371736E-04", "-1.0826266835531514E-03"},
      {2, 2, "2.43914352398E-06", "1.5744603745640352E-06"},
      // Three-digit exponents (values from 80-digit decimal arithmetic).
      {40, 40, "1e200", "4.7576626675569822E+141"},
      {40, 40, "-1e-300", "-4.7576626675569822E-359"},
  };
  for (const auto& c : cases) {
    const auto text = unnormalisedCoefficientText(c.n, c.m, c.normalised);
    ASSERT_TRUE(text.has_value()) << c.normalised;
    EXPECT_EQ(*text, c.unnormalised) << c.n << " " << c.m << " " << c.normalised;
  }
  EXPECT_EQ(unnormalisedCoefficientText(2, 0, "0e99999999999"), "0.0000000000000000E+00");
  // 6000 digits: no long double holds them, the exact arithmetic does.
  EXPECT_EQ(unnormalisedCoefficientText(4, 0, "1" + std::string(5999, '0') + "e-5999"),
            "3.0000000000000000E+00");
  EXPECT_FALSE(unnormalisedCoefficientText(2, 0, "abc"));
  EXPECT_FALSE(unnormalisedCoefficientText(2, 3, "1.0"));  // no order above the degree
}

TEST(GravityConversion, RefusesAMalformedTableLine) {
  std::string problem;
  EXPECT_EQ(gravityFileFromNormalised("# header\n2 0 -4.8e-4 0.0\n2 x 1 2\n", 40, problem), "");
  EXPECT_EQ(problem, "line 3: expected \"n m Cbar Sbar\" with 0 <= m <= n <= 200");
  EXPECT_EQ(gravityFileFromNormalised("2 0 -4.8e-4 0.0 7\n", 40, problem), "");
  EXPECT_EQ(gravityFileFromNormalised("0 0 1.0 0.0\n1 1 0 0\n41 0 1 0\n", 40, problem), "");
  EXPECT_EQ(problem, "");  // degrees 0, 1 and above the limit are left out
}

}  // namespace
}  // namespace tavo
