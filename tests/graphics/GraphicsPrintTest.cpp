// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Printing the graphics screen: every stream decoded back into dots must be
// the screen (turned by 90 degrees in the other orientation), small screens
// give exactly the kept bytes, and the print command's form feed and
// failures.

#include "graphics/GraphicsPrint.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PrintStreamDecoder.hpp"
#include "support/ScratchFolderTest.hpp"
#include "SessionFixture.hpp"
#include "graphics/GraphicsText.hpp"

namespace tavo {
namespace {

using testing::DotPage;
using testing::SessionScreen;

const char* const dotMatrix = "";
const char* const laser150 = "150";

struct ModeCase {
  DisplayAdapter adapter;
  int mode;
};
constexpr ModeCase modes[] = {{DisplayAdapter::cga, 2},           {DisplayAdapter::hercules, 3},
                              {DisplayAdapter::egaColour, 9},     {DisplayAdapter::egaMonochrome, 10},
                              {DisplayAdapter::vgaMonochrome, 11}, {DisplayAdapter::vgaColour, 12}};

// Where the printer puts the dot of screen pixel (x, y). As shown, the last
// band of fewer than 8 lines has its lines in the low bits of its bytes, so
// the printer puts them at the bottom of its band. Turned, the left edge of
// the screen runs along the top of the page and its bottom edge along the
// left margin; the 200-line mode prints every line twice.
struct Dot {
  int column, row;
};
Dot dotOf(int x, int y, int height, bool turned, bool dotMatrixKind, int copy = 0) {
  if (turned) {
    const int column = height - 1 - y;
    return {height == 200 && dotMatrixKind ? 2 * column + copy : column, x};
  }
  const int lastBandLines = height % 8;
  if (dotMatrixKind && lastBandLines != 0 && y >= height - lastBandLines) return {x, y + 8 - lastBandLines};
  return {x, y};
}

TEST(GraphicsPrint, EveryStreamDecodesToTheScreenInEveryMode) {
  for (const ModeCase& m : modes) {
    SessionScreen s(m.adapter);
    s.drawKnownPlot();
    writeGraphicsText(s.console, s.g, 5, 70, "Note");
    ASSERT_EQ(s.fb().mode, graphicsModeOf(m.mode));
    for (const char* density : {dotMatrix, laser150})
      for (int orientation : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "mode " << m.mode << (*density ? " laser" : " dot matrix")
                                        << (orientation ? " turned" : " as shown"));
        const std::string stream = graphicsPrintStream(s.fb(), density, orientation);
        const bool dots = *density == 0;
        const DotPage page = dots ? testing::decodeEscP(stream) : testing::decodePcl(stream);
        const int copies = dots && orientation && graphicsModeOf(m.mode) == GraphicsMode::cga ? 2 : 1;
        long lit = 0;
        for (int y = 0; y < s.fb().height; ++y)
          for (int x = 0; x < s.fb().width; ++x) {
            const bool on = pixelAt(s.fb(), x, y) != 0;
            lit += on;
            for (int copy = 0; copy < copies; ++copy) {
              const Dot d = dotOf(x, y, s.fb().height, orientation != 0, dots, copy);
              ASSERT_EQ(page.at(d.column, d.row), on) << "pixel " << x << ", " << y;
            }
          }
        long printed = 0;
        for (const auto& row : page.dots)
          for (bool dot : row) printed += dot;
        EXPECT_EQ(printed, lit * copies) << "dots beyond the screen";
        EXPECT_GT(lit, 1000);
        if (!dots) EXPECT_EQ(page.density, "150");
      }
  }
}

TEST(GraphicsPrint, TheBandsOfA640By350DotMatrixPrint) {
  SessionScreen s(DisplayAdapter::egaColour);
  s.drawKnownPlot();
  const std::string stream = graphicsPrintStream(s.fb(), dotMatrix, 0);
  // 43 full bands and one of 6 lines, each CR LF ESC L 720 and 720 bytes.
  EXPECT_EQ(testing::decodeEscP(stream).bands, 44);
  EXPECT_EQ(stream.size(), 3u + 44u * (6u + 720u));
  EXPECT_EQ(stream.substr(0, 9), std::string("\x1b\x33\x18\r\n\x1bL\xD0\x02", 9));
}

TEST(GraphicsPrint, TheTurnedHerculesPrintGivesEveryColumnTheCountItAnnounces) {
  SessionScreen s(DisplayAdapter::hercules);
  s.drawKnownPlot();
  const std::string stream = graphicsPrintStream(s.fb(), dotMatrix, 1);
  // 90 byte columns of 350 dots: 348 lines and two blank ones.
  ASSERT_EQ(stream.size(), 3u + 90u * (6u + 350u));
  for (std::size_t c = 0; c < 90; ++c)
    ASSERT_EQ(stream.substr(3 + c * 356, 6), std::string("\r\n\x1bK\x5E\x01", 6)) << c;
  EXPECT_LE(testing::decodeEscP(stream).width, 348);  // the two blank columns print nothing
}

// A 16 x 10 screen with a frame, a diagonal and one lone pixel: small enough
// to read its print streams byte by byte.
Framebuffer smallScreen() {
  Framebuffer fb;
  fb.mode = GraphicsMode::cga;
  fb.width = 16;
  fb.height = 10;
  fb.colours = 2;
  fb.pixels.assign(160, 0);
  drawLine(fb, 0, 0, 15, 0, 1);
  drawLine(fb, 0, 0, 0, 9, 1);
  drawLine(fb, 0, 9, 9, 0, 1);
  setPixel(fb, 13, 6, 1);
  return fb;
}

std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GraphicsPrint, SmallScreenStreamsMatchTheKeptBytes) {
  const std::filesystem::path dir = std::filesystem::path(TAVO_TEST_DATA_DIR) / "golden" / "printer";
  const bool update = std::getenv("TAVO_UPDATE_GOLDEN") != nullptr;
  struct Case {
    const char* file;
    const char* density;
    int orientation;
  } cases[] = {{"small_dot_matrix_shown.prn", dotMatrix, 0},
               {"small_dot_matrix_turned.prn", dotMatrix, 1},
               {"small_laser_shown.prn", "300", 0},
               {"small_laser_turned.prn", "075", 1}};
  const Framebuffer fb = smallScreen();
  for (const Case& c : cases) {
    const std::string stream = graphicsPrintStream(fb, c.density, c.orientation);
    if (update) {
      std::filesystem::create_directories(dir);
      std::ofstream(dir / c.file, std::ios::binary) << stream;
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(dir / c.file)) << c.file;
    EXPECT_EQ(stream, readBytes(dir / c.file)) << c.file;
  }
}

