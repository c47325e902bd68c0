#pragma once
// The terminal presenter and keyboard (ncursesw).
//
// While a graphics mode is open the picture is shown as braille dots, one
// character per text cell of the mode (platform/BrailleView.hpp), with the
// text cells that are not blank written over it.
//
// Shows the text-screen model in the top-left corner of the terminal: CP437
// as Unicode, the 16 PC colours and blink (bright foregrounds as bold on an
// 8-colour terminal), the cursor where the model has it. A terminal smaller
// than 80 x 25 shows a notice until it is enlarged. Keys come back as PC key
// codes: F-keys, cursor keys and their xterm Shift/Ctrl/Alt sequences map to
// scan codes; Esc acts at once (a 25 ms escape delay instead of a second).
//
// Refreshes are throttled to about 30 a second for present(force = false);
// present(force = true), used before every wait for a key, always draws.
// pollKey asks the terminal at most every 2 ms after it found nothing (a run
// polls for Esc at every integration step, a system call each otherwise);
// a key pressed meanwhile is not lost, only read at the next look.
//
// One object per process: creating it takes the terminal over; destroying it
// (and any exit through SIGINT, SIGTERM, SIGHUP, SIGQUIT or std::terminate)
// gives the terminal back as it was.

#include <chrono>
#include <optional>

#include "platform/Keyboard.hpp"
#include "platform/Presenter.hpp"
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
  std::optional<KeyEvent> translate(int status, unsigned int ch);

  const TextScreen* lastScreen_ = nullptr;
  const Framebuffer* lastFramebuffer_ = nullptr;
  bool drawnOnce_ = false;
  std::chrono::steady_clock::time_point lastRefresh_{};
  std::chrono::steady_clock::time_point lastEmptyPoll_{};
  KeyEvent last_;
  bool sixteenColours_ = false;
  bool colours_ = false;
};

// True when standard input and output are terminals.
bool attachedToTerminal();

}  // namespace tavo
