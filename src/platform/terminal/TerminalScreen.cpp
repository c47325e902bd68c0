// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TerminalScreen.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

// term.h defines macros named like terminfo capabilities; none is used below.
#undef lines
#undef columns

#include <array>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <sstream>
#include <string>

#include "platform/terminal/BrailleView.hpp"
#include "platform/Cp437.hpp"
#include "platform/terminal/TerminalColours.hpp"
#include "platform/terminal/TerminalKeys.hpp"

namespace tavo {

namespace {

constexpr int escapeDelayMs = 25;
constexpr int sequenceDelayMs = 100;
constexpr auto refreshInterval = std::chrono::milliseconds(33);  // ~30 frames a second
constexpr auto keyPollInterval = std::chrono::milliseconds(2);

// What the handlers of the ending signals and std::terminate need to give
// the terminal back: a handler can only use what is prepared beforehand, so
// this one record is process-wide (there is one terminal per process).
// Everything else of the presenter lives in its object.
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t endingSignalCount = std::size(endingSignals);

struct HandlerState {
  volatile std::sig_atomic_t active = 0;  // a TerminalScreen holds the terminal
  termios modes{};
  char resetSequence[256] = {};
  std::size_t resetLength = 0;
  std::terminate_handler previousTerminate = nullptr;
  struct sigaction previousActions[endingSignalCount] = {};
};
HandlerState handlerState;

void restoreTerminalNow() {
  if (!handlerState.active) return;
  handlerState.active = 0;
  if (handlerState.resetLength > 0) {
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, handlerState.resetSequence, handlerState.resetLength);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &handlerState.modes);
}

extern "C" void restoreAndReraise(int sig) {
  restoreTerminalNow();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(sig, &byDefault, nullptr);
  ::raise(sig);
}

void restoreAndTerminate() {
  restoreTerminalNow();
  if (handlerState.previousTerminate) handlerState.previousTerminate();
  std::abort();
}

// Catches the signals that end the program, even one it was started
// ignoring: Ctrl+C always ends the interactive program.
void catchEndingSignals() {
  struct sigaction restore {};
  restore.sa_handler = restoreAndReraise;
  sigemptyset(&restore.sa_mask);
  sigset_t ending;
  sigemptyset(&ending);
  for (std::size_t k = 0; k < endingSignalCount; ++k) {
    ::sigaction(endingSignals[k], &restore, &handlerState.previousActions[k]);
    sigaddset(&ending, endingSignals[k]);
  }
  // Also one it was started with blocked.
  ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
  handlerState.previousTerminate = std::set_terminate(restoreAndTerminate);
}

// The terminal has gone (its window closed, the connection dropped) while
// the program was not told by SIGHUP, as a program in a session of its own
// is not: every read then fails at once.
bool terminalGone() {
  struct pollfd input {STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) < 0) return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void releaseEndingSignals() {
  std::set_terminate(handlerState.previousTerminate);
  handlerState.previousTerminate = nullptr;
  for (std::size_t k = 0; k < endingSignalCount; ++k)
    ::sigaction(endingSignals[k], &handlerState.previousActions[k], nullptr);
}

void appendCapability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  const std::size_t len = std::strlen(s);
  if (handlerState.resetLength + len >= sizeof handlerState.resetSequence) return;
  std::memcpy(handlerState.resetSequence + handlerState.resetLength, s, len);
  handlerState.resetLength += len;
}

// The sequence a terminal description gives for a key capability, or
// nothing.
const char* capabilityString(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
}

struct CapabilityKey {
  const char* terminfoBase;  // extended names: base + modifier digit
  const char* plain;         // the unmodified key's capability
  const char* shifted;       // the Shift key's standard capability, if any
  NamedKey key;
};

