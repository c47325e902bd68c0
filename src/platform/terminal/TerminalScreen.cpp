#include "platform/terminal/TerminalScreen.hpp"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <exception>
#include <string>

#include "platform/BrailleView.hpp"
#include "platform/Cp437.hpp"
#include "platform/TerminalKeys.hpp"

// term.h defines macros named like terminfo capabilities; none is used below.
#undef lines
#undef columns

namespace tavo {

namespace {

constexpr int escapeDelayMs = 25;
constexpr auto refreshInterval = std::chrono::milliseconds(33);  // ~30 frames a second
constexpr auto keyPollInterval = std::chrono::milliseconds(2);

// The terminal as it was before the program took it, for the signal handler
// and std::terminate: a signal handler can only use what is prepared here.
// (Process-wide by nature: there is one terminal per process.)
struct SavedTerminal {
  bool active = false;
  termios modes{};
  char resetSequence[256] = {};
  std::size_t resetLength = 0;
};
SavedTerminal savedTerminal;
std::terminate_handler previousTerminate = nullptr;

void restoreTerminalNow() {
  if (!savedTerminal.active) return;
  savedTerminal.active = false;
  if (savedTerminal.resetLength > 0) {
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, savedTerminal.resetSequence, savedTerminal.resetLength);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal.modes);
}

extern "C" void restoreAndReraise(int sig) {
  restoreTerminalNow();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void restoreAndTerminate() {
  restoreTerminalNow();
  if (previousTerminate) previousTerminate();
  std::abort();
}

void appendCapability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  const std::size_t len = std::strlen(s);
  if (savedTerminal.resetLength + len >= sizeof savedTerminal.resetSequence) return;
  std::memcpy(savedTerminal.resetSequence + savedTerminal.resetLength, s, len);
  savedTerminal.resetLength += len;
}

// The ncurses key code bound to an extended xterm key name such as "kRIT5".
int extendedKeyCode(const std::string& name) {
  char* s = tigetstr(const_cast<char*>(name.c_str()));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return 0;
  const int code = key_defined(s);
  return code > 0 ? code : 0;
}

struct NamedKey {
  const char* terminfoBase;  // extended names: base + modifier digit
  int cursesCode;            // the unmodified key
  TerminalKey key;
};

constexpr NamedKey namedKeys[] = {
    {"kUP", KEY_UP, TerminalKey::up},          {"kDN", KEY_DOWN, TerminalKey::down},
    {"kLFT", KEY_LEFT, TerminalKey::left},     {"kRIT", KEY_RIGHT, TerminalKey::right},
    {"kHOM", KEY_HOME, TerminalKey::home},     {"kEND", KEY_END, TerminalKey::end},
    {"kPRV", KEY_PPAGE, TerminalKey::pageUp},  {"kNXT", KEY_NPAGE, TerminalKey::pageDown},
    {"kIC", KEY_IC, TerminalKey::insert},      {"kDC", KEY_DC, TerminalKey::del},
};

// Map from ncurses codes of modified keys to (key, modifier), built once at
// start from the terminal's description.
struct ModifiedKey {
  int cursesCode;
  TerminalKey key;
  int modifier;
};
std::vector<ModifiedKey> modifiedKeys;

// xterm's own sequences for a key with modifier m: CSI 1;m X for the
// cursor keys, Home and End, CSI n;m ~ for the editing keys.
std::string xtermSequence(TerminalKey key, int m) {
  const std::string mod = std::to_string(m);
  switch (key) {
    case TerminalKey::up: return "\033[1;" + mod + "A";
    case TerminalKey::down: return "\033[1;" + mod + "B";
    case TerminalKey::right: return "\033[1;" + mod + "C";
    case TerminalKey::left: return "\033[1;" + mod + "D";
    case TerminalKey::home: return "\033[1;" + mod + "H";
    case TerminalKey::end: return "\033[1;" + mod + "F";
    case TerminalKey::insert: return "\033[2;" + mod + "~";
    case TerminalKey::del: return "\033[3;" + mod + "~";
    case TerminalKey::pageUp: return "\033[5;" + mod + "~";
    case TerminalKey::pageDown: return "\033[6;" + mod + "~";
    default: return {};
  }
}

void learnModifiedKeys() {
  modifiedKeys.clear();
  // Codes for sequences this program defines itself, above every curses key.
  int nextOwnCode = KEY_MAX + 1;
  auto own = [&](const std::string& seq, TerminalKey key, int mod) {
    if (seq.empty()) return;
    int code = key_defined(seq.c_str());
    if (code <= 0) {
      while (keyname(nextOwnCode) != nullptr && nextOwnCode < KEY_MAX + 2000) ++nextOwnCode;
      code = nextOwnCode++;
      if (define_key(seq.c_str(), code) != OK) return;
    }
    modifiedKeys.push_back({code, key, mod});
  };
  for (const NamedKey& k : namedKeys) {
    for (int mod = 2; mod <= 8; ++mod) {
      if (int code = extendedKeyCode(std::string(k.terminfoBase) + std::to_string(mod))) {
        modifiedKeys.push_back({code, k.key, mod});
      } else {
        // Terminal descriptions such as "screen" lack these keys although
        // the terminal (tmux, xterm) sends them.
        own(xtermSequence(k.key, mod), k.key, mod);
      }
    }
  }
  // Home and End as some terminals send them whatever their description says.
  for (const char* seq : {"\033[H", "\033OH", "\033[1~", "\033[7~"})
    if (key_defined(seq) <= 0) own(seq, TerminalKey::home, 1);
  for (const char* seq : {"\033[F", "\033OF", "\033[4~", "\033[8~"})
    if (key_defined(seq) <= 0) own(seq, TerminalKey::end, 1);
}

std::optional<KeyEvent> namedKeyEvent(int code) {
  for (const NamedKey& k : namedKeys)
    if (k.cursesCode == code) return pcKeyFor(k.key, {});
  if (code == KEY_BTAB) return pcKeyFor(TerminalKey::backTab, {});
  if (code == KEY_A1) return pcKeyFor(TerminalKey::home, {});
  if (code == KEY_C1) return pcKeyFor(TerminalKey::end, {});
  if (code == KEY_A3) return pcKeyFor(TerminalKey::pageUp, {});
  if (code == KEY_C3) return pcKeyFor(TerminalKey::pageDown, {});
  if (code == KEY_SLEFT) return pcKeyFor(TerminalKey::left, modifiersFromXterm(2));
  if (code == KEY_SRIGHT) return pcKeyFor(TerminalKey::right, modifiersFromXterm(2));
  if (code == KEY_SR) return pcKeyFor(TerminalKey::up, modifiersFromXterm(2));
  if (code == KEY_SF) return pcKeyFor(TerminalKey::down, modifiersFromXterm(2));
  if (code == KEY_SHOME) return pcKeyFor(TerminalKey::home, modifiersFromXterm(2));
  if (code == KEY_SEND) return pcKeyFor(TerminalKey::end, modifiersFromXterm(2));
  if (code == KEY_SDC) return pcKeyFor(TerminalKey::del, modifiersFromXterm(2));
  if (code == KEY_SIC) return pcKeyFor(TerminalKey::insert, modifiersFromXterm(2));
  if (code == KEY_SPREVIOUS) return pcKeyFor(TerminalKey::pageUp, modifiersFromXterm(2));
  if (code == KEY_SNEXT) return pcKeyFor(TerminalKey::pageDown, modifiersFromXterm(2));
  if (code >= KEY_F(1) && code <= KEY_F(48)) {
    // xterm numbers Shift+F1 as F13, Ctrl+F1 as F25, Ctrl+Shift+F1 as F37.
    const int n = code - KEY_F(1);
    const int group = n / 12, f = n % 12;
    const int mods[] = {1, 2, 5, 6};
    return pcKeyFor(static_cast<TerminalKey>(static_cast<int>(TerminalKey::f1) + f), modifiersFromXterm(mods[group]));
  }
  for (const ModifiedKey& m : modifiedKeys)
    if (m.cursesCode == code) return pcKeyFor(m.key, modifiersFromXterm(m.modifier));
  return std::nullopt;
}

// PC colour number 0..7 to the curses colour.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void takeOverLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  }
}

}  // namespace

