// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/PrinterConfig.hpp"

#include <gtest/gtest.h>

#include <array>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

// A PRINTER.DAT of 17 CR LF lines with the four values on lines 8, 11, 14
// and 17 and free text elsewhere.
std::string printerFile(const std::string& kind, const std::string& port, const std::string& density,
                        const std::string& orientation, int lines = 17) {
  std::string out;
  // With 16 lines the loop stops just short of the orientation, so the file is too short while the
  // other three values still stand in their places.
  for (int i = 1; i <= lines; ++i) {
    // The filler ends in a number but is not a whole number itself, so a loader that took its
    // value from a neighbouring line would report a fault instead of passing by chance.
    std::string line = "free text line " + std::to_string(i) + " 99";
    if (i == 8) line = kind;
    if (i == 11) line = port;
    if (i == 14) line = density;
    if (i == 17) line = orientation;
    out += line + "\r\n";
  }
  return out;
}

// The values stand in file order: kind, port, density, orientation. The first three come back as
// written, but the orientation comes back less one, so "2" gives 1, "0" gives -1 and "-5" gives
// -6. That is why "-32767" is the lowest orientation a good file can hold: less one it is -32768,
// the last 16-bit value.
TEST(PrinterConfig, GoodFilesGiveTheirValues) {
  struct Case {
    const char* what;
    std::array<const char*, 4> values;
    PrinterConfig expected;
  };
  const Case cases[] = {
      {"laser LPT1 300 dpi as on screen", {"2", "1", "4", "1"}, {2, 1, 4, 0}},
      {"dot matrix LPT2 turned", {"1", "2", "3", "2"}, {1, 2, 3, 1}},
      {"orientation 0 gives -1", {"2", "3", "0", "0"}, {2, 3, 0, -1}},
      {"leading and trailing blanks", {"   2", "\t1 ", " +4", "-5"}, {2, 1, 4, -6}},
      {"16-bit limits where any number is taken", {"32767", "3", "-32768", "-32767"}, {32767, 3, -32768, -32768}},
      {"a laser density of 0: the dot-matrix streams", {"2", "2", "0", "1"}, {2, 2, 0, 0}},
      {"a density beyond 4 unused by a dot matrix", {"1", "1", "7", "1"}, {1, 1, 7, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testing::CurrentScratchFolder folder;
    folder.write("PRINTER.DAT", printerFile(k.values[0], k.values[1], k.values[2], k.values[3]));
    // No case expects a 9, so a field that the loader failed to set would show up in the
    // comparison.
    PrinterConfig config{9, 9, 9, 9};
    // An empty optional means that there is nothing to report; a fault comes back as a message
    // text.
    EXPECT_EQ(loadPrinterConfig(config), std::nullopt);
    EXPECT_EQ(config, k.expected);
  }
}

TEST(PrinterConfig, FoundInAnyCaseAndLinesAfterSeventeenIgnored) {
  testing::CurrentScratchFolder folder;
  // The file has its full 17 lines before the two extra ones, so this also shows that text after
  // the last value cannot spoil a good file.
  folder.write("printer.dat", printerFile("2", "1", "4", "1", 17) + "garbage\r\nmore\r\n");
  PrinterConfig config;
  EXPECT_EQ(loadPrinterConfig(config), std::nullopt);
  EXPECT_EQ(config, (PrinterConfig{2, 1, 4, 0}));
}

// A missing file is not a fault: the loader gives no message and the caller's values stand.
TEST(PrinterConfig, MissingFileKeepsValues) {
  testing::CurrentScratchFolder folder;
  PrinterConfig config{2, 3, 1, 1};
  EXPECT_EQ(loadPrinterConfig(config), std::nullopt);
  EXPECT_EQ(config, (PrinterConfig{2, 3, 1, 1}));
}

TEST(PrinterConfig, FaultyFilesKeepLastGoodConfigurationAndNameTheLine) {
  struct Case {
    const char* what;
    std::string content;
    std::string messagePart;
  };
  // Each entry spoils one thing and keeps the rest good, so the line number in the message can
  // only come from that fault. An orientation of -32768 fits 16 bits as written, but less one it
  // would be -32769, which does not.
  const Case cases[] = {
      {"fewer than 17 lines", printerFile("2", "1", "4", "1", 16), "has 16 lines"},
      {"not a number", printerFile("laser", "1", "4", "1"), "line 8: \"laser\" is not a whole number"},
      {"text after the number", printerFile("2", "1 LPT1", "4", "1"), "line 11"},
      {"a fraction", printerFile("2", "1", "4.5", "1"), "line 14"},
      {"empty value line", printerFile("2", "1", "4", ""), "line 17"},
      {"out of 16-bit range", printerFile("2", "1", "4", "40000"), "line 17: 40000 is out of range"},
      {"orientation below range after minus one", printerFile("2", "1", "4", "-32768"), "line 17"},
      // Numbers that name no printer (every print went nowhere, without a word).
      {"port 5", printerFile("2", "5", "4", "1"), "line 11: no port 5 (LPT1 to LPT3)"},
      {"port 0", printerFile("1", "0", "4", "1"), "line 11: no port 0"},
      {"port -32768", printerFile("1", "-32768", "4", "1"), "line 11: no port -32768"},
      {"laser density 5", printerFile("2", "1", "5", "1"), "line 14: no laser density 5 (1 to 4)"},
      {"laser density -32768", printerFile("2", "3", "-32768", "1"), "line 14: no laser density -32768"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testing::CurrentScratchFolder folder;
    folder.write("PRINTER.DAT", k.content);
    PrinterConfig config{1, 2, 3, 1};
    const auto message = loadPrinterConfig(config);
    // This has to stop the case, because the checks below read through the optional.
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("PRINTER.DAT"), std::string::npos) << *message;
    EXPECT_NE(message->find(k.messagePart), std::string::npos) << *message;
    EXPECT_LE(message->size(), 76u) << *message;  // fits inside the menu frame
    EXPECT_EQ(config, (PrinterConfig{1, 2, 3, 1}));
  }
}

TEST(PrinterConfig, ShippedExampleIsGood) {
  PrinterConfig config;
  EXPECT_EQ(loadPrinterConfig(config, std::string(TAVO_SOURCE_DIR) + "/examples/PRINTER.DAT"), std::nullopt);
  EXPECT_EQ(config, (PrinterConfig{1, 1, 4, 0}));
}

TEST(PrinterConfig, DensityTexts) {
  // Only 1 to 4 have a text; the neighbours 0 and 5 and a negative index must give an empty one
  // and not read outside the table.
  const std::pair<std::int16_t, const char*> cases[] = {{0, ""}, {1, "075"}, {2, "100"}, {3, "150"},
                                                       {4, "300"}, {5, ""},  {-1, ""}};
  for (const auto& [index, text] : cases) EXPECT_EQ(densityText(index), text) << index;
}

}  // namespace
}  // namespace tavo