constexpr CapabilityKey capabilityKeys[] = {
    {"kUP", "kcuu1", "kri", NamedKey::up},          {"kDN", "kcud1", "kind", NamedKey::down},
    {"kLFT", "kcub1", "kLFT", NamedKey::left},      {"kRIT", "kcuf1", "kRIT", NamedKey::right},
    {"kHOM", "khome", "kHOM", NamedKey::home},      {"kEND", "kend", "kEND", NamedKey::end},
    {"kPRV", "kpp", "kPRV", NamedKey::pageUp},      {"kNXT", "knp", "kNXT", NamedKey::pageDown},
    {"kIC", "kich1", "kIC", NamedKey::insert},      {"kDC", "kdch1", "kDC", NamedKey::del},
};

// The key sequences of this terminal's description, for the ones it sends
// that the decoder's own rules do not know (or knows otherwise).
void learnTerminalKeys(TerminalKeyDecoder& decoder) {
  auto define = [&](const char* capability, KeyEvent e) {
    if (const char* s = capabilityString(capability)) decoder.define(s, e);
  };
  for (const CapabilityKey& k : capabilityKeys) {
    define(k.plain, pcKeyFor(k.key, {}));
    define(k.shifted, pcKeyFor(k.key, modifiersFromXterm(2)));
    for (int mod = 2; mod <= 8; ++mod)
      define((std::string(k.terminfoBase) + std::to_string(mod)).c_str(), pcKeyFor(k.key, modifiersFromXterm(mod)));
  }
  define("kcbt", pcKeyFor(NamedKey::backTab, {}));
  // The keypad corners (ka1, ka3, kb2, kc1, kc3) are left out: descriptions
  // give them the application-mode digit sequences (ESC O w is 7), which the
  // decoder reads as the digits a PC keypad with Num Lock on types.
  define("kent", KeyEvent{keyEnter});
  // xterm numbers Shift+F1 as F13, Ctrl+F1 as F25, Ctrl+Shift+F1 as F37.
  const int groupModifiers[] = {1, 2, 5, 6};
  for (int n = 0; n < 48; ++n) {
    const std::string name = "kf" + std::to_string(n + 1);
    const auto key = static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n % 12);
    define(name.c_str(), pcKeyFor(key, modifiersFromXterm(groupModifiers[n / 12])));
  }
}

// Why this terminal cannot show the screens, or nothing when it can. Curses
// itself would end the program with its own words on a type it does not know
// and draw garbage on one that cannot place the cursor.
std::optional<std::string> unusableTerminal() {
  const char* term = std::getenv("TERM");
  const std::string remedy =
      "set TERM to the type of your terminal (for example TERM=xterm-256color) or use the batch mode "
      "(tavo run FILE.IN)";
  if (term == nullptr || *term == '\0')
    return "TERM is not set, so the type of this terminal is unknown and the interactive program cannot "
           "place the cursor on it; " + remedy;
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    if (status == 1)
      return "the terminal type \"" + std::string(term) + "\" (TERM) is a printing terminal, which cannot place "
             "the cursor that the interactive program needs; " + remedy;
    return "the terminal type \"" + std::string(term) + "\" (TERM) is not in this system's terminal database "
           "(or is too generic to place the cursor); " + remedy;
  }
  const bool placesCursor = capabilityString("cup") != nullptr && tigetflag(const_cast<char*>("hc")) <= 0;
  del_curterm(cur_term);
  if (!placesCursor)
    return "the terminal type \"" + std::string(term) + "\" (TERM) cannot place the cursor, which the "
           "interactive program needs; " + remedy;
  return std::nullopt;
}

// PC colour number 0..7 to the curses colour.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Only the character set comes from the environment (curses needs it for
// wide characters): LC_NUMERIC stays "C", so that numbers are read and
// written with a decimal point whatever the user's locale (a comma locale
// made strtod stop at the point of 1.3470148E+09 in ATMOS76.DAT).
void takeOverLocale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  }
}

}  // namespace

