// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// The picture file pair: header and image bytes, the parameter line to the
// byte, reading both back, and what a damaged pair gives.

#include "graphics/PictureFile.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/ScratchFolderTest.hpp"

namespace tavo {
namespace {

using PictureFileTest = testing::ScratchFolderTest;

// Both lines use odd colours, so each drawn pixel has bit 0 set, the bit the round trip compares.
// The diagonal touches the first and the last pixel of the screen, so an image cut short or with
// shifted rows cannot match.
Framebuffer screenWithDiagonal(int mode) {
  Framebuffer fb;
  setGraphicsMode(fb, graphicsModeOf(mode));
  drawLine(fb, 0, 0, fb.width - 1, fb.height - 1, 15);
  drawLine(fb, 3, 0, 3, fb.height - 1, 7);  // colour 7 keeps bit 0: drawn
  return fb;
}

// Takes the mode's values from the mode table and leaves the axis limits at their defaults. The
// mode must be in the table, since the lookup is dereferenced without a check.
GraphicsState stateFor(int mode) {
  GraphicsState state;
  auto info = graphicsModeInfo(graphicsModeOf(mode));
  state.screenMode = graphicsModeOf(mode);
  state.displaySegment = info->displaySegment;
  state.displayBytes = info->displayBytes;
  state.charHeight = static_cast<std::int16_t>(info->charHeight);
  state.charWidth = static_cast<std::int16_t>(info->charWidth);
  return state;
}

std::string fileText(const std::filesystem::path& path) {
  // Binary, so that the \r\n of the parameter line arrives as the two bytes on disk on every
  // platform.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PictureFileTest, ThePairOfEveryModeReadsBackAsTheScreen) {
  for (int mode : {2, 3, 9, 10, 11, 12}) {
    SCOPED_TRACE(mode);
    Framebuffer fb = screenWithDiagonal(mode);
    GraphicsState state = stateFor(mode);
    // The writer returns a message on failure and nothing on success, hence ASSERT_FALSE for a
    // pair that was written.
    ASSERT_FALSE(writePicturePair(fb, state, "PLOT1.PIC", "PLOT1.PAR"));

    std::string bytes = fileText("PLOT1.PIC");
    auto info = graphicsModeInfo(graphicsModeOf(mode));
    // Seven header bytes come before the image. In mode 9 that is 7 + 28000 = 28007 bytes, with
    // the length 6D60h stored as 60h, 6Dh.
    ASSERT_EQ(bytes.size(), 7u + info->displayBytes);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFD);
    // The low byte comes first. Without the casts a byte such as A0h could be negative as a plain
    // char, and its sign bits would spoil the joined number.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]) | static_cast<unsigned char>(bytes[2]) << 8, info->displaySegment);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]) | static_cast<unsigned char>(bytes[6]) << 8, info->displayBytes);

    auto back = readPictureFile("PLOT1.PIC");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->truncated);
    EXPECT_EQ(back->image, displayMemoryImage(fb));
    Framebuffer shown;
    setGraphicsMode(shown, graphicsModeOf(mode));
    loadDisplayMemoryImage(shown, back->image);
    // The file holds one bit per pixel, so colours are not compared: a pixel must come back lit
    // exactly where bit 0 of its old colour was set.
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x)
        ASSERT_EQ(pixelAt(shown, x, y) != 0, (pixelAt(fb, x, y) & 1) != 0) << x << "," << y;
  }
}

