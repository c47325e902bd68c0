// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the text viewer's line drawing and buffer sliding, on random
// bytes and random key sequences, against a model that holds the whole file
// and moves through it by index.
//
// Input: a header of six bytes (buffer half size, window rows, window
// columns, tab width, a read-failure offset, the number of operations), the
// operations (one byte each: a key, several presses of one, or a change of
// the file: bytes appended, or the file cut short), then the file's bytes;
// what the file gains by appending comes from the end of the input.
//
// Promises checked after every operation: the window shows what the model
// draws, cell for cell; the top line, the sideways shift and the end flag
// are the model's; nothing outside the window changes; the buffer holds no
// more than its two halves. A read that fails counts as the end of the file.
// The key loop of viewTextFile, run on the same file and keys, ends on the
// model's screen.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzScratch.hpp"
#include "console/OutputBrowser.hpp"

namespace {

using namespace tavo;

constexpr std::uint8_t LF = 10, CR = 13, TAB = 9;

// The file in memory; reads at and beyond `readable` fail.
class MemoryFile : public ByteFile {
 public:
  std::vector<std::uint8_t> bytes;
  std::uint64_t readable = UINT64_MAX;
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    const std::uint64_t limit = std::min<std::uint64_t>(bytes.size(), readable);
    if (offset >= limit) return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), limit - offset));
    std::memcpy(into.data(), bytes.data() + offset, n);
    return n;
  }
  std::optional<std::uint64_t> length() override { return bytes.size(); }
};

// The viewer as its rules read, on the whole file at once.
struct Model {
  const MemoryFile& file;
  ViewerWindow window;
  std::size_t top = 0;
  int shift = 0;
  bool end = false;
  std::size_t knownLength = file.bytes.size();

  int rows() const { return window.bottom - window.top + 1; }
  int columns() const { return window.right - window.left + 1; }
  std::size_t size() const { return static_cast<std::size_t>(std::min<std::uint64_t>(file.bytes.size(), file.readable)); }
  std::uint8_t at(std::size_t i) const { return file.bytes[i]; }

  std::size_t lastLineStart() const {
    std::size_t q = size();
    if (q > 0 && at(q - 1) == LF) --q;
    while (q > 0 && at(q - 1) != LF) --q;
    return q;
  }
  void meetEnd() {
    top = lastLineStart();
    end = true;
  }
  void home() {
    top = 0;
    shift = 0;
    end = false;
  }
  void up() {
    end = false;
    if (top == 0) return;
    std::size_t q = top - 1;
    while (q > 0 && at(q - 1) != LF) --q;
    top = q;
  }
  void down() {
    if (end) return;
    std::size_t p = top;
    for (;;) {
      if (p >= size()) return meetEnd();
      if (at(p++) == LF) break;
    }
    if (p >= size()) return meetEnd();
    top = p;
  }
  void upLines(int n) {
    for (int i = 0; i < n; ++i) up();
  }
  void endKey() {
    if (end) return;
    while (!end) down();
    upLines(rows() - 2);
  }
  void pageDown() {
    if (end) return;
    for (int i = 0; i < rows() + 2; ++i) {
      down();
      if (end) return upLines(rows() - 2);
    }
    upLines(2);
  }
  void key(std::int16_t code) {
    if (code < keyPgDn || code > keyHome) return;
    const std::size_t length = file.bytes.size();
    if (length > knownLength) end = false;
    knownLength = length;
    if (top > 0 && top >= length) home();
    switch (code) {
      case keyHome: home(); break;
      case keyUp: up(); break;
      case keyPgUp: end = false; upLines(rows()); break;
      case keyLeft: shift = std::max(shift - 1, 0); break;
      case keyRight: shift = std::min(shift + 1, 32767); break;
      case keyEnd: endKey(); break;
      case keyDown: down(); break;
      case keyPgDn: pageDown(); break;
      default: break;
    }
  }

  // The window's rows, each `columns` character codes.
  std::vector<std::vector<std::uint8_t>> draw() {
    const int cols = columns();
    const int tab = window.tabWidth;
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t p = top;
    int col = 0;
    bool ended = false;
    for (int r = 0; r < rows(); ++r) {
      std::vector<std::uint8_t> cells(static_cast<std::size_t>(cols), 0);
      int skip = shift, count = 0;
      while (!ended) {
        if (p >= size()) {
          ended = true;
          break;
        }
        const std::uint8_t c = at(p++);
        bool full = false;
        if (c == LF) break;
        if (c == TAB && tab != 0) {
          for (int k = tab - count; k > 0 && !full; --k) {
            if (skip > 0) --skip;
            else {
              cells[static_cast<std::size_t>(col++)] = 0;
              full = col == cols;
            }
          }
          count = 0;
        } else if (skip > 0) {
          --skip;
        } else if (c == CR) {
          std::fill(cells.begin() + col, cells.end(), 0);
          col = 0;
          skip = shift;
          count = 0;
        } else {
          cells[static_cast<std::size_t>(col++)] = c;
          if (++count == tab) count = 0;
          full = col == cols;
        }
        if (full) {
          while (p < size() && at(p) != LF) ++p;
          if (p < size()) ++p;
          else ended = true;
          col = 0;
          break;
        }
      }
      out.push_back(std::move(cells));
    }
    if (ended) end = true;
    return out;
  }
};

constexpr std::int16_t keysOf[] = {keyHome, keyUp, keyPgUp, keyLeft, keyRight, keyEnd,  keyDown,
                                   keyPgDn, -74,   -76,    -78,     'a',      keyF1};

