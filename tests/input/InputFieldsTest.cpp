// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/InputFields.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tavo {
namespace {

// The syntax takes a D as well as an E before the exponent, and a point with digits on just one
// side of it: "-2.5D-3" is -0.0025 and "7." is 7.
TEST(InputFields, NumbersOfTheFieldSyntax) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1994", 1994.0},     {"-12", -12.0},      {"+0.5", 0.5},      {".25", 0.25},
      {"7.", 7.0},          {"1e-10", 1e-10},    {"1E+3", 1000.0},   {"-2.5D-3", -2.5e-3},
      {"6.0d0", 6.0},       {"0001.50", 1.5},    {"398600.4415", 398600.4415},
  };
  for (const auto& c : cases) {
    const auto value = parseNumber(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;  // exact: the nearest double of the text
  }
}

// The whole text has to be one finite decimal number. A good beginning such as "12abc" is not
// enough, and "1e999" is refused because it overflows a double.
TEST(InputFields, TextsThatAreNotNumbers) {
  for (const char* text : {"", "+", "-", ".", "e5", "1e", "1e+", "1.2.3", "1 2", "12abc",
                           "0x10", "inf", "nan", "1,5", "--1", "1e999", "- 1"})
    EXPECT_FALSE(parseNumber(text).has_value()) << '"' << text << '"';
}

// The 16-bit range is checked after rounding: 32767.4 becomes 32767 and is taken, 32767.5 becomes
// 32768 and is refused, and -32768.5 goes to the even -32768 and is taken.
TEST(InputFields, WholeNumbersRoundToNearestTiesToEven) {
  const struct {
    double x;
    int whole;
  } cases[] = {{2.0, 2},   {2.4, 2},    {2.5, 2},       {3.5, 4},        {-2.5, -2},
               {-3.5, -4}, {2.6, 3},    {-0.4, 0},      {32767.0, 32767}, {-32768.0, -32768},
               {32767.4, 32767}, {-32768.5, -32768}};
  for (const auto& c : cases) {
    const auto whole = roundToInt16(c.x);
    ASSERT_TRUE(whole.has_value()) << c.x;
    EXPECT_EQ(*whole, c.whole) << c.x;
  }
  for (double x : {32767.5, 32768.0, -32769.0, 1e300, std::nan("")})
    EXPECT_FALSE(roundToInt16(x).has_value()) << x;
}

TEST(InputFields, Trim) {
  EXPECT_EQ(trimBlanks(" \t EVENT  \t"), "EVENT");
  EXPECT_EQ(trimBlanks("   "), "");
}

}  // namespace
}  // namespace tavo
