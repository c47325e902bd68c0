// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/window/WindowScreen.hpp"

#include <SDL.h>

#include <csignal>

#include "platform/window/WindowKeys.hpp"

namespace tavo {

namespace {

constexpr auto refreshInterval = std::chrono::milliseconds(33);
constexpr auto keyPollInterval = std::chrono::milliseconds(2);
constexpr int waitSliceMs = 100;
// Room for the title bar and the window frame the desktop adds.
constexpr int decorationAllowance = 48;
constexpr int textModeWidth = 640;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

bool environmentSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

// The desktop video drivers to try, for the displays the environment names.
// Left to itself SDL would end with its offscreen driver, a window that no
// one sees; SDL_VIDEODRIVER, when set, is taken as it is.
std::string desktopDrivers() {
  std::string drivers;
  if (environmentSet("DISPLAY")) drivers = "x11";
  if (environmentSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

}  // namespace

WindowScreen::WindowScreen(bool hideOnClose) : hideOnClose_(hideOnClose) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is Esc, not the end
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");    // the menu may wait for hours
  if (!environmentSet("SDL_VIDEODRIVER")) {
    const std::string drivers = desktopDrivers();
    if (drivers.empty()) throw WindowUnavailable("no display for the window (DISPLAY and WAYLAND_DISPLAY are not set)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowUnavailable(sdlError("cannot open the window"));
  SDL_Rect usable{0, 0, 640, 480 + decorationAllowance};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const PicturePlacement size = placePicture(textModeWidth, usable.w, usable.h - decorationAllowance);
  window_ = SDL_CreateWindow("TAVO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             SDL_WINDOW_RESIZABLE);
  // The picture is scaled here, so the renderer only copies one image a
  // frame: the software one does that well and needs no graphics driver.
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    const std::string message = sdlError("cannot open the window");
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw WindowUnavailable(message);
  }
  windowId_ = SDL_GetWindowID(window_);
  lastSourceWidth_ = textModeWidth;
  SDL_StartTextInput();
}

WindowScreen::~WindowScreen() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void WindowScreen::present(const TextScreen& screen, const Framebuffer& framebuffer, bool force) {
  const GraphicsMode mode = screen.graphicsMode;
  if (hidden_ && mode != GraphicsMode::none && mode != lastMode_) {  // a graphics screen opens: the window comes back
    SDL_ShowWindow(window_);
    hidden_ = false;
  }
  const bool modeChanged = mode != lastMode_;
  lastMode_ = mode;
  if (hidden_) return;
  const auto now = std::chrono::steady_clock::now();
  // The revisions are only a hint (cells can be written without them), so a
  // forced present always draws.
  const bool unchanged = screen.revision == lastScreenRevision_ && framebuffer.revision == lastFramebufferRevision_;
  if (!force && drawnOnce_ && !modeChanged && (unchanged || now - lastDraw_ < refreshInterval)) return;
  lastScreenRevision_ = screen.revision;
  lastFramebufferRevision_ = framebuffer.revision;
  lastDraw_ = now;
  picture_ = composeWindowPicture(screen, framebuffer);
  if (picture_.width != lastSourceWidth_ && picture_.width > 0) {
    // A screen of another width (the Hercules one): the window keeps its
    // scale and takes the new screen's size.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int scale = placePicture(lastSourceWidth_, w, h).scale;
    SDL_SetWindowSize(window_, picture_.width * scale, picture_.width * scale * 3 / 4);
    lastSourceWidth_ = picture_.width;
  }
  drawPicture();
}

void WindowScreen::drawPicture() {
  drawnOnce_ = true;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (!texture_ || w != textureWidth_ || h != textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return;
    textureWidth_ = w;
    textureHeight_ = h;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  scalePicture(picture_, placePicture(picture_.width, w, h), static_cast<std::uint32_t*>(pixels), w, h,
               pitch / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(texture_);
  copyToWindow();
  SDL_RenderPresent(renderer_);
}

void WindowScreen::copyToWindow() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

std::vector<std::uint32_t> WindowScreen::shownPixels(int& width, int& height) {
  width = height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // What a renderer holds after presenting is undefined: the frame is copied
  // again and read before it is presented.
  copyToWindow();
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) pixels.clear();
  SDL_RenderPresent(renderer_);
  return pixels;
}

void WindowScreen::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (auto key = keyForKeyDown(event.key.keysym.sym, event.key.keysym.mod)) {
        if (key->code == 3 && key->ctrl) {
          std::raise(SIGINT);  // Ctrl+C ends the program, as on the terminal
          return;
        }
        keys_.push_back(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (const KeyEvent& key : keysForText(event.text.text, static_cast<Uint16>(SDL_GetModState()))) keys_.push_back(key);
      break;
    case SDL_QUIT: keys_.push_back(KeyEvent{keyEsc}); break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != windowId_) break;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        keys_.push_back(KeyEvent{keyEsc});
        if (hideOnClose_) {
          SDL_HideWindow(window_);
          hidden_ = true;
        }
      } else if ((event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) &&
                 drawnOnce_ && !hidden_) {
        drawPicture();
      }
      break;
    default: break;
  }
}

void WindowScreen::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

std::optional<KeyEvent> WindowScreen::pollKey() {
  if (keys_.empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < keyPollInterval) return std::nullopt;
    lastPump_ = now;
    pumpEvents();
    if (keys_.empty()) return std::nullopt;
  }
  last_ = keys_.front();
  keys_.pop_front();
  return last_;
}

bool WindowScreen::waitForInput(std::chrono::milliseconds timeout) {
  if (keys_.empty()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count()))) handle(event);
    pumpEvents();
  }
  return !keys_.empty();
}

KeyEvent WindowScreen::waitKey() {
  while (!waitForInput(std::chrono::milliseconds(waitSliceMs))) {
  }
  last_ = keys_.front();
  keys_.pop_front();
  return last_;
}

void WindowScreen::discardWaiting() {
  pumpEvents();
  keys_.clear();
}

void WindowScreen::resume() {
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  keys_.clear();
  if (drawnOnce_ && !hidden_) drawPicture();
}

}  // namespace tavo
