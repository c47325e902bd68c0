// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text viewer behind the output file browser: a window of the text
// screen onto a file of any length, moved by lines, pages, to either end and
// sideways.
//
// The file is never read whole and its lines are never indexed. A read
// buffer of two halves holds a stretch of the file that starts at a multiple
// of the half size and slides by one half when reading runs off either end;
// every move scans it for line feeds. Positions are file offsets.
//
// A file that changes while it is shown (a run still writing it) is followed:
// before every key the viewer asks the file's length again, drops held bytes
// that are no longer in the file and takes bytes added after its end.

#include <cstdint>
#include <optional>
#include <vector>

#include "console/ByteFile.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

// The window of the text screen that shows the file: rows top..bottom and
// columns left..right (counted from 1, at most 80 columns wide), the
// attribute of its cells and the tab width (0: a tab is an ordinary
// character).
struct ViewerWindow {
  int top = 1;
  int left = 1;
  int bottom = 24;
  int right = 80;
  std::uint8_t attribute = 7;
  std::uint8_t tabWidth = 8;
};

class ViewerBuffer {
 public:
  static constexpr std::size_t standardHalf = 16384;  // bytes; the buffer holds two

  // Empty until the first load. `half` other than the standard only for
  // tests that want the buffer to slide often.
  explicit ViewerBuffer(ByteFile& file, std::size_t half = standardHalf);

  // Refills the whole buffer from file offset `start` (a multiple of half).
  void loadAt(std::uint64_t start);

  // Asks the file's length again: held bytes beyond it are dropped, and a
  // buffer that holds the file's end takes the bytes added since. Returns the
  // length (nothing when the file cannot tell it; the buffer stays as it is).
  std::optional<std::uint64_t> followFile();

  // Forward: the byte at pos, and pos moves on by one; nothing at the end of
  // the file (or where it cannot be read, which counts as its end).
  std::optional<std::uint8_t> next(std::uint64_t& pos);

  // Backward: the byte just before pos, and pos moves back by one; nothing at
  // the start of the file (or where it cannot be read).
  std::optional<std::uint8_t> previous(std::uint64_t& pos);

  // Moves pos past the next line feed: true; when the file ends first, pos is
  // at its end and the result is false.
  bool skipPastLineEnd(std::uint64_t& pos);

  std::uint64_t start() const { return start_; }
  std::size_t validLength() const { return valid_; }
  std::size_t capacity() const { return bytes_.size(); }

 private:
  bool holds(std::uint64_t pos) const { return pos >= start_ && pos - start_ < valid_; }
  void slideForward();
  void slideBackward();

  ByteFile& file_;
  std::size_t half_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t start_ = 0;
  std::size_t valid_ = 0;
};

// One viewing of a file: starts at the top of the file with no sideways
// shift.
class TextView {
 public:
  TextView(ByteFile& file, const ViewerWindow& window, std::size_t bufferHalf = ViewerBuffer::standardHalf);

  // The action of a key code: an extended key with scan code 71..81 (Home,
  // Up, PgUp, keypad -, Left, keypad 5, Right, keypad +, End, Down, PgDn) runs
  // its action and returns true, meaning the window is to be drawn again;
  // any other key does nothing and returns false. The file is followed first
  // (see above): a file that has grown clears the end flag, and should the
  // top line have gone from a file that shrank, the view starts again at the
  // top of the file.
  bool handleKey(std::int16_t code);

  // Draws every row of the window, and nothing outside it.
  void draw(TextScreen& screen);

  // The moves of the keys.
  void home();
  void up();
  void pageUp();
  void left();
  void right();
  void end();
  void down();
  void pageDown();

  std::uint64_t topPosition() const { return top_; }
  int horizontalOffset() const { return shift_; }
  // Set when the window shows the end of the file; moves down then do nothing.
  bool atEnd() const { return end_; }
  const ViewerBuffer& buffer() const { return buffer_; }

 private:
  int rows() const { return window_.bottom - window_.top + 1; }
  int columns() const;
  void meetEnd(std::uint64_t fileEnd);
  std::uint64_t lineStartAt(std::uint64_t pos);
  std::uint64_t lastLineStart(std::uint64_t fileEnd);

  ByteFile& file_;
  ViewerWindow window_;
  ViewerBuffer buffer_;
  std::optional<std::uint64_t> knownLength_;
  std::uint64_t top_ = 0;
  int shift_ = 0;
  bool end_ = false;
};

}  // namespace tavo
