// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/TextViewer.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/Keyboard.hpp"

namespace tavo {

namespace {

constexpr std::uint8_t lineFeed = 10;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t tabCharacter = 9;
// The sideways shift is a 16-bit count: Right stops where it would wrap.
constexpr int maxShift = std::numeric_limits<std::int16_t>::max();

}  // namespace

ViewerBuffer::ViewerBuffer(ByteFile& file, std::size_t half)
    : file_(file), half_(std::max<std::size_t>(half, 1)), bytes_(2 * half_) {}

void ViewerBuffer::loadAt(std::uint64_t start) {
  start_ = start;
  valid_ = file_.readAt(start_, bytes_);
}

std::optional<std::uint64_t> ViewerBuffer::followFile() {
  const std::optional<std::uint64_t> length = file_.length();
  if (!length) return length;
  if (start_ + valid_ > *length) {
    valid_ = *length > start_ ? static_cast<std::size_t>(*length - start_) : 0;
  } else if (valid_ < bytes_.size() && *length > start_ + valid_) {
    valid_ += file_.readAt(start_ + valid_, std::span(bytes_).subspan(valid_));
  }
  return length;
}

void ViewerBuffer::slideForward() {
  // Only a full buffer slides forward: one that ends early holds the file's end.
  std::memmove(bytes_.data(), bytes_.data() + half_, half_);
  start_ += half_;
  valid_ = half_ + file_.readAt(start_ + half_, std::span(bytes_).subspan(half_));
}

void ViewerBuffer::slideBackward() {
  const std::size_t kept = std::min(valid_, half_);
  std::memmove(bytes_.data() + half_, bytes_.data(), kept);
  start_ -= half_;
  const std::size_t got = file_.readAt(start_, std::span(bytes_).first(half_));
  // A first half that could not be filled cuts the buffer there: what the
  // second half holds no longer follows on from it.
  valid_ = got < half_ ? got : half_ + kept;
}

std::optional<std::uint8_t> ViewerBuffer::next(std::uint64_t& pos) {
  if (!holds(pos)) {
    const std::uint64_t end = start_ + bytes_.size();
    if (pos == end && valid_ == bytes_.size()) slideForward();
    else if (pos < start_ || pos >= end) loadAt(pos - pos % half_);
    if (!holds(pos)) return std::nullopt;
  }
  return bytes_[static_cast<std::size_t>(pos++ - start_)];
}

std::optional<std::uint8_t> ViewerBuffer::previous(std::uint64_t& pos) {
  if (pos == 0) return std::nullopt;
  const std::uint64_t before = pos - 1;
  if (!holds(before)) {
    if (pos == start_) {
      slideBackward();
    } else if (before < start_ || before >= start_ + bytes_.size()) {
      // Far away: the byte goes into the second half, so that reading on
      // backwards needs no reload at once.
      const std::uint64_t block = before - before % half_;
      loadAt(block >= half_ ? block - half_ : 0);
    }
    if (!holds(before)) return std::nullopt;
  }
  pos = before;
  return bytes_[static_cast<std::size_t>(before - start_)];
}

bool ViewerBuffer::skipPastLineEnd(std::uint64_t& pos) {
  for (;;) {
    if (!holds(pos)) {
      const std::optional<std::uint8_t> b = next(pos);
      if (!b) return false;
      if (*b == lineFeed) return true;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(pos - start_);
    const std::size_t held = valid_ - at;
    const void* hit = std::memchr(bytes_.data() + at, lineFeed, held);
    if (hit) {
      pos += static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - (bytes_.data() + at)) + 1;
      return true;
    }
    pos += held;
  }
}

TextView::TextView(ByteFile& file, const ViewerWindow& window, std::size_t bufferHalf)
    : file_(file), window_(window), buffer_(file, bufferHalf) {
  buffer_.loadAt(0);
  knownLength_ = file_.length();
  home();
}

int TextView::columns() const {
  const int left = std::max(window_.left, 1);
  const int right = std::min(window_.right, textColumns);
  return right - left + 1;
}

bool TextView::handleKey(std::int16_t code) {
  if (code < keyPgDn || code > keyHome) return false;
  if (const auto length = buffer_.followFile()) {
    // Grown: the window no longer shows the end. Shrunk below the top line:
    // that line has gone.
    if (knownLength_ && *length > *knownLength_) end_ = false;
    knownLength_ = length;
    if (top_ > 0 && top_ >= *length) home();
  }
  switch (code) {
    case keyHome: home(); break;
    case keyUp: up(); break;
    case keyPgUp: pageUp(); break;
    case keyLeft: left(); break;
    case keyRight: right(); break;
    case keyEnd: end(); break;
    case keyDown: down(); break;
    case keyPgDn: pageDown(); break;
    default: break;  // keypad -, 5 and +: drawn again unchanged
  }
  return true;
}

void TextView::home() {
  if (buffer_.start() != 0) buffer_.loadAt(0);
  top_ = 0;
  shift_ = 0;
  end_ = false;
}

std::uint64_t TextView::lineStartAt(std::uint64_t pos) {
  for (;;) {
    std::uint64_t before = pos;
    const std::optional<std::uint8_t> b = buffer_.previous(before);
    if (!b || *b == lineFeed) return pos;
    pos = before;
  }
}

std::uint64_t TextView::lastLineStart(std::uint64_t fileEnd) {
  // The empty rest after a final line feed is no line.
  std::uint64_t pos = fileEnd;
  std::uint64_t before = fileEnd;
  if (const auto b = buffer_.previous(before); b && *b == lineFeed) pos = before;
  return lineStartAt(pos);
}

void TextView::meetEnd(std::uint64_t fileEnd) {
  top_ = lastLineStart(fileEnd);
  end_ = true;
}

void TextView::up() {
  end_ = false;
  std::uint64_t before = top_;
  // Past the line feed that ends the line above, then to that line's start.
  if (!buffer_.previous(before)) return;
  top_ = lineStartAt(before);
}

void TextView::pageUp() {
  end_ = false;
  for (int i = 0; i < rows(); ++i) up();
}

void TextView::left() {
  if (shift_ > 0) --shift_;
}

void TextView::right() {
  if (shift_ < maxShift) ++shift_;
}

void TextView::down() {
  if (end_) return;
  std::uint64_t pos = top_;
  if (!buffer_.skipPastLineEnd(pos)) {
    meetEnd(pos);
    return;
  }
  std::uint64_t probe = pos;
  if (!buffer_.next(probe)) {
    meetEnd(pos);
    return;
  }
  top_ = pos;
}

void TextView::end() {
  if (end_) return;
  // Down repeated until it meets the end of the file ends on the file's last
  // line wherever it starts; the end is found from the file's length at
  // once when the bytes there can be read, so that End answers at once in a
  // file of any length. Otherwise (the length cannot be asked, or reading
  // fails before it) the file is read through as far as it can be read.
  // A file being written may have grown between the length and the reads:
  // its new length is then taken, a few times at most.
  bool found = false;
  std::uint64_t fileEnd = 0;
  for (int attempt = 0; attempt < 3 && !found; ++attempt) {
    const auto length = file_.length();
    if (!length) break;
    fileEnd = *length;
    std::uint64_t before = fileEnd, after = fileEnd;
    if (fileEnd > 0 && !buffer_.previous(before)) break;  // reading fails before the end
    found = !buffer_.next(after);
  }
  if (found) meetEnd(fileEnd);
  else
    while (!end_) down();
  for (int i = 0; i < rows() - 2; ++i) up();
}

void TextView::pageDown() {
  if (end_) return;
  for (int i = 0; i < rows() + 2; ++i) {
    down();
    if (end_) {
      for (int k = 0; k < rows() - 2; ++k) up();
      return;
    }
  }
  up();
  up();
}

void TextView::draw(TextScreen& screen) {
  const int rowCount = rows();
  const int columnCount = columns();
  if (rowCount <= 0 || columnCount <= 0) return;
  const int tab = window_.tabWidth;
  const std::size_t width = static_cast<std::size_t>(columnCount);
  std::array<std::uint8_t, textColumns> cells{};
  std::uint64_t pos = top_;
  std::size_t column = 0;  // the write column, kept from one row to the next by a line feed
  bool fileEnded = false;

  // A full row: the rest of its line is passed over, the next row begins at
  // its first cell.
  auto passRestOfLine = [&] {
    if (!buffer_.skipPastLineEnd(pos)) fileEnded = true;
    column = 0;
  };

  for (int r = 0; r < rowCount; ++r) {
    cells.fill(0);
    int shift = shift_;
    int tabCount = 0;
    while (!fileEnded) {
      const std::optional<std::uint8_t> b = buffer_.next(pos);
      if (!b) {
        fileEnded = true;
        break;
      }
      const std::uint8_t c = *b;
      if (c == lineFeed) break;
      if (c == tabCharacter && tab != 0) {
        bool full = false;
        for (int blanks = tab - tabCount; blanks > 0 && !full; --blanks) {
          if (shift > 0) {
            --shift;
          } else {
            cells[column++] = 0;
            full = column == width;
          }
        }
        tabCount = 0;
        if (full) {
          passRestOfLine();
          break;
        }
        continue;
      }
      if (shift > 0) {
        --shift;
        continue;
      }
      if (c == carriageReturn) {
        std::fill(cells.begin() + static_cast<std::ptrdiff_t>(column), cells.end(), std::uint8_t{0});
        column = 0;
        shift = shift_;
        tabCount = 0;
        continue;
      }
      cells[column++] = c;
      if (++tabCount == tab) tabCount = 0;
      if (column == width) {
        passRestOfLine();
        break;
      }
    }
    const int row = window_.top + r;
    if (row >= 1 && row <= screen.rows) {
      for (std::size_t k = 0; k < width; ++k)
        screen.at(row, std::max(window_.left, 1) + static_cast<int>(k)) = TextCell{cells[k], window_.attribute};
    }
  }
  if (fileEnded) end_ = true;
  ++screen.revision;
}

}  // namespace tavo
