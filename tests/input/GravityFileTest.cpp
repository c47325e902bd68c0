// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/GravityFile.hpp"

#include <gtest/gtest.h>

#include "input/MissionFixture.hpp"

namespace tavo {
namespace {

// Tables with a mark in every entry, to see which entries a file changed.
GravityTables markedTables() {
  GravityTables t;
  // Both indices run over the full 0 to 40, so entries with an order above their degree are marked
  // too and a value stored with n and m exchanged shows up.
  for (int n = 0; n <= 40; ++n)
    for (int m = 0; m <= 40; ++m) {
      // The order stays below 100, so each entry has a value of its own: degree 3, order 1 gives
      // 1301 in c and -1301 in s. The opposite signs show a value that lands in the wrong table.
      t.c[n][m] = 1000.0 + 100 * n + m;
      t.s[n][m] = -(1000.0 + 100 * n + m);
    }
  return t;
}

// These comparisons are exact, so a reading that loses the last digits fails. Degree and order 40
// is the last entry the tables hold, which makes it the check on the upper bound of what is
// stored.
TEST(GravityFile, ReadsTheShippedEgm96Field) {
  GravityTables t;
  const auto error = readGravityFile(test::projectDataFile("EGM96.GRV"), "EGM96.GRV", t);
  ASSERT_FALSE(error) << error->message();
  // Values from the published field's documentation, unnormalised.
  EXPECT_EQ(t.c[2][0], -1.0826266835531514E-03);
  EXPECT_EQ(t.c[2][2], 1.5744603745640352E-06);
  EXPECT_EQ(t.s[2][2], -9.0380380663855708E-07);
  EXPECT_EQ(t.c[3][0], 2.5326564853322355E-06);
  EXPECT_EQ(t.c[40][40], -5.3394327535005685E-68);
  EXPECT_EQ(t.s[40][40], -1.0746875723438578E-68);
  EXPECT_EQ(t.c[0][0], 0.0);  // the file starts at degree 2
}

// Each text spells the same two records, (2, 0) and (3, 1), in another way, so one set of
// expectations serves all the cases. A new case has to keep these two records and their values.
TEST(GravityFile, SeparatorsRecordsAndWhatIsKept) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"commas", "2, 0, -1.0826e-3, 0\r\n3, 1, 2.5e-6, -7e-7\r\n"},
      {"blanks and tabs", "2 0 -1.0826e-3 0\n 3\t1  2.5e-6 -7e-7"},
      {"records across lines", "2,\n0,\n-1.0826e-3\n0 3 1\n2.5e-6,-7e-7\n\n\n"},
      {"trailing comma and blank lines", "2,0,-1.0826e-3,0,\r\n3,1,2.5e-6,-7e-7,\r\n\r\n"},
      {"whole numbers written with a fraction", "2.0, 0.0, -1.0826e-3, 0\n3, 1.0, 2.5e-6, -7e-7\n"},
      {"degree or order above 40 read past", "45, 3, 9, 9\n2, 0, -1.0826e-3, 0\n3, 41, 9, 9\n3, 1, 2.5e-6, -7e-7\n"},
      {"DOS end-of-file mark", "2, 0, -1.0826e-3, 0\r\n3, 1, 2.5e-6, -7e-7\r\n\x1a" "garbage, x\r\n"},
  };
  for (const auto& c : cases) {
    GravityTables t = markedTables();
    const GravityTables before = t;
    const auto error = readGravityRecords(c.text, "T.GRV", t);
    ASSERT_FALSE(error) << c.name << ": " << error->message();
    EXPECT_EQ(t.c[2][0], -1.0826e-3) << c.name;
    EXPECT_EQ(t.s[2][0], 0.0) << c.name;
    EXPECT_EQ(t.c[3][1], 2.5e-6) << c.name;
    EXPECT_EQ(t.s[3][1], -7e-7) << c.name;
    // Everything no record names keeps its value.
    GravityTables expected = before;
    expected.c[2][0] = -1.0826e-3;
    expected.s[2][0] = 0.0;
    expected.c[3][1] = 2.5e-6;
    expected.s[3][1] = -7e-7;
    // Comparing the whole tables shows a stray write as well as a wrong value: the records 45, 3
    // and 3, 41 lie outside the 41 by 41 entries and must leave no trace.
    EXPECT_TRUE(t.c == expected.c && t.s == expected.s) << c.name;
  }
}

// No record at all is no error, whether the text has no bytes, just line ends or blanks, or begins
// with the end-of-file mark.
TEST(GravityFile, AnEmptyFileChangesNothing) {
  for (const char* text : {"", "\r\n\r\n", "  \n", "\x1a"}) {
    GravityTables t = markedTables();
    EXPECT_FALSE(readGravityRecords(text, "T.GRV", t));
    const GravityTables marked = markedTables();
    EXPECT_TRUE(t.c == marked.c && t.s == marked.s);
  }
}

TEST(GravityFile, BrokenRecordsAreReportedWithTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"2, 0, -1e-3, 0\n3, 0, x, 0\n",
       "T.GRV line 2: expected a number (C of degree 3, order 0), found \"x\""},
      {"2, 0, -1e-3, 0\n3, 0, 2e-6,\n",
       "T.GRV line 2: the file ends inside a record; expected S of degree 3, order 0"},
      {"2, 0, -1e-3, 0\n\n3\n\n",
       "T.GRV line 3: the file ends inside a record; expected order m of degree 3"},
      {"2, 0, -1e-3,, 0\n", "T.GRV line 1: expected a number (S of degree 2, order 0), found an empty field"},
      {"2, 0, -1e-3, 0\n3,\n, 0, 1, 2\n",
       "T.GRV line 3: expected a number (order m of degree 3), found an empty field"},
      {"-1, 0, 1, 0\n", "T.GRV line 1: expected a whole number from 0 to 32767 (degree n), found \"-1\""},
      {"2, 40000, 1, 0\n",
       "T.GRV line 1: expected a whole number from 0 to 32767 (order m of degree 2), found \"40000\""},
      {"2a, 0, 1, 0\n", "T.GRV line 1: expected a whole number (degree n), found \"2a\""},
      {"2, 0, 1.0826e-3;, 0\n", "T.GRV line 1: expected a number (C of degree 2, order 0), found \"1.0826e-3;\""},
  };
  for (const auto& c : cases) {
    GravityTables t = markedTables();
    const auto error = readGravityRecords(c.text, "T.GRV", t);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->message(), c.message);
    const GravityTables marked = markedTables();
    // Several texts open with a good record for (2, 0). It must not reach the tables either, so a
    // reader that stores records one at a time as it goes would fail here.
    EXPECT_TRUE(t.c == marked.c && t.s == marked.s) << "changed by: " << c.text;
  }
}

TEST(GravityFile, AFileThatCannotBeOpenedIsReported) {
  GravityTables t;
  const auto error = readGravityFile("/nonexistent/folder/X.GRV", "X.GRV", t);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "X.GRV: the file cannot be opened for reading");
}

}  // namespace
}  // namespace tavo