// Port 1 as a sink that takes `good` bytes and then fails.
struct RecordingPort {
  std::string taken;
  int attempts = 0;
  std::size_t good = static_cast<std::size_t>(-1);
  void attach(Console& console, int port = 1) {
    console.printers.mapPortToSink(port, [this](std::uint8_t b) {
      ++attempts;
      if (taken.size() >= good && b != 12) return false;
      taken.push_back(static_cast<char>(b));
      return true;
    });
  }
};

TEST(PrintAndFeed, ALaserPrintAt150DotsEndsWithOneFormFeedAndLeavesOutTheBottomRows) {
  SessionScreen s;
  s.drawKnownPlot();
  centreGraphicsLine(s.console, s.g, "help text that is not printed", s.g.textRows);
  writeGraphicsText(s.console, s.g, s.g.textRows - 1, 1, "nor this");
  s.printer = {2, 1, 3, 0};
  RecordingPort port;
  port.attach(s.console);
  EXPECT_TRUE(printAndFeed(s.console, s.g, s.printer));
  EXPECT_EQ(port.taken.substr(0, 12), "\x1b*t150R\x1b*r1A");
  EXPECT_EQ(port.taken.substr(port.taken.size() - 5), "\x1b*rB\x0c");
  const DotPage page = testing::decodePcl(port.taken);
  EXPECT_EQ(page.formFeeds, 1);
  for (int y = (s.g.textRows - 2) * 16; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_FALSE(page.at(x, y)) << x << ", " << y;
  EXPECT_EQ(textAt(s.console.screen, s.g.textRows, 1, 80), std::string(80, ' '));
}

TEST(PrintAndFeed, TheConfigurationChoosesStreamAndPort) {
  struct Case {
    PrinterConfig config;
    int port;
    const char* density;  // nullptr: dot matrix
    int orientation;
  } cases[] = {
      {{1, 2, 4, 0}, 2, nullptr, 0},  // dot matrix whatever the density
      {{2, 3, 4, 1}, 3, "300", 1},
      {{2, 1, 0, 0}, 1, nullptr, 0},  // no density text: dot matrix
      {{0, 0, 0, -1}, 1, nullptr, -1},  // no PRINTER.DAT: LPT1; -1 prints turned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    SessionScreen s;
    s.drawKnownPlot();
    s.printer = c.config;
    RecordingPort port;
    port.attach(s.console, c.port);
    clearGraphicsLine(s.console, s.g, s.g.textRows);
    clearGraphicsLine(s.console, s.g, s.g.textRows - 1);
    const std::string expected = graphicsPrintStream(s.fb(), c.density ? c.density : "", c.orientation) + "\x0c";
    EXPECT_TRUE(printAndFeed(s.console, s.g, s.printer));
    EXPECT_EQ(port.taken, expected);
  }
}

TEST(PrintAndFeed, APortThatFailsMidDumpStopsTheDumpAndStillGetsTheFormFeed) {
  SessionScreen s;
  s.drawKnownPlot();
  s.printer = {1, 1, 0, 0};
  const PrinterConfig configured = s.printer;
  RecordingPort port;
  port.good = 1000;
  port.attach(s.console);
  EXPECT_FALSE(printAndFeed(s.console, s.g, s.printer));
  EXPECT_EQ(port.attempts, 1002);  // 1000 bytes, the one that failed, the form feed
  EXPECT_EQ(port.taken.size(), 1001u);
  EXPECT_EQ(port.taken.back(), '\x0c');
  EXPECT_EQ(s.printer, configured);
}

using PrintToFile = testing::ScratchFolderTest;

TEST_F(PrintToFile, TheDefaultPortAppendsTheJobToLpt1Prn) {
  SessionScreen s(DisplayAdapter::cga);
  s.drawKnownPlot();
  ASSERT_TRUE(printAndFeed(s.console, s.g, s.printer));
  s.console.printers.closeAll();
  const std::string written = readBytes("LPT1.PRN");
  EXPECT_EQ(written, graphicsPrintStream(s.fb(), "", 0) + "\x0c");
}

}  // namespace
}  // namespace tavo