bool attachedToTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TerminalScreen::TerminalScreen() {
  // A second presenter would save the modes curses has set as the ones to
  // give back.
  if (handlerState.active) throw std::logic_error("the terminal is already taken by this program");
  if (auto problem = unusableTerminal()) throw std::runtime_error(*problem);
  takeOverLocale();
  ::tcgetattr(STDIN_FILENO, &handlerState.modes);
  if (initscr() == nullptr) throw std::runtime_error("cannot use this terminal");
  handlerState.resetLength = 0;
  appendCapability("sgr0");
  appendCapability("cnorm");
  appendCapability("rmkx");
  appendCapability("rmcup");
  handlerState.active = 1;
  catchEndingSignals();

  cbreak();  // Ctrl+C still raises SIGINT, which gives the terminal back
  noecho();
  nonl();
  // The keys' sequences are decoded here, not by curses: curses passes a
  // sequence it does not know on as Esc and loose characters.
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Let Ctrl+S and Ctrl+Q reach the program instead of stopping the output.
  termios t{};
  if (::tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
    def_prog_mode();
  }
  if (has_colors()) {
    start_color();
    colours_ = true;
    sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    const int fgCount = sixteenColours_ ? 16 : 8;
    for (int fg = 0; fg < fgCount; ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        const int pair = fg * 8 + bg + 1;
        if (pair >= COLOR_PAIRS) continue;
        const short f = static_cast<short>(cursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
        init_pair(static_cast<short>(pair), f, cursesColour[bg]);
      }
  }
  learnTerminalKeys(decoder_);
}

TerminalScreen::~TerminalScreen() {
  if (!isendwin()) endwin();
  restoreTerminalNow();
  releaseEndingSignals();
}

void TerminalScreen::draw(const TextScreen& s, const Framebuffer* fb) {
  lastScreen_ = &s;
  lastFramebuffer_ = fb;
  drawnOnce_ = true;
  lastRefresh_ = std::chrono::steady_clock::now();
  erase();
  if (COLS < textColumns || LINES < textModeRows) {
    attrset(A_NORMAL);
    curs_set(0);
    // Each sentence from a row of its own, wrapped at blanks so that a
    // narrow terminal shows every word of it whole.
    int row = 0;
    for (const std::string& sentence :
         {std::string("TAVO needs a terminal of at least 80 x 25 characters."),
          "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ": please enlarge it."}) {
      std::string line;
      std::istringstream words(sentence);
      for (std::string word; words >> word;) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
          mvaddnstr(row++, 0, line.c_str(), COLS);
          line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
      }
      mvaddnstr(row++, 0, line.c_str(), COLS);
    }
    refresh();
    return;
  }
  if (s.graphicsMode != GraphicsMode::none && fb != nullptr && fb->mode != GraphicsMode::none) {
    drawGraphics(s, *fb);
    refresh();
    return;
  }
  const int rows = std::min(s.rows, LINES);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= textColumns; ++c) {
      const TextCell cell = s.at(r, c);
      const CellLook look = standardLook(cell.attr & 0x0F, (cell.attr >> 4) & 0x07, (cell.attr & 0x80) != 0);
      putCell(r - 1, c - 1, cp437ToUnicode(cell.ch), look);
    }
  }
  if (s.cursorVisible) {
    curs_set(1);
    move(std::min(s.cursorRow, rows) - 1, std::min(s.cursorCol, textColumns) - 1);
  } else {
    curs_set(0);
  }
  refresh();
}

