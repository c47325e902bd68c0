// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/window/WindowScreen.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "PrivateDisplay.hpp"
#include "ShownPixels.hpp"
#include "platform/PcFont.hpp"

namespace tavo {
namespace {

using testing::expectWindowShows;
using testing::presentSettled;

// Each test builds its WindowScreen in its own body, so SetUp has already put the private server's
// name in DISPLAY by then. The server is a function static: the first test to run starts it and
// later ones reuse it.
class WindowScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string& error = testing::PrivateDisplay::start();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no window is opened when
    // the server is not there.
    ASSERT_TRUE(error.empty()) << error;
  }
};

// A known picture: a frame, a diagonal, a dotted line, a title drawn into
// the framebuffer, and a status row held by the text screen.
void drawKnownPicture(int mode, Framebuffer& fb, TextScreen& screen) {
  // The mode comes first because the lines below take their lower ends from fb.height, which
  // differs between modes.
  setGraphicsMode(fb, graphicsModeOf(mode));
  // With colour 0 no longer black, the undrawn pixels also check that the window goes through the
  // palette.
  if (mode == 12) fb.palette[0] = {0, 0, 42};
  drawLine(fb, 127, 34, 621, 34, 15);
  drawLine(fb, 127, 34, 127, fb.height - 40, 15);
  drawLine(fb, 128, fb.height - 41, 620, 35, 14);
  // The pattern 0x1111 has one bit in four set, so single dots must survive the scaling.
  drawLine(fb, 130, 100, 600, 100, 9, 0x1111);
  drawGraphicsText(fb, 1, 30, "Altitude (km)", 15, 0);
  // The row count must be set before putText, which writes to the last row, screen.rows.
  setScreenRows(screen, graphicsModeInfo(graphicsModeOf(mode))->textRows);
  screen.graphicsMode = graphicsModeOf(mode);
  putText(screen, screen.rows, 2, "[F1] = text mode  [F2] = print", makeAttribute(colourBrightWhite, colourBlack));
}

// The status row written over the framebuffer.
TEST_F(WindowScreenTest, ShowsTheFramebufferScaledAtFourToThree) {
  WindowScreen window;
  // One window serves all the modes, so it also has to follow each change of picture size.
  for (int mode : {12, 11, 9, 10, 3, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Framebuffer fb;
    TextScreen screen;
    drawKnownPicture(mode, fb, screen);
    presentSettled(window, screen, fb);
    // The status row is drawn into a copy; fb itself never holds it, so the window must have
    // merged it in from the text screen.
    Framebuffer expected = fb;
    drawGraphicsText(expected, screen.rows, 2, "[F1] = text mode  [F2] = print", 15, 0);
    const int scale = expectWindowShows(window, expected);
    // For 640 pixels the scale is min(1920 / 640, 1080 / 480) = min(3, 2) = 2. Other widths have
    // no fixed scale here, but their pixels are still compared.
    if (fb.width == 640) {
      EXPECT_EQ(scale, 2) << "a 1920 x 1080 display fits twice the 640-pixel screens";
    }
  }
}

TEST_F(WindowScreenTest, ShowsTheTextScreenWithTheCursor) {
  WindowScreen window;
  TextScreen screen;
  Framebuffer none;
  setColours(screen, colourBrightWhite, colourBlue);
  clearWholeScreen(screen);
  putText(screen, 1, 1, "\xDB", makeAttribute(14, colourBlue));  // a full block in yellow
  locate(screen, 3, 5);
  window.present(screen, none, true);
  int w = 0, h = 0;
  const auto shown = window.shownPixels(w, h);
  // These sizes must hold before any pixel is read, since the lookup below uses 1280 as its row
  // length.
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 960);  // 640 x 400 at 4:3, twice
  auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)] | 0xFF000000u; };
  // A text cell is 8 x 16 and appears 16 pixels wide and 38.4 high, so (4, 10) lies in the first
  // cell and (100, 100) in the blank one at row 3, column 7.
  EXPECT_EQ(at(4, 10), 0xFFFFFF55u);   // inside the block
  EXPECT_EQ(at(100, 100), 0xFF0000AAu);  // blue background
  // The cursor underline: lines 14 and 15 of the cell at row 3, column 5.
  const int cursorTop = (2 * 16 + 14) * 960 / 400 + 1;
  EXPECT_EQ(at(4 * 16 + 3, cursorTop), 0xFFFFFFFFu);
  EXPECT_EQ(at(4 * 16 + 3, cursorTop - 8), 0xFF0000AAu);
}