bool attachedToTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TerminalScreen::TerminalScreen() {
  takeOverLocale();
  ::tcgetattr(STDIN_FILENO, &savedTerminal.modes);
  set_escdelay(escapeDelayMs);
  if (initscr() == nullptr) throw std::runtime_error("cannot use this terminal");
  savedTerminal.resetLength = 0;
  appendCapability("sgr0");
  appendCapability("cnorm");
  appendCapability("rmkx");
  appendCapability("rmcup");
  savedTerminal.active = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, restoreAndReraise);
  previousTerminate = std::set_terminate(restoreAndTerminate);

  cbreak();  // Ctrl+C still raises SIGINT, which gives the terminal back
  noecho();
  nonl();
  keypad(stdscr, TRUE);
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
  learnModifiedKeys();
}

TerminalScreen::~TerminalScreen() {
  if (!isendwin()) endwin();
  restoreTerminalNow();
  std::set_terminate(previousTerminate);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, SIG_DFL);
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
    mvaddstr(0, 0, "TAVO needs a terminal of at least 80 x 25 characters.");
    mvaddstr(1, 0, ("This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                    ": please enlarge it.").c_str());
    refresh();
    return;
  }
  const int rows = std::min(s.rows, LINES);
  const std::vector<BrailleCell> picture =
      s.graphicsMode != 0 && fb != nullptr ? brailleView(*fb) : std::vector<BrailleCell>();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= textColumns; ++c) {
      TextCell cell = s.at(r, c);
      const std::size_t index = static_cast<std::size_t>((r - 1) * textColumns + (c - 1));
      char32_t glyph = cp437ToUnicode(cell.ch);
      if (index < picture.size() && (cell.ch == ' ' || cell.ch == 0)) {
        glyph = picture[index].glyph == U'\u2800' ? U' ' : picture[index].glyph;
        cell.attr = static_cast<std::uint8_t>(picture[index].colour & 0x0F);
      }
      const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
      attr_t a = A_NORMAL;
      short pair = 0;
      if (colours_) {
        const int f = sixteenColours_ ? fg : (fg & 7);
        pair = static_cast<short>(f * 8 + bg + 1);
        if (pair >= COLOR_PAIRS) pair = 0;
        if (!sixteenColours_ && fg >= 8) a |= A_BOLD;
      } else {
        if (bg != 0) a |= A_REVERSE;
        if (fg >= 8) a |= A_BOLD;
      }
      if (cell.attr & 0x80) a |= A_BLINK;
      wchar_t wc[2] = {static_cast<wchar_t>(glyph), L'\0'};
      cchar_t cc;
      setcchar(&cc, wc, a, pair, nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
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

std::optional<KeyEvent> TerminalScreen::translate(int status, unsigned int ch) {
  if (status == ERR) return std::nullopt;
  if (status == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      if (lastScreen_) draw(*lastScreen_, lastFramebuffer_);
      return std::nullopt;
    }
    if (ch == KEY_ENTER) return KeyEvent{keyEnter};
    if (ch == KEY_BACKSPACE) return KeyEvent{keyBackspace};
    return namedKeyEvent(static_cast<int>(ch));
  }
  if (ch == 127) return KeyEvent{keyBackspace};
  if (ch == '\n') return KeyEvent{keyEnter};
  if (ch == 0) return std::nullopt;
  if (ch < 128) return KeyEvent{static_cast<std::int16_t>(ch)};
  if (auto code = unicodeToCp437(static_cast<char32_t>(ch))) return KeyEvent{static_cast<std::int16_t>(*code)};
  return std::nullopt;
}

std::optional<KeyEvent> TerminalScreen::pollKey() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastEmptyPoll_ < keyPollInterval) return std::nullopt;
  nodelay(stdscr, TRUE);
  for (;;) {
    wint_t ch = 0;
    const int status = get_wch(&ch);
    if (status == ERR) {
      lastEmptyPoll_ = now;
      return std::nullopt;
    }
    if (auto e = translate(status, static_cast<unsigned int>(ch))) {
      last_ = *e;
      return e;
    }
  }
}

KeyEvent TerminalScreen::waitKey() {
  nodelay(stdscr, FALSE);
  for (;;) {
    wint_t ch = 0;
    const int status = get_wch(&ch);
    if (auto e = translate(status, static_cast<unsigned int>(ch))) {
      last_ = *e;
      return *e;
    }
  }
}

void TerminalScreen::discardWaiting() { flushinp(); }

}  // namespace tavo
