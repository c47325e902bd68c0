// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/Picture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavo {
namespace {

// Checks how numbers and texts are laid out through pictures, and the shorter number and clock
// texts beside them. Each PictureCase goes through formatWithPicture in a single test body shared
// by the suites below. The items fill the fields from left to right; when items remain at the end,
// the picture starts again, and when they run out, the output stops at the next field. The type of
// an item matters too: a double gets a D exponent, a float or an integer an E.
struct PictureCase {
  std::string picture;
  std::vector<PictureItem> items;
  std::string expected;
};

// GoogleTest finds this overload by its name and uses it to show a case in its messages. It must
// stay in the namespace of PictureCase to be found.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << '"' << c.picture << "\" -> \"" << c.expected << '"'; }

// Empty on purpose: it only ties the case type to the test body, and each suite below supplies its
// own list.
class PictureExamples : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureExamples, WritesTheItemsThroughThePicture) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(formatWithPicture(c.picture, c.items), c.expected);
}

// The examples the tables, the status display and the summary are built from.
INSTANTIATE_TEST_SUITE_P(
    ProgramPictures, PictureExamples,
    ::testing::Values(
        PictureCase{"##/##/####", {1, 5, 1994}, " 1/ 5/1994"},
        PictureCase{"##/##/####", {12, 31, 1999}, "12/31/1999"},
        PictureCase{"######.######", {6778.137}, "  6778.137000"},
        PictureCase{"##.##########", {0.001}, " 0.0010000000"},
        PictureCase{"###.########", {51.6}, " 51.60000000"},
        PictureCase{"###.########", {-51.6}, "-51.60000000"},
        PictureCase{"###.########", {360.0}, "360.00000000"},
        PictureCase{"###.########", {-151.6}, "%-151.60000000"},
        PictureCase{"#####.#######", {0.0}, "    0.0000000"},
        PictureCase{"##.######^^^^", {7.25}, " 7.250000D+00"},
        PictureCase{"##.######^^^^", {-4123.5}, "-4.123500D+03"},
        PictureCase{"##.######^^^^", {0.00123}, " 1.230000D-03"},
        PictureCase{"##.######^^^^", {0.0}, " 0.000000D+00"},
        PictureCase{"##.##########^^^^", {6778.137}, " 6.7781370000D+03"},
        PictureCase{"##.#", {59.96}, "60.0"},
        PictureCase{"##", {123}, "%123"},
        PictureCase{"##", {123.0}, "%123"},
        PictureCase{"##.##", {0.5}, " 0.50"},
        PictureCase{"##.##", {-0.5}, "-0.50"},
        PictureCase{".##", {0.5}, ".50"},
        PictureCase{"####.#", {2.2}, "   2.2"},
        PictureCase{"Calendar Date     \\                   \\", {"January 5, 1994"},
                    "Calendar Date     January 5, 1994      "},
        PictureCase{"Simulation Time  #### day(s)  ## hour(s)  ##.# minute(s) ", {1, 1, 1.0167},
                    "Simulation Time     1 day(s)   1 hour(s)   1.0 minute(s) "},
        PictureCase{"RKF step size    ###.## minutes", {3.0}, "RKF step size      3.00 minutes"}));

// Rounding works half up on the decimal digits and may carry into a new digit.
INSTANTIATE_TEST_SUITE_P(
    RoundingAndCarries, PictureExamples,
    ::testing::Values(
        PictureCase{"##.##", {9.995}, "10.00"},
        PictureCase{"#.##", {2.675}, "2.68"},  // the decimal digits, not the double just below
        PictureCase{"##", {2.5}, " 3"},
        PictureCase{"##", {-2.5}, "-3"},
        PictureCase{"###.#", {-0.04}, " -0.0"},  // a negative value keeps its sign
        PictureCase{"#.#", {-0.04}, "-.0"},      // no room for the "0" after the sign
        PictureCase{"##.#", {0.04}, " 0.0"},
        PictureCase{"##.######^^^^", {9.9999996}, " 1.000000D+01"},
        PictureCase{"##.######^^^^", {-0.099999996}, "-1.000000D-01"},
        PictureCase{"##.##^^^^", {1.5f}, " 1.50E+00"},  // single values carry "E"
        PictureCase{"##.##^^^^", {250}, " 2.50E+02"},
        PictureCase{"##.##^^^^", {1.0e123}, " 1.00D+123"}));

// Values too wide for the field: the full number after "%" when it is at most
// four characters too wide, the exponent form after "%" beyond that.
INSTANTIATE_TEST_SUITE_P(
    Overflow, PictureExamples,
    ::testing::Values(
        PictureCase{"#.##", {9.995}, "%10.00"},
        PictureCase{".##", {-0.5}, "%-.50"},
        PictureCase{"##.##", {12345.0}, "%12345.00"},
        PictureCase{"##.##", {-1234.0}, "%-1234.00"},
        PictureCase{"##.##", {123456.0}, "%123456.00"},
        PictureCase{"##.##", {1234567.0}, "% 1.23D+06"},
        PictureCase{"###.########", {-1.0e7}, "%-10.00000000D+06"},
        PictureCase{"####.#", {std::numeric_limits<double>::infinity()}, "%INF"}));

