// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The finals2000A reader and the interpolation of UT1 - UTC and the pole.
#include "frames/EarthOrientationData.hpp"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

namespace tavo {
namespace {

const std::filesystem::path sampleFile =
    std::filesystem::path(TAVO_TEST_DATA_DIR) / "eop" / "finals2000A.sample";

EarthOrientationData sample() {
  auto read = readEarthOrientationFile(sampleFile, "finals2000A.sample");
  if (auto* error = std::get_if<EarthOrientationError>(&read)) ADD_FAILURE() << error->message();
  return std::get<EarthOrientationData>(read);
}

JulianDate2 utcAt(int y, int mo, int d, int h, int mi, double s) {
  const auto u = utcFromCalendar({y, mo, d, h, mi, s});
  EXPECT_TRUE(u.has_value());
  return *u;
}

// A row of the format: MJD and Bulletin A's pole and UT1 - UTC in their columns.
std::string row(double mjd, double x, double y, double ut1) {
  char text[200];
  std::snprintf(text, sizeof text, "170101 %8.2f I %9.6f%9.6f %9.6f%9.6f  I%10.7f%10.7f", mjd, x, 0.0001, y,
                0.0001, ut1, 0.00001);
  return text;
}

TEST(EarthOrientationDataTest, ReadsTheRowsWithValuesOfTheSampleFile) {
  const EarthOrientationData data = sample();
  // 182 rows with values; the ten dates at the end without any are left out.
  ASSERT_EQ(data.rows.size(), 182u);
  EXPECT_DOUBLE_EQ(firstEarthOrientationMjd(data), 57662.0);
  EXPECT_DOUBLE_EQ(lastEarthOrientationMjd(data), 57843.0);
  EXPECT_DOUBLE_EQ(data.rows[0].poleX, 0.015610);
  EXPECT_DOUBLE_EQ(data.rows[0].poleY, 0.435313);
  EXPECT_DOUBLE_EQ(data.rows[0].ut1MinusUtc, -0.27);
  // TAI - UTC was 36 s then: UT1 - TAI is smooth, UT1 - UTC jumps by the leap second.
  EXPECT_DOUBLE_EQ(data.rows[0].ut1MinusTai, -36.27);
  const EarthOrientationRow& before = data.rows[57753 - 57662];
  const EarthOrientationRow& after = data.rows[57754 - 57662];
  EXPECT_NEAR(after.ut1MinusUtc - before.ut1MinusUtc, 1.0, 0.01);
  EXPECT_NEAR(after.ut1MinusTai - before.ut1MinusTai, 0.0, 0.01);
}

TEST(EarthOrientationDataTest, InterpolatesAtRowsAndBetweenThem) {
  const EarthOrientationData data = sample();
  // At a row: its own values.
  const auto atRow = earthOrientationAt(data, utcAt(2016, 11, 15, 0, 0, 0));
  ASSERT_TRUE(atRow);
  const EarthOrientationRow& r = data.rows[57707 - 57662];
  EXPECT_NEAR(atRow->ut1MinusUtc, r.ut1MinusUtc, 1e-12);
  EXPECT_NEAR(atRow->poleX, r.poleX * ERFA_DAS2R, 1e-18);
  EXPECT_NEAR(atRow->poleY, r.poleY * ERFA_DAS2R, 1e-18);
  // Half a day on: the cubic through the four rows around it.
  const auto between = earthOrientationAt(data, utcAt(2016, 11, 15, 12, 0, 0));
  ASSERT_TRUE(between);
  const auto& rows = data.rows;
  const std::size_t k = 57707 - 57662;
  const double cubic = (-rows[k - 1].ut1MinusTai + 9 * rows[k].ut1MinusTai + 9 * rows[k + 1].ut1MinusTai -
                        rows[k + 2].ut1MinusTai) / 16.0;
  EXPECT_NEAR(between->ut1MinusUtc, cubic + 36.0, 1e-12);
}

TEST(EarthOrientationDataTest, CarriesUt1MinusUtcAcrossTheLeapSecond) {
  const EarthOrientationData data = sample();
  // The last second of 2016 and the first of 2017: UT1 moves on by about a
  // second, so UT1 - UTC has grown by the leap second.
  const auto before = earthOrientationAt(data, utcAt(2016, 12, 31, 23, 59, 59));
  const auto after = earthOrientationAt(data, utcAt(2017, 1, 1, 0, 0, 0));
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(after->ut1MinusUtc - before->ut1MinusUtc, 1.0, 1e-6);
  EXPECT_NEAR(before->ut1MinusUtc, 0.6191 - 1.0, 2e-4);
}

TEST(EarthOrientationDataTest, RefusesInstantsOutsideTheRows) {
  const EarthOrientationData data = sample();
  EXPECT_FALSE(earthOrientationAt(data, utcAt(2016, 9, 30, 23, 59, 0)));
  EXPECT_TRUE(earthOrientationAt(data, utcAt(2016, 10, 1, 0, 0, 0)));
  EXPECT_TRUE(earthOrientationAt(data, utcAt(2017, 3, 31, 0, 0, 0)));
  EXPECT_FALSE(earthOrientationAt(data, utcAt(2017, 3, 31, 0, 1, 0)));
}

TEST(EarthOrientationDataTest, NamesTheLineAndTheFieldOfAFault) {
  const std::string good1 = row(57754, 0.1, 0.3, 0.6), good2 = row(57755, 0.1, 0.3, 0.6);
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {good1 + "\n" + row(57755, 0.1, 0.3, 0.6).replace(60, 4, "x.12"),
       "F line 2: expected a number (UT1 - UTC, columns 59-68), found \"0x.120000\""},
      {good1 + "\r\n" + good2.substr(0, 40) + "\r\n",
       "F line 2: the row ends at column 40, before the end of y of the pole (columns 38-46)"},
      {good1 + "\n" + row(57757, 0.1, 0.3, 0.6),
       "F line 2: the MJD 57757 does not follow the row before (57754) by one day"},
      {good1 + "\n170102 57755.00\n" + row(57756, 0.1, 0.3, 0.6),
       "F line 3: a row with values after line 2, which has none: the rows with values must follow each other"},
      {"17 1 1 5775x.00 I", "F line 1: expected a number (MJD, columns 8-15), found \"5775x.00\""},
      {good1 + "\n", "F: it holds 1 rows with UT1 - UTC and the pole, and at least two are needed"},
      {"", "F: it holds 0 rows with UT1 - UTC and the pole, and at least two are needed"},
  };
  for (const Case& c : cases) {
    const auto result = parseEarthOrientation(c.text, "F");
    ASSERT_TRUE(std::holds_alternative<EarthOrientationError>(result)) << c.text;
    EXPECT_EQ(std::get<EarthOrientationError>(result).message(), c.message);
  }
  // Blank lines are skipped; CR LF line ends are read.
  const auto fine = parseEarthOrientation(good1 + "\r\n\r\n" + good2 + "\r\n", "F");
  ASSERT_TRUE(std::holds_alternative<EarthOrientationData>(fine));
  EXPECT_EQ(std::get<EarthOrientationData>(fine).rows.size(), 2u);
}

TEST(EarthOrientationDataTest, RefusesAMissingFileAndAFolder) {
  const auto missing = readEarthOrientationFile(sampleFile.parent_path() / "none.txt", "none.txt");
  ASSERT_TRUE(std::holds_alternative<EarthOrientationError>(missing));
  EXPECT_EQ(std::get<EarthOrientationError>(missing).message(),
            "none.txt: the Earth orientation file cannot be found");
  const auto folder = readEarthOrientationFile(sampleFile.parent_path(), "eop");
  ASSERT_TRUE(std::holds_alternative<EarthOrientationError>(folder));
  EXPECT_EQ(std::get<EarthOrientationError>(folder).message(), "eop: the Earth orientation file is not a regular file");
}

}  // namespace
}  // namespace tavo