void TerminalScreen::drawGraphics(const TextScreen& s, const Framebuffer& fb) {
  const GraphicsView view = brailleView(fb, s, COLS, LINES);
  // A terminal larger than the picture shows it in the middle.
  const int top = std::max(0, (LINES - view.size.rows) / 2), left = std::max(0, (COLS - view.size.columns) / 2);
  // What this terminal shows for each palette register.
  const bool exactColours = colours_ && COLORS >= 256;
  const std::array<PaletteEntry, 16> palette = displayedColours(fb);
  std::array<int, 16> shown{}, standard{};
  for (std::size_t k = 0; k < shown.size(); ++k) {
    standard[k] = nearestStandardColour(palette[k]);
    shown[k] = exactColours ? terminalColourFor(palette[k], COLORS) : standard[k];
  }
  // The pointer in a colour that the picture does not have near it.
  std::array<bool, 16> used{};
  bool pointerShown = false;
  for (const ViewCell& cell : view.cells) {
    pointerShown = pointerShown || cell.pointer;
    if (cell.pointer) continue;
    used[cell.background] = true;
    if (cell.glyph != U' ') used[cell.foreground] = true;
  }
  int pointer = 0, ink = 0, pointerShownAs = 0, inkShownAs = 0;
  if (pointerShown) {
    std::vector<PaletteEntry> pictureColours;
    for (std::size_t k = 0; k < used.size(); ++k)
      if (used[k]) pictureColours.push_back(palette[k]);
    pointer = pointerColour(pictureColours);
    ink = inkOn(pointer);
    if (exactColours) {
      pointerShownAs = terminalColourFor(defaultPalette()[static_cast<std::size_t>(pointer)], COLORS);
      inkShownAs = terminalColourFor(defaultPalette()[static_cast<std::size_t>(ink)], COLORS);
    }
  }
  for (int r = 0; r < view.size.rows && top + r < LINES; ++r)
    for (int c = 0; c < view.size.columns && left + c < COLS; ++c) {
      const ViewCell& cell = view.at(r, c);
      // A pointer cell: its dots in the pointer's colour, or a character
      // (or blank) on it.
      const bool dots = isBrailleGlyph(cell.glyph);
      CellLook look;
      if (!colours_) {
        // No colours: the dots and characters as they are, on the
        // terminal's own background; the pointer bold, a pointer cell reversed.
        if (cell.pointer) look.attributes = dots ? A_BOLD : A_BOLD | A_REVERSE;
      } else if (cell.pointer) {
        const int pair = !exactColours ? 0
                         : dots       ? graphicsPair(pointerShownAs, shown[cell.background])
                                      : graphicsPair(inkShownAs, pointerShownAs);
        if (pair > 0) {
          look.pair = pair;
        } else {
          // The standard pairs have dark backgrounds only: a pointer cell is
          // the pointer's colour on the ink, reversed.
          look = standardLook(pointer, dots ? standard[cell.background] & 0x07 : ink & 0x07, false);
          if (!dots) look.attributes |= A_REVERSE;
        }
      } else if (const int pair = exactColours ? graphicsPair(shown[cell.foreground], shown[cell.background]) : 0; pair > 0) {
        look.pair = pair;
      } else {
        look = standardLook(standard[cell.foreground], standard[cell.background] & 0x07, false);
      }
      putCell(top + r, left + c, cell.glyph, look);
    }
  if (view.cursor) {
    curs_set(1);
    move(std::min(top + view.cursor->first, LINES - 1), std::min(left + view.cursor->second, COLS - 1));
  } else {
    curs_set(0);
  }
}

TerminalScreen::CellLook TerminalScreen::standardLook(int fg, int bg, bool blink) const {
  CellLook look;
  if (colours_) {
    const int f = sixteenColours_ ? fg : (fg & 7);
    look.pair = f * 8 + bg + 1;
    if (look.pair >= COLOR_PAIRS) look.pair = 0;
    if (!sixteenColours_ && fg >= 8) look.attributes |= A_BOLD;
  } else {
    if (bg != 0) look.attributes |= A_REVERSE;
    if (fg >= 8) look.attributes |= A_BOLD;
  }
  if (blink) look.attributes |= A_BLINK;
  return look;
}