// The walk over fields and literals.
INSTANTIATE_TEST_SUITE_P(
    Walk, PictureExamples,
    ::testing::Values(
        PictureCase{"##,", {1, 2, 3}, " 1, 2, 3,"},
        PictureCase{"x=# ", {1, 2}, "x=1 x=2 "},
        PictureCase{"(##) and (##)", {7}, "( 7) and ("},
        PictureCase{"\\  \\|", {"abcdef"}, "abcd|"},
        PictureCase{"\\  \\|", {"ab"}, "ab  |"},
        PictureCase{"\\\\", {"xyz"}, "xy"},
        PictureCase{"##.", {12.4}, "12."},
        PictureCase{"Order", {}, "Order"},
        PictureCase{"a^^^b", {}, "a^^^b"}));

// Covers a text for a number field, a number for a text field, and an item without a field to take
// it. Since a picture repeats while items remain, one without fields could never use them up.
// Without items such a picture is valid and comes out as it stands.
TEST(Picture, MismatchedItemsAreCallingFaults) {
  EXPECT_THROW(formatWithPicture("##.#", {"text"}), std::invalid_argument);
  EXPECT_THROW(formatWithPicture("\\ \\", {1.0}), std::invalid_argument);
  EXPECT_THROW(formatWithPicture("no fields", {1}), std::invalid_argument);
}

// A number that is not negative gets a blank where the sign would stand, and wholeNumberText adds
// a blank after it as well.
TEST(NumberTexts, SignedWholeAndClockTexts) {
  EXPECT_EQ(signedNumberText(1994), " 1994");
  EXPECT_EQ(signedNumberText(5), " 5");
  EXPECT_EQ(signedNumberText(0), " 0");
  EXPECT_EQ(signedNumberText(-12), "-12");
  EXPECT_EQ(signedNumberText(-32768), "-32768");
  EXPECT_EQ(wholeNumberText(8), " 8 ");
  // 45000 = 12 * 3600 + 30 * 60.
  EXPECT_EQ(timeOfDayText(45000), "12:30:00");
  EXPECT_EQ(timeOfDayText(0), "00:00:00");
  EXPECT_EQ(timeOfDayText(86400), "24:00:00");
  EXPECT_EQ(timeOfDayText(3661), "01:01:01");
  // The sign is dropped, so this gives the same text as 3661.
  EXPECT_EQ(timeOfDayText(-3661), "01:01:01");
  // Hours are not wrapped at a day: 360000 / 3600 = 100, and the field grows to three digits.
  EXPECT_EQ(timeOfDayText(360000), "100:00:00");
  // The whole seconds of a day that ends with a leap second.
  EXPECT_EQ(timeOfDayText(86400, true), "23:59:60");
  // Without the leap second flag the last second of the day is 59; with it, 86400 reads as second
  // 60 and not as 24:00:00.
  EXPECT_EQ(timeOfDayText(86399, false), "23:59:59");
}

// Single values show at most 7 digits and drop the zero before the point. Plain form is kept while
// 7 digits or 7 decimals are enough: 1.0e-7 comes out as .0000001, but 0.00001234 would need 8
// decimals and turns into 1.234E-05.
TEST(NumberTexts, DefaultTextOfSingleValues) {
  struct Case {
    // Must be a float, since the type selects the 7 digits and the E; a double would follow the
    // rules of the next test.
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {2.2f, " 2.2"},
      {-123.456f, "-123.456"},
      {100.0f, " 100"},
      {1234567.0f, " 1234567"},
      {1234567.9f, " 1234568"},  // rounded to 7 digits
      {12345678.0f, " 1.234568E+07"},
      {1.5e20f, " 1.5E+20"},
      {0.0001f, " .0001"},
      {1.0e-7f, " .0000001"},
      {1.0e-8f, " 1E-08"},
      {0.00001234f, " 1.234E-05"},
      {-2.5e-12f, "-2.5E-12"},
  };
  for (const Case& c : cases) EXPECT_EQ(defaultNumberText(c.value), c.expected) << c.value;
}

// Double values show up to 16 digits and use D for the exponent. 1.0e16 would need 17 digits, so
// it switches to 1D+16.
TEST(NumberTexts, DefaultTextOfDoubleValues) {
  EXPECT_EQ(defaultNumberText(0.1), " .1");
  EXPECT_EQ(defaultNumberText(1.0 / 3.0), " .3333333333333333");
  EXPECT_EQ(defaultNumberText(123456789012.5), " 123456789012.5");
  EXPECT_EQ(defaultNumberText(1.0e16), " 1D+16");
  EXPECT_EQ(defaultNumberText(-6778.137), "-6778.137");
}

}  // namespace
}  // namespace tavo
