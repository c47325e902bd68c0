// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The terminal presenter and keyboard (ncursesw).
//
// While a graphics mode is open the picture is shown in braille dots in
// colour, as large as the terminal allows at the picture's aspect and in the
// middle of it, with the text written over it (platform/terminal/BrailleView.hpp).
// A 256-colour or direct-colour terminal shows the palette's colours as near
// as it can, others the nearest of the 16 standard colours
// (platform/terminal/TerminalColours.hpp); the pointer (text cursor,
// cross-hair) takes the bright colour farthest from those the picture shows.
//
// In text mode it shows the text-screen model in the top-left corner of the
// terminal: CP437
// as Unicode, the 16 PC colours and blink (bright foregrounds as bold on an
// 8-colour terminal), the cursor where the model has it. A terminal smaller
// than 80 x 25 shows a notice until it is enlarged; keys typed while it is
// shown are dropped (they were typed without seeing the screen) and the
// program waits, while Ctrl+C still ends it. Keys come back as PC key codes,
// decoded by TerminalKeyDecoder (platform/terminal/TerminalKeys.hpp) with the
// sequences of the terminal's description added: an unknown sequence is one
// dropped key, never Esc. Esc acts at once (a 25 ms escape delay instead of
// curses' second).
//
// A terminal that cannot place the cursor (TERM=dumb, a type the terminal
// database does not know, TERM unset) is refused before curses starts, with
// a message naming the type and what to set instead.
//
// Refreshes are throttled to about 30 a second for present(force = false);
// present(force = true), used before every wait for a key, always draws.
// pollKey asks the terminal at most every 2 ms after it found nothing (a run
// polls for Esc at every integration step, a system call each otherwise);
// a key pressed meanwhile is not lost, only read at the next look.
//
// One object per process (a second one while the first lives is refused):
// creating it takes the terminal over; destroying it (and any exit through
// SIGINT, SIGTERM, SIGHUP, SIGQUIT or std::terminate) gives the terminal back
// as it was, and destroying it gives those signals and std::terminate back
// the handlers they had. Only what those handlers need is process-wide.

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "platform/Keyboard.hpp"
#include "platform/Presenter.hpp"
#include "platform/terminal/TerminalKeys.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

class TerminalScreen : public Presenter, public KeySource {
 public:
  TerminalScreen();
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void present(const TextScreen& screen, const Framebuffer& framebuffer, bool force) override;
  void suspend() override;
  void resume() override;

  std::optional<KeyEvent> pollKey() override;
  KeyEvent waitKey() override;
  bool shiftHeld() const override { return last_.shift; }
  bool ctrlHeld() const override { return last_.ctrl; }
  void discardWaiting() override;

 private:
  void draw(const TextScreen& screen, const Framebuffer* framebuffer);
  void drawGraphics(const TextScreen& screen, const Framebuffer& framebuffer);

  struct CellLook {
    unsigned long attributes = 0;  // curses attributes (A_BOLD, ...)
    int pair = 0;
  };
  // A PC colour pair (fg 0..15, bg 0..7) as this terminal shows it.
  CellLook standardLook(int fg, int bg, bool blink) const;
  // The colour pair of two terminal colour numbers, made when first needed;
  // 0 when the terminal has no pair left for it.
  int graphicsPair(int fg, int bg);
  void putCell(int row, int column, char32_t glyph, CellLook look);
  bool tooSmall() const;
  // One character (or a resize) into pending_: false when none came within
  // timeoutMs (-1: waits).
  bool readInput(int timeoutMs);
  // The next key; nothing when wait is false and no key is there.
  std::optional<KeyEvent> nextKey(bool wait);

  TerminalKeyDecoder decoder_;
  std::u32string pending_;  // characters read but not yet decoded

  const TextScreen* lastScreen_ = nullptr;
  const Framebuffer* lastFramebuffer_ = nullptr;
  bool drawnOnce_ = false;
  std::chrono::steady_clock::time_point lastRefresh_{};
  std::chrono::steady_clock::time_point lastEmptyPoll_{};
  KeyEvent last_;
  bool sixteenColours_ = false;
  bool colours_ = false;
  static constexpr int firstGraphicsPair = 16 * 8 + 1;
  std::map<std::pair<int, int>, int> graphicsPairs_;
};

// True when standard input and output are terminals.
bool attachedToTerminal();

}  // namespace tavo