constexpr std::uint8_t sentinel = 0xB1;

void checkScreen(const TextScreen& s, const ViewerWindow& w, const std::vector<std::vector<std::uint8_t>>& want,
                 const char* when) {
  for (int row = w.top; row <= w.bottom; ++row)
    for (int col = w.left; col <= w.right; ++col) {
      const TextCell& cell = s.at(row, col);
      const std::uint8_t expected = want[static_cast<std::size_t>(row - w.top)][static_cast<std::size_t>(col - w.left)];
      fuzz::require(cell.ch == expected && cell.attr == w.attribute, "the window shows the model's cells", when);
    }
}

void checkOutside(const TextScreen& s, const ViewerWindow& w) {
  for (int row = 1; row <= s.rows; ++row)
    for (int col = 1; col <= textColumns; ++col) {
      const bool inside = row >= w.top && row <= w.bottom && col >= w.left && col <= w.right;
      if (!inside) fuzz::require(s.at(row, col) == TextCell{sentinel, 0x5A}, "nothing outside the window changes");
    }
}

TextScreen sentinelScreen() {
  TextScreen s;
  for (TextCell& c : s.cells) c = TextCell{sentinel, 0x5A};
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t header = 6;
  if (size < header) return 0;
  static constexpr std::size_t halves[] = {1, 2, 3, 5, 8, 16, 64, ViewerBuffer::standardHalf};
  const std::size_t half = halves[data[0] % std::size(halves)];
  // Below 128: the browser's rows 1-24 and columns 1-80; otherwise a smaller window.
  ViewerWindow window;
  if (data[1] >= 128) {
    window.top = 1 + data[1] % 25;
    window.bottom = std::min(25, window.top + data[1] % 9 * 3);
  }
  if (data[2] >= 128) {
    window.left = 1 + data[2] % 80;
    window.right = std::min(80, window.left + data[2] % 7 * 12);
  }
  window.tabWidth = static_cast<std::uint8_t>(data[3] % 11);
  window.attribute = 0x07;
  const std::size_t opCount = std::min<std::size_t>(data[5], size - header);
  const std::uint8_t* ops = data + header;
  std::size_t fileStart = header + opCount;
  const std::size_t rest = size - fileStart;
  // The first part of what follows is the file; appends take from the end.
  std::size_t appendFrom = size, initial = rest;
  for (std::size_t i = 0; i < opCount; ++i)
    if (ops[i] % 16 == 12) {
      initial = rest / 2;
      break;
    }
  appendFrom = fileStart + initial;

  MemoryFile file;
  file.bytes.assign(data + fileStart, data + fileStart + initial);
  if (data[4] & 1) file.readable = file.bytes.size() * (data[4] >> 1) / 128;

  const MemoryFile original = file;
  std::vector<std::int16_t> pressed;  // the keys, for the key loop below (when the file did not change)
  bool changed = false;

  {
    TextView view(file, window, half);
    Model model{file, window};
    TextScreen s = sentinelScreen();
    view.draw(s);
    checkScreen(s, window, model.draw(), "first drawing");
    auto press = [&](std::int16_t code, const char* when) {
      const bool drawn = view.handleKey(code);
      model.key(code);
      if (drawn) {
        view.draw(s);
        checkScreen(s, window, model.draw(), when);
      }
      fuzz::require(view.topPosition() == model.top, "the top line is the model's", when);
      fuzz::require(view.horizontalOffset() == model.shift, "the shift is the model's", when);
      fuzz::require(view.atEnd() == model.end, "the end flag is the model's", when);
      fuzz::require(view.buffer().validLength() <= view.buffer().capacity() && view.buffer().capacity() == 2 * half &&
                        view.buffer().start() % half == 0,
                    "the buffer is two halves starting at a multiple of one", when);
    };
    for (std::size_t i = 0; i < opCount; ++i) {
      const std::uint8_t op = ops[i] % 16, arg = ops[i] >> 4;
      if (op == 12 || op == 13) {
        if (op == 12) {
          const std::size_t n = std::min<std::size_t>(size - appendFrom, 1u + arg * 7u);
          file.bytes.insert(file.bytes.end(), data + appendFrom, data + appendFrom + n);
          appendFrom += n;
        } else {
          file.bytes.resize(file.bytes.size() * arg / 16);
        }
        changed = true;
        press(-76, "keypad 5 after the file changed");
      } else if (op == 14) {
        for (int k = 0; k <= arg; ++k) press(keyDown, "Down repeated");
      } else if (op == 15) {
        for (int k = 0; k <= arg % 4; ++k) press(keyRight, "Right repeated");
      } else {
        const std::int16_t code = keysOf[op % std::size(keysOf)];
        pressed.push_back(code);
        press(code, "a key");
      }
    }
    checkOutside(s, window);
  }

  if (!changed && half == ViewerBuffer::standardHalf) {
    MemoryFile again = original;
    HeadlessConsole pc;
    pc.console.screen = sentinelScreen();
    for (std::int16_t k : pressed) pc.keys.add(k);
    pc.keys.add(keyEsc);
    viewTextFile(pc.console, again, window);
    Model model{again, window};
    model.draw();
    for (std::int16_t k : pressed)
      if (k >= keyPgDn && k <= keyHome) {
        model.key(k);
        model.draw();
      }
    checkScreen(pc.console.screen, window, model.draw(), "the key loop ends on the model's screen");
    checkOutside(pc.console.screen, window);
  }
  return 0;
}
