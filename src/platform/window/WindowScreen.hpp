// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window presenter and keyboard (SDL2).
//
// Shows the screen (platform/window/WindowPicture.hpp) pixel-exact in a
// desktop window, scaled by a whole factor to fit the display at first and
// then the window as the user sizes it, at the 4:3 aspect of the original
// displays, black around. Keys typed into the window come back as PC key
// events (platform/window/WindowKeys.hpp); Ctrl+C ends the program as on the
// terminal (SIGINT). Closing the window is Esc: with hideOnClose the window
// then goes away until the program next opens a graphics screen (the
// terminal beside it carries on), otherwise it stays.
//
// Drawing is throttled like the terminal's: present(force = false) draws at
// most about 30 times a second and only when the screen changed; pollKey
// looks at the window's events at most every 2 ms.
//
// One object per process. SDL's own signal handlers are left out, so that
// SIGINT and SIGTERM keep the meaning the rest of the program gives them.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Keyboard.hpp"
#include "platform/window/WindowPlugin.hpp"
#include "platform/window/WindowPicture.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tavo {

// The window could not be opened (no display, no video driver); what() says why.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowScreen : public DesktopWindow {
 public:
  explicit WindowScreen(bool hideOnClose = false);
  ~WindowScreen() override;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  void present(const TextScreen& screen, const Framebuffer& framebuffer, bool force) override;
  void suspend() override {}
  void resume() override;  // drops what was typed into the window meanwhile

  std::optional<KeyEvent> pollKey() override;
  KeyEvent waitKey() override;
  bool shiftHeld() const override { return last_.shift; }
  bool ctrlHeld() const override { return last_.ctrl; }
  void discardWaiting() override;

  bool waitForInput(std::chrono::milliseconds timeout) override;

  bool shown() const { return !hidden_; }
  std::uint32_t windowId() const { return windowId_; }
  // The pixels the window shows now (0xAARRGGBB, row after row) and their size.
  std::vector<std::uint32_t> shownPixels(int& width, int& height);

 private:
  void handle(const SDL_Event& event);
  void pumpEvents();
  void drawPicture();
  void copyToWindow();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::uint32_t windowId_ = 0;
  bool hideOnClose_ = false;
  bool hidden_ = false;
  std::optional<GraphicsMode> lastMode_;  // none before the first present
  int lastSourceWidth_ = 0;
  std::uint64_t lastScreenRevision_ = 0, lastFramebufferRevision_ = 0;
  bool drawnOnce_ = false;
  WindowPicture picture_;
  std::chrono::steady_clock::time_point lastDraw_{};
  std::chrono::steady_clock::time_point lastPump_{};
  std::deque<KeyEvent> keys_;
  KeyEvent last_;
};

}  // namespace tavo