TEST_F(PictureFileTest, TheParameterLineIsExactToTheByte) {
  GraphicsState state = stateFor(12);
  state.xMin = 0.0f;
  state.xMax = 0.5f;
  state.yMin = -1.25f;
  state.yMax = 12345678.0f;
  // The order is x ends, y ends, cell height, cell width, mode. A zero before the decimal point is
  // dropped, and 12345678 is rounded to seven digits with an exponent.
  EXPECT_EQ(parameterFileLine(state), "0,.5,-1.25,1.234568E+07,16,8,12\r\n");
  state.xMin = -0.5f;
  state.xMax = 6640.f;
  state.yMin = 0.0001f;
  state.yMax = 7000.f;
  state.charHeight = 14;
  state.screenMode = GraphicsMode::ega;
  EXPECT_EQ(parameterFileLine(state), "-.5,6640,.0001,7000,14,8,9\r\n");

  // The framebuffer is in mode 12 while the state says mode 9 with 14-line cells. The line written
  // shows that the parameters come from the state alone.
  ASSERT_FALSE(writePicturePair(screenWithDiagonal(12), state, "P.PIC", "P.PAR"));
  EXPECT_EQ(fileText("P.PAR"), "-.5,6640,.0001,7000,14,8,9\r\n");
  auto p = readPictureParameters("P.PAR");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->xMin, -0.5f);
  EXPECT_EQ(p->xMax, 6640.f);
  EXPECT_EQ(p->yMin, 0.0001f);
  EXPECT_EQ(p->yMax, 7000.f);
  EXPECT_EQ(p->charHeight, 14);
  EXPECT_EQ(p->charWidth, 8);
  EXPECT_EQ(p->screenMode, GraphicsMode::ega);
}

// A text is taken whole or not at all: one bad field among the seven leaves the result without a
// value.
TEST(PictureParameters, TextsThatAreNoParameterFile) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"0,1,2,3,16,8,12\r\n", true},
      {"0\r\n1\r\n2\r\n3\r\n16\r\n8\r\n12\r\n", true},  // line ends separate too
      {" 0, 1.5 ,2D+01,3,14,8,9", true},                  // blanks, D exponent, no line end
      {"0,1,2,3,16,8", false},                            // six numbers
      {"", false},
      {"0,1,2,3,16,8,X", false},      // not a number
      {"0,1,,3,16,8,12", false},      // an empty field
      {"0,1,2,3,16,8,12.5", false},   // a mode that is no whole number
      {"0,1,2,3,16,8,99999", false},  // beyond 16 bits
      {"0,1e39,2,3,16,8,12", false},  // beyond single precision
  };
  for (const auto& c : cases) EXPECT_EQ(parsePictureParameters(c.text).has_value(), c.accepted) << c.text;
}

TEST_F(PictureFileTest, ShortAndMissingPicturesAreSaid) {
  EXPECT_FALSE(readPictureFile("NONE.PIC"));
  // The length 7 is needed because the header contains zero bytes, at the first of which a plain C
  // string would end. The last two bytes, 00h and 96h, declare 9600h = 38400 image bytes, of which
  // three follow.
  std::ofstream("SHORT.PIC", std::ios::binary) << std::string("\xFD\x00\xA0\x00\x00\x00\x96", 7) << "abc";
  auto shortPicture = readPictureFile("SHORT.PIC");
  ASSERT_TRUE(shortPicture);
  EXPECT_TRUE(shortPicture->truncated);
  EXPECT_EQ(shortPicture->declaredLength, 0x9600);
  EXPECT_EQ(shortPicture->image.size(), 3u);
  std::ofstream("HEAD.PIC", std::ios::binary) << "\xFD\x00";
  // A file too short for its header still gives a value, truncated and with an empty image, which
  // tells it apart from a missing file.
  auto head = readPictureFile("HEAD.PIC");
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->truncated);
  EXPECT_TRUE(head->image.empty());
}

TEST_F(PictureFileTest, AnUnwritablePictureNamesTheFileAndWritesNoParameters) {
  // A directory cannot be opened as a file for writing, so the failure does not depend on the
  // rights of the user who runs the test.
  std::filesystem::create_directory("DIR.PIC");
  auto failure = writePicturePair(screenWithDiagonal(12), stateFor(12), "DIR.PIC", "DIR.PAR");
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("DIR.PIC"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("DIR.PAR"));
}

}  // namespace
}  // namespace tavo
