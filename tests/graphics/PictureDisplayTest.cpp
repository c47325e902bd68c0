// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Showing a picture again: a saved plot comes back pixel for pixel with its
// plot coordinates, and every damaged picture is shown as far as it is
// sound, with its notice.

#include "graphics/PictureDisplay.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/ScratchFolderTest.hpp"
#include "SessionFixture.hpp"
#include "graphics/PictureFile.hpp"

namespace tavo {
namespace {

using testing::SessionScreen;
using PictureDisplay = testing::ScratchFolderTest;

// Binary mode keeps the \r\n of parameter files and every image byte unchanged. The temporary
// stream closes at the end of the statement, so the file is complete before a test reads it.
void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Saves the known plot of the adapter's mode as PLOT1 with F2.
void saveKnownPlot(DisplayAdapter adapter) {
  // The keys are queued before run() starts: the return ends the file name and Esc then leaves the
  // session.
  SessionScreen s(adapter);
  s.drawKnownPlot();
  s.press(keyF2);
  s.type("PLOT1\r\x1b");
  s.run();
  // The extension was not typed; the session adds it and keeps the full name.
  EXPECT_EQ(s.pictureName, "PLOT1.PIC");
}

TEST_F(PictureDisplay, APlotSavedWithF2ComesBackAsItWasWithItsCoordinates) {
  for (DisplayAdapter adapter : {DisplayAdapter::vgaColour, DisplayAdapter::hercules, DisplayAdapter::cga}) {
    SessionScreen saver(adapter);
    saver.drawKnownPlot();
    saver.press(keyF2);
    saver.type("PLOT1\r\x1b");
    saver.run();
    const int rows = saver.g.textRows;
    const auto info = *graphicsModeInfo(saver.fb().mode);
    // The screen as written: the plot without the two help rows.
    Framebuffer saved = saver.keys.seen.at(0).pixels;
    for (int y = (rows - 2) * info.charHeight; y < info.height; ++y)
      for (int x = 0; x < info.width; ++x) setPixel(saved, x, y, 0);
    for (int y = 0; y < info.charHeight; ++y)
      for (int x = 0; x < info.charWidth; ++x) setPixel(saved, x, y, pixelAt(saver.fb(), x, y));  // cursor cell

    // A program just started: nothing known of the plot.
    SessionScreen viewer(adapter);
    viewer.press(keyF3);
    viewer.press(keyF1);
    viewer.type("\x1b");
    showPicture(viewer.session, "PLOT1.PIC   ");
    const testing::SeenScreen& shown = viewer.keys.seen.at(0);
    for (int y = 0; y < (rows - 2) * info.charHeight; ++y)
      for (int x = info.charWidth; x < info.width; ++x)
        ASSERT_EQ(pixelAt(shown.pixels, x, y), pixelAt(saved, x, y)) << "mode " << graphicsModeNumber(info.mode) << " " << x << "," << y;
    EXPECT_EQ(viewer.g.xMax, 10.0f);
    EXPECT_EQ(viewer.g.yMax, 100.0f);
    EXPECT_EQ(testing::seenText(viewer.keys.seen.at(1), rows - 1, 5, 40), "X =  5              Y =  50             ");
  }
}

// The return alone accepts the offered name, so the new files are named after the picture shown,
// with its lower-case letters kept.
TEST_F(PictureDisplay, ThePictureNameIsOfferedForTheNextSave) {
  saveKnownPlot(DisplayAdapter::vgaColour);
  // Without this, the parameter file of the first save would satisfy the last check wherever file
  // names ignore case.
  std::filesystem::remove("PLOT1.PAR");
  SessionScreen viewer;
  viewer.press(keyF2);
  viewer.type("\r\x1b");
  showPicture(viewer.session, "plot1.pic");
  EXPECT_TRUE(std::filesystem::exists("plot1.PAR"));
}

// The notice on the last row while the first key is awaited, and the
// session's help line at the next wait.
struct Shown {
  // Trailing blanks are removed, so it can be compared with the plain text.
  std::string notice;
  // Copied after the session has ended, so it tells which axes were left in force.
  GraphicsState state;
  Framebuffer pixels;
  int waits;
};
// Shows one picture from start to end. Each expected notice takes one blank from the key queue,
// and the Esc behind them ends the session.
Shown show(DisplayAdapter adapter, const std::string& name, int notices = 1) {
  SessionScreen s(adapter);
  // Marker values that differ from the parameter files of these tests, so that xMax tells whether
  // a file was taken: 10 if it was, 2 if not.
  s.g.xMin = 1.0f, s.g.xMax = 2.0f, s.g.yMin = 3.0f, s.g.yMax = 4.0f;
  for (int i = 0; i < notices; ++i) s.type(" ");
  s.type("\x1b");
  showPicture(s.session, name);
  const int rows = s.g.textRows;
  Shown out{testing::seenText(s.keys.seen.at(0), rows, 1, 80), s.g, s.keys.seen.at(0).pixels,
            static_cast<int>(s.keys.seen.size())};
  while (!out.notice.empty() && out.notice.back() == ' ') out.notice.pop_back();
  // Waits 0 to notices - 1 belong to the notices, so the wait with index notices is the session's
  // own. With no notice this is the first screen.
  EXPECT_EQ(testing::seenText(s.keys.seen.at(notices), rows - 1, 2, 14), "[Esc] = quit  ") << name;
  return out;
}

// Builds the seven header bytes with the length stored low byte first: 38400 is 9600h and ends the
// header as 00 96. The list of characters is needed because a zero byte would end a string
// literal.
std::string header(std::uint16_t length) {
  return std::string{'\xFD', '\x00', '\xA0', '\x00', '\x00', static_cast<char>(length & 0xFF),
                     static_cast<char>(length >> 8)};
}

// A missing parameter file is no damage: no notice is expected, and the axes set in show() stay.
TEST_F(PictureDisplay, APictureWithoutParametersKeepsTheAxesOfTheLastPlot) {
  writeFile("LONE.PIC", header(38400) + std::string(38400, '\xFF'));
  const Shown s = show(DisplayAdapter::vgaColour, "LONE.PIC", 0);
  EXPECT_EQ(s.state.xMin, 1.0f);
  EXPECT_EQ(s.state.yMax, 4.0f);
  EXPECT_EQ(pixelAt(s.pixels, 300, 300), 15);  // every set bit shows in colour 15
}

TEST_F(PictureDisplay, DamagedPicturesAreShownAsFarAsTheyAreSoundWithANotice) {
  struct Case {
    const char* what;
    DisplayAdapter adapter;
    std::string picture;
    const char* parameters;  // nullptr: no parameter file
    const char* notice;
    bool parametersTaken;
    // At 80 bytes a line, 800 bytes light 10 lines. A full image lights all lines but those of the
    // two help rows: 480 - 32 = 448.
    int litLines;  // screen lines the image lights from the top
  } cases[] = {
      {"an image longer than the screen's memory", DisplayAdapter::egaColour,
       header(38400) + std::string(38400, '\xFF'), "0,10,0,100,14,8,9",
       "BAD.PIC: 38400 picture bytes, more than the 28000 of this screen; shown cut", true, 350 - 2 * 14},
      {"an image shorter than its header says", DisplayAdapter::vgaColour, header(38400) + std::string(800, '\xFF'),
       "0,10,0,100,16,8,12", "BAD.PIC ends after 800 of its 38400 picture bytes", true, 10},
      {"a file shorter than a header", DisplayAdapter::vgaColour, "\xFD\x00\xA0", "0,10,0,100,16,8,12",
       "BAD.PIC is too short to be a picture", true, 0},
      {"six numbers", DisplayAdapter::vgaColour, header(38400) + std::string(38400, '\xFF'), "0,10,0,100,16,8",
       "BAD.PAR does not hold seven plot values; values ignored", false, 480 - 2 * 16},
      {"a mode the adapter cannot show", DisplayAdapter::vgaColour, header(32768) + std::string(32768, '\xFF'),
       "0,10,0,100,14,9,3",
       "BAD.PAR names graphics mode 3, which this display cannot show; values ignored", false,
       0 /* not checked */},
      {"a cell that is not the mode's", DisplayAdapter::vgaColour, header(38400) + std::string(38400, '\xFF'),
       "0,10,0,100,8,8,12",
       "BAD.PAR gives a text cell of 8 x 8, not that of mode 12; values ignored", false,
       480 - 2 * 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("BAD.PIC", c.picture);
    // A case without parameters must not find the file of the case before it.
    std::filesystem::remove("BAD.PAR");
    if (c.parameters) writeFile("BAD.PAR", std::string(c.parameters) + "\r\n");
    const Shown s = show(c.adapter, "BAD.PIC");
    EXPECT_EQ(s.notice, c.notice);
    EXPECT_EQ(s.state.xMax, c.parametersTaken ? 10.0f : 2.0f);
    if (c.litLines > 0) {
      // The last pixel of the last lit line. The mask fits colour 15 to the mode: 15 with 16
      // colours, 1 with two.
      EXPECT_EQ(pixelAt(s.pixels, 639, c.litLines - 1), 15 & (s.pixels.colours - 1));
      if (c.litLines < s.pixels.height - 32) EXPECT_EQ(pixelAt(s.pixels, 639, c.litLines + 1), 0);
    }
  }
}

TEST_F(PictureDisplay, AParameterModeOtherThanTheOpenOneBecomesTheProgramsMode) {
  writeFile("EGA.PIC", header(28000) + std::string(28000, '\xFF'));
  writeFile("EGA.PAR", "0,10,0,100,14,8,9\r\n");
  SessionScreen s;  // VGA: shows mode 9 as well
  s.press(keyF3);
  s.press(keyF1);
  s.type("\x1b");
  showPicture(s.session, "EGA.PIC");
  // Shown unchanged in the open mode 12: 350 lines of 80 bytes.
  const Framebuffer& shown = s.keys.seen.at(0).pixels;
  EXPECT_EQ(shown.mode, GraphicsMode::vga);
  EXPECT_EQ(pixelAt(shown, 5, 349), 15);
  EXPECT_EQ(pixelAt(shown, 5, 350), 0);
  // Cursor mode opens the file's mode, which clears the screen.
  EXPECT_EQ(s.g.screenMode, GraphicsMode::ega);
  EXPECT_EQ(s.keys.seen.at(1).pixels.mode, GraphicsMode::ega);
  EXPECT_EQ(pixelAt(s.keys.seen.at(1).pixels, 5, 5), 0);
}

// The extension is replaced, or added if there is none, in upper case, while the rest of the name
// keeps its letters and loses trailing blanks.
TEST(PictureDisplayNames, TheParameterFileOfAPicture) {
  EXPECT_EQ(parameterFileName("PLOT1.PIC   "), "PLOT1.PAR");
  EXPECT_EQ(parameterFileName("plot1.pic"), "plot1.PAR");
  EXPECT_EQ(parameterFileName("PLOT1"), "PLOT1.PAR");
  EXPECT_EQ(pictureFileNames("PLOT1").picture, "PLOT1.PIC");
  EXPECT_EQ(pictureFileNames("PLOT1.PIC").parameters, "PLOT1.PAR");
  EXPECT_EQ(pictureFileNames("../out/A.B").png, "../out/A.PNG");
  // The dots of the folder part are not taken for the start of an extension.
  EXPECT_EQ(pictureFileNames("../out/A").picture, "../out/A.PIC");
}

}  // namespace
}  // namespace tavo