// The modifiers travel inside the event and SDL's global state stays untouched. SDL_PushEvent
// copies the event, so a local one is enough.
void pushKeyDown(SDL_Keycode key, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// An SDL text event has no modifier field, so the modifiers go into SDL's global state, which the
// caller has to reset.
void pushText(const char* text, Uint16 mod) {
  SDL_SetModState(static_cast<SDL_Keymod>(mod));
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  SDL_PushEvent(&e);
}

TEST_F(WindowScreenTest, KeysOfTheWindowAsPcKeys) {
  WindowScreen window;
  struct Case {
    SDL_Keycode key;
    const char* text;  // a text-input event instead of a key-down one
    Uint16 mod;
    std::optional<KeyEvent> want;  // nothing: the event gives no key
  };
  // KeyEvent holds the code, then Shift, then Ctrl; Alt shows only in the code. The negative
  // numbers are the PC's extended key codes with the sign changed, such as 84 for Shift+F1.
  const Case cases[] = {
      {SDLK_RIGHT, nullptr, 0, KeyEvent{keyRight}},
      {SDLK_RIGHT, nullptr, KMOD_LSHIFT, KeyEvent{keyRight, true, false}},
      {SDLK_RIGHT, nullptr, KMOD_LCTRL, KeyEvent{keyCtrlRight, false, true}},
      {SDLK_LEFT, nullptr, KMOD_RCTRL, KeyEvent{keyCtrlLeft, false, true}},
      {SDLK_UP, nullptr, KMOD_LCTRL, KeyEvent{keyCtrlUp, false, true}},
      {SDLK_PAGEUP, nullptr, KMOD_LCTRL, KeyEvent{keyCtrlPgUp, false, true}},
      {SDLK_END, nullptr, 0, KeyEvent{keyEnd}},
      {SDLK_DELETE, nullptr, 0, KeyEvent{keyDel}},
      {SDLK_F1, nullptr, 0, KeyEvent{keyF1}},
      {SDLK_F1, nullptr, KMOD_LSHIFT, KeyEvent{-84, true, false}},
      {SDLK_F10, nullptr, KMOD_LCTRL, KeyEvent{-103, false, true}},
      {SDLK_F2, nullptr, KMOD_LALT, KeyEvent{-105}},
      {SDLK_F12, nullptr, 0, KeyEvent{keyF12}},
      {SDLK_TAB, nullptr, 0, KeyEvent{keyTab}},
      {SDLK_TAB, nullptr, KMOD_LSHIFT, KeyEvent{keyShiftTab, true, false}},
      {SDLK_RETURN, nullptr, KMOD_LCTRL, KeyEvent{keyEnter, false, true}},
      {SDLK_KP_ENTER, nullptr, 0, KeyEvent{keyEnter}},
      {SDLK_l, nullptr, KMOD_LCTRL, KeyEvent{keyCtrlL, false, true}},
      {SDLK_BACKSPACE, nullptr, 0, KeyEvent{keyBackspace}},
      {SDLK_ESCAPE, nullptr, 0, KeyEvent{keyEsc}},
      {SDLK_KP_4, nullptr, 0, KeyEvent{keyLeft}},  // Num Lock off: the cursor key
      {SDLK_KP_6, nullptr, KMOD_LSHIFT, KeyEvent{keyRight, true, false}},
      {SDLK_KP_4, nullptr, KMOD_NUM, std::nullopt},  // Num Lock on: the digit comes as text
      {SDLK_a, nullptr, 0, std::nullopt},
      {SDLK_LSHIFT, nullptr, KMOD_LSHIFT, std::nullopt},
      {0, "a", 0, KeyEvent{'a'}},
      {0, "A", KMOD_LSHIFT, KeyEvent{'A', true, false}},
      {0, "4", KMOD_NUM, KeyEvent{'4'}},
      {0, "\xC3\xA9", 0, KeyEvent{130}},   // e acute
      {0, "\xC2\xB0", 0, KeyEvent{248}},   // degree sign
      {0, "\xE2\x82\xAC", 0, std::nullopt},  // the euro sign is not in code page 437
  };
  // F9 follows every case and is not a case itself. An event that should give no key is proved
  // silent when the next key read is F9, and waitKey has something to return.
  const KeyEvent marker{keyF9};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? std::string("text ") + c.text : "key " + std::to_string(c.key) + " mod " + std::to_string(c.mod));
    if (c.text) {
      pushText(c.text, c.mod);
    } else {
      pushKeyDown(c.key, c.mod);
    }
    pushKeyDown(SDLK_F9, 0);
    if (c.want) {
      EXPECT_EQ(window.waitKey(), *c.want);
    }
    EXPECT_EQ(window.waitKey(), marker);
    // Without this, the modifiers set by a text case would still be in force for the next one.
    SDL_SetModState(KMOD_NONE);
  }
  // The modifier state of the key read last.
  pushKeyDown(SDLK_DOWN, KMOD_LSHIFT | KMOD_LCTRL);
  EXPECT_EQ(window.waitKey().code, keyCtrlDown);
  // Only the event carried Shift and Ctrl, as the global state was reset, so these answers must
  // come from the key just read.
  EXPECT_TRUE(window.shiftHeld());
  EXPECT_TRUE(window.ctrlHeld());
}

TEST_F(WindowScreenTest, ClosingTheWindowIsEsc) {
  for (bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "beside a terminal" : "alone");
    WindowScreen window(beside);
    TextScreen screen;
    Framebuffer fb;
    window.present(screen, fb, true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    // The event names its window by SDL's id, so it is addressed to this one.
    e.window.windowID = window.windowId();
    SDL_PushEvent(&e);
    EXPECT_EQ(window.waitKey(), KeyEvent{keyEsc});
    EXPECT_EQ(window.shown(), !beside);
    // Beside a terminal, the window comes back with the next graphics screen.
    window.present(screen, fb, true);
    // A text screen alone must not bring back a window closed beside a terminal; the one used
    // alone never went away.
    EXPECT_EQ(window.shown(), !beside);
    setGraphicsMode(fb, GraphicsMode::vga);
    screen.graphicsMode = GraphicsMode::vga;
    window.present(screen, fb, true);
    EXPECT_TRUE(window.shown());
  }
}

}  // namespace
}  // namespace tavo
