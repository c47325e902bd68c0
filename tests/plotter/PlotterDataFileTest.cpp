#include "plotter/PlotterDataFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchFolderTest.hpp"
#include "reports/OutputTables.hpp"

namespace tavo {
namespace {

std::string secondHeaderLine(int fileNumber, bool eventMode, int eventCode) {
  RunSettings s;
  s.inputFileName = "TEST.IN";
  s.outputFiles[static_cast<std::size_t>(fileNumber - 1)] = {true, "T.OUT"};
  s.eventMode = eventMode;
  s.eventCode = eventCodeOf(static_cast<std::int16_t>(eventCode));
  const std::string h = outputHeaderLines(fileNumber, s);
  const std::size_t a = h.find("\r\n") + 2;
  return h.substr(a, h.find("\r\n", a) - a);
}

TEST(PlotterFileKind, EveryHeaderTheProgramWritesGivesItsKind) {
  struct Case {
    int fileNumber;
    bool eventMode;
    int eventCode;
    int kind, columns, group;
  };
  const Case cases[] = {
      {1, false, 0, 1, 9, 0},  {2, false, 0, 2, 6, 1},  {3, false, 0, 3, 9, 2}, {5, false, 0, 4, 5, 3},
      {5, true, 13, 5, 5, 3},  {4, false, 0, 6, 5, 4},  {4, true, 11, 7, 5, 4}, {4, true, 12, 7, 5, 4},
      {6, false, 0, 0, 0, -1},  // Sun/Moon sensor: yaw and pitch, none of the keywords
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "file " << c.fileNumber << " event code " << c.eventCode);
    const int kind = plotterFileKind(secondHeaderLine(c.fileNumber, c.eventMode, c.eventCode));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(plotterColumnCount(kind), c.columns);
    if (c.group >= 0) {
      EXPECT_EQ(plotterLabelGroup(kind), c.group);
    }
  }
  // The keywords are case-sensitive: an element file's "Arg latitude" is no ground track.
  EXPECT_EQ(plotterFileKind("   Time   Arg latitude   latitude   rx   azimuth"), unplottableFile);
}

TEST(PlotterRow, FieldsAreReadAsThePicturesWriteThem) {
  struct Case {
    const char* line;
    int kind;
    RowFault fault;
    double column2, lastColumn;  // columns 2 and the kind's last one
  };
  const Case cases[] = {
      {" 1/ 5/1994, 12:30:00,     0.0000000,   6778.137000,  0.0010000000,  51.60000000,  30.00000000,  "
       "45.00000000,  10.00000000,  40.00000000,   9.98011607",
       1, RowFault::none, 6778.137, 9.98011607},
      {" 1/ 5/1994, 12:30:00,     0.0000000,  1.756188D+03,  5.579678D+03,  3.411113D+03,  6.771462D+03, "
       "-6.071306D+00, -9.051380D-01,  4.608980D+00,  7.676114d+00",
       3, RowFault::none, 1756.188, 7.676114},
      // A value too wide for its picture carries a "%".
      {" 1/ 5/1994, 12:30:00,     0.0000000, %-151.60000000,   4.99982580,  1.8D+03, -6.6D+00,   Rise", 5,
       RowFault::none, -151.6, -6.6},
      // The event text may be empty; what follows the kind's fields is ignored.
      {"a, b, 1.5, 2, 3, 4, 5,, extra", 7, RowFault::none, 2.0, 5.0},
      {"a, b, 1.5, 2, 3, 4, 5", 4, RowFault::none, 2.0, 5.0},
      {"a, b, 1.5, 2, 3, 4, 5", 5, RowFault::tooFewFields, 0, 0},  // no event field
      {"a, b, 1.5, 2, 3, 4", 6, RowFault::tooFewFields, 0, 0},
      {"a, b, 1.5, 2, 3, 4, ", 6, RowFault::notANumber, 0, 0},  // an empty number
      {"a, b, 1.5, 2, x3, 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, 3 4, 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, 1D999, 4, 5", 6, RowFault::notANumber, 0, 0},  // no finite double
      {"a, b, 1.5, 2, 3D, 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, ., 4, 5", 6, RowFault::notANumber, 0, 0},
      {"a, b, 1.5, 2, nan, 4, 5", 6, RowFault::notANumber, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlotterRow row{};
    row[3] = -7.0;
    EXPECT_EQ(parsePlotterRow(c.line, c.kind, row), c.fault);
    if (c.fault == RowFault::none) {
      EXPECT_DOUBLE_EQ(row[4], c.column2);
      EXPECT_DOUBLE_EQ(row[static_cast<std::size_t>(plotterColumnCount(c.kind) + 2)], c.lastColumn);
    } else {
      EXPECT_EQ(row[3], -7.0) << "a faulty row leaves the buffer as it was";
    }
  }
}

struct TableLineReaderTest : testing::ScratchFolderTest {
  std::vector<std::string> linesOf(const std::string& bytes, std::vector<bool>* cut = nullptr) {
    std::ofstream("F.OUT", std::ios::binary) << bytes;
    TableLineReader reader;
    EXPECT_TRUE(reader.open("F.OUT"));
    std::vector<std::string> lines;
    std::string line;
    while (reader.nextLine(line)) {
      lines.push_back(line);
      if (cut) cut->push_back(reader.lastLineCut());
      EXPECT_EQ(reader.lineNumber(), static_cast<long long>(lines.size()));
    }
    EXPECT_EQ(reader.failure(), "");
    return lines;
  }
};

TEST_F(TableLineReaderTest, LineEndsOfEveryKindAndTheDosEndOfFileMark) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf(""), Lines{});
  EXPECT_EQ(linesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(linesOf("a\nb\rc\r\n\r\nd"), (Lines{"a", "b", "c", "", "d"}));  // last line without a line end
  EXPECT_EQ(linesOf("a\r\nb\r\n\x1A"), (Lines{"a", "b"}));
  EXPECT_EQ(linesOf("a\r\nb\x1A\r\nc\r\n"), (Lines{"a", "b"}));
}

TEST_F(TableLineReaderTest, LongLinesAreCutAndLinesCrossBlockBoundaries) {
  // A first line of 65535 characters puts its CR at the end of the reader's
  // first 64 KiB block and its LF at the start of the next; lines of 999
  // characters then end at ever other offsets of the blocks.
  const std::string longLine(65535, 'x');
  std::string bytes = longLine + "\r\n";
  std::vector<std::string> expected{longLine.substr(0, maxTableLineLength)};
  for (int i = 0; i < 200; ++i) {
    std::string line(999, static_cast<char>('a' + i % 26));
    expected.push_back(line);
    bytes += line + "\r\n";
  }
  bytes += "after";
  expected.push_back("after");
  std::vector<bool> cut;
  EXPECT_EQ(linesOf(bytes, &cut), expected);
  ASSERT_EQ(cut.size(), 202u);
  EXPECT_TRUE(cut[0]);
  EXPECT_FALSE(cut[1]);
  EXPECT_FALSE(cut[201]);
}

TEST_F(TableLineReaderTest, FilesThatCannotBeReadSayWhy) {
  TableLineReader reader;
  EXPECT_FALSE(reader.open("MISSING.OUT"));
  EXPECT_NE(reader.failure(), "");
  std::string line;
  EXPECT_FALSE(reader.nextLine(line));

  // A folder opens but every read of it fails: the end of the file, with the reason.
  std::filesystem::create_directory("DIR.OUT");
  ASSERT_TRUE(reader.open("DIR.OUT"));
  EXPECT_FALSE(reader.nextLine(line));
  EXPECT_NE(reader.failure(), "");
}

}  // namespace
}  // namespace tavo