int TerminalScreen::graphicsPair(int fg, int bg) {
  const auto key = std::pair{fg, bg};
  if (const auto it = graphicsPairs_.find(key); it != graphicsPairs_.end()) return it->second;
  // The pairs after the text mode's 16 x 8, one per colour combination the
  // graphics screens have shown; none when the terminal has no more.
  const int pair = firstGraphicsPair + static_cast<int>(graphicsPairs_.size());
  if (pair >= COLOR_PAIRS || init_extended_pair(pair, fg, bg) == ERR) return 0;
  graphicsPairs_.emplace(key, pair);
  return pair;
}

void TerminalScreen::putCell(int row, int column, char32_t glyph, CellLook look) {
  wchar_t wc[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cc;
  int pair = look.pair;
  setcchar(&cc, wc, static_cast<attr_t>(look.attributes), static_cast<short>(pair <= SHRT_MAX ? pair : 0), &pair);
  mvadd_wch(row, column, &cc);
}

void TerminalScreen::present(const TextScreen& screen, const Framebuffer& framebuffer, bool force) {
  // The revision counter is only a hint (a cell can be written through
  // TextScreen::at without it), so a forced present always draws; curses
  // sends only the cells that changed.
  if (!force && drawnOnce_ && std::chrono::steady_clock::now() - lastRefresh_ < refreshInterval) return;
  draw(screen, &framebuffer);
}

void TerminalScreen::suspend() {
  def_prog_mode();
  endwin();
}

void TerminalScreen::resume() {
  reset_prog_mode();
  clearok(curscr, TRUE);
  if (lastScreen_) draw(*lastScreen_, lastFramebuffer_);
}

bool TerminalScreen::tooSmall() const { return COLS < textColumns || LINES < textModeRows; }

bool TerminalScreen::readInput(int timeoutMs) {
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  const int status = wget_wch(stdscr, &ch);
  if (status == ERR) {
    // A read that did not wait for its time has no terminal behind it: the
    // program ends as on SIGHUP, instead of asking it again for ever.
    if (timeoutMs != 0 && terminalGone()) ::raise(SIGHUP);
    return false;
  }
  if (status == KEY_CODE_YES) {
    if (ch == KEY_RESIZE && lastScreen_) draw(*lastScreen_, lastFramebuffer_);
    return true;
  }
  pending_.push_back(static_cast<char32_t>(ch));
  return true;
}

std::optional<KeyEvent> TerminalScreen::nextKey(bool wait) {
  const int firstTimeout = wait ? -1 : 0;
  for (;;) {
    if (tooSmall()) {
      // The notice hides the screen: keys typed now were typed blind and
      // are dropped; the program waits until the terminal is large enough.
      // (Ctrl+C is a signal, not a key, and still ends the program.)
      pending_.clear();
      if (!readInput(firstTimeout) && !wait) return std::nullopt;
      continue;
    }
    if (pending_.empty()) {
      if (!readInput(firstTimeout) && !wait) return std::nullopt;
      continue;
    }
    DecodedInput d = decoder_.decode(pending_, false);
    while (d.kind == DecodedInput::Kind::needMore) {
      // After a lone ESC the escape delay decides between Esc and a
      // sequence; inside a sequence the rest is allowed a little longer.
      const int timeout = pending_.size() == 1 ? escapeDelayMs : sequenceDelayMs;
      d = readInput(timeout) ? decoder_.decode(pending_, false) : decoder_.decode(pending_, true);
    }
    pending_.erase(0, d.length);
    if (d.kind == DecodedInput::Kind::key) {
      last_ = d.event;
      return d.event;
    }
  }
}

std::optional<KeyEvent> TerminalScreen::pollKey() {
  const auto now = std::chrono::steady_clock::now();
  if (pending_.empty() && now - lastEmptyPoll_ < keyPollInterval) return std::nullopt;
  auto key = nextKey(false);
  if (!key) lastEmptyPoll_ = now;
  return key;
}

KeyEvent TerminalScreen::waitKey() {
  for (;;)
    if (auto key = nextKey(true)) return *key;
}

void TerminalScreen::discardWaiting() {
  flushinp();
  pending_.clear();
}

}  // namespace tavo
