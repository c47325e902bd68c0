// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Turns a printer stream back into the dots a printer would put on paper,
// so that print tests compare pictures instead of restating the encoder.
//
// ESC/P: ESC "3" n sets the line spacing; LF starts the next band of 8 dot
// rows, CR the column 0; ESC "L" / ESC "K" n1 n2 and n1 + 256 n2 column
// bytes, bit 7 the top dot. FF ends the page. PCL: ESC "*t" d "R", ESC
// "*r1A", then every ESC "*b" n "W" and its n bytes is one dot row (bit 7
// leftmost), up to ESC "*rB".

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::testing {

struct DotPage {
  int width = 0, height = 0;
  std::vector<std::vector<bool>> dots;  // [row][column]
  std::string density;                  // PCL resolution text
  int formFeeds = 0;
  int bands = 0;  // ESC/P graphics commands
  bool at(int column, int row) const {
    return row < static_cast<int>(dots.size()) && column < static_cast<int>(dots[row].size()) && dots[row][column];
  }
  void set(int column, int row) {
    if (row >= static_cast<int>(dots.size())) dots.resize(row + 1);
    if (column >= static_cast<int>(dots[row].size())) dots[row].resize(column + 1);
    dots[row][column] = true;
    width = std::max(width, column + 1);
    height = std::max(height, row + 1);
  }
};

inline DotPage decodeEscP(std::string_view s) {
  DotPage page;
  int band = -1, column = 0;
  std::size_t i = 0;
  auto byte = [&](std::size_t k) {
    if (k >= s.size()) throw std::runtime_error("ESC/P stream ends inside a command");
    return static_cast<std::uint8_t>(s[k]);
  };
  while (i < s.size()) {
    const std::uint8_t c = byte(i);
    if (c == '\r') { column = 0; ++i; }
    else if (c == '\n') { ++band; ++i; }
    else if (c == 12) { ++page.formFeeds; ++i; }
    else if (c == 0x1B && byte(i + 1) == '3') { i += 3; }
    else if (c == 0x1B && (byte(i + 1) == 'L' || byte(i + 1) == 'K')) {
      const int n = byte(i + 2) + 256 * byte(i + 3);
      i += 4;
      ++page.bands;
      for (int k = 0; k < n; ++k, ++column) {
        const std::uint8_t b = byte(i++);
        for (int bit = 0; bit < 8; ++bit)
          if (b & (0x80 >> bit)) page.set(column, 8 * band + bit);
      }
    } else {
      throw std::runtime_error("ESC/P stream: unexpected byte " + std::to_string(c) + " at " + std::to_string(i));
    }
  }
  page.height = std::max(page.height, 8 * (band + 1));
  return page;
}

inline DotPage decodePcl(std::string_view s) {
  DotPage page;
  int row = 0;
  std::size_t i = 0;
  auto expect = [&](std::string_view text) {
    if (s.substr(i, text.size()) != text) throw std::runtime_error("PCL stream: expected " + std::string(text));
    i += text.size();
  };
  expect("\x1b*t");
  while (i < s.size() && s[i] != 'R') page.density += s[i++];
  expect("R");
  expect("\x1b*r1A");
  for (;;) {
    if (s.substr(i, 4) == "\x1b*rB") {
      i += 4;
      break;
    }
    expect("\x1b*b");
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = 10 * n + (s[i++] - '0');
    expect("W");
    if (i + n > s.size()) throw std::runtime_error("PCL stream ends inside a row");
    for (int k = 0; k < n; ++k) {
      const auto b = static_cast<std::uint8_t>(s[i++]);
      for (int bit = 0; bit < 8; ++bit)
        if (b & (0x80 >> bit)) page.set(8 * k + bit, row);
    }
    page.width = std::max(page.width, 8 * n);
    ++row;
  }
  page.height = std::max(page.height, row);
  for (; i < s.size(); ++i) {
    if (s[i] != 12) throw std::runtime_error("PCL stream: bytes after the end of the raster");
    ++page.formFeeds;
  }
  return page;
}

}  // namespace tavo::testing
