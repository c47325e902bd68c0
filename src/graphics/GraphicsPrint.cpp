// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/GraphicsPrint.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/GraphicsText.hpp"

namespace tavo {

namespace {

// Converts the framebuffer into a printer byte stream and sends it. The pixels are first packed
// into ScreenBytes, from which one of four builders makes the stream in memory, chosen by whether
// the density text is empty and whether the orientation is 0. Sending follows byte by byte with a
// status check. The print command clears the bottom text rows before this, and sends the form feed
// and ends the job after it.
constexpr char esc = '\x1b';
constexpr int dotMatrixColumns = 720;
constexpr int laserTurnedRowBytes = 90;  // 720 dots
constexpr std::uint8_t formFeed = 12;

// The screen as lines of bytes, bit 7 the leftmost pixel, set where the
// pixel's colour is not 0.
struct ScreenBytes {
  int bytesPerLine = 0, lines = 0;
  std::vector<std::uint8_t> bytes;
  // Does no bounds check: column must be below bytesPerLine and line below lines.
  std::uint8_t at(int column, int line) const {
    return bytes[static_cast<std::size_t>(line) * static_cast<std::size_t>(bytesPerLine) +
                 static_cast<std::size_t>(column)];
  }
};

ScreenBytes screenBytes(const Framebuffer& fb) {
  ScreenBytes s;
  // Whole bytes only: a width that is not a multiple of 8 would lose its rightmost pixels.
  s.bytesPerLine = fb.width / 8;
  s.lines = fb.height;
  s.bytes.assign(static_cast<std::size_t>(s.bytesPerLine) * static_cast<std::size_t>(s.lines), 0);
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < s.bytesPerLine * 8; ++x)
      if (pixelAt(fb, x, y) != 0)
        s.bytes[static_cast<std::size_t>(y * s.bytesPerLine + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  return s;
}

void append(std::string& out, std::uint8_t byte) { out.push_back(static_cast<char>(byte)); }

std::string dotMatrixAsShown(const ScreenBytes& s) {
  // The "3" is written as \x33 because a plain 3 after \x1b would be read as a further hex digit
  // of that escape.
  std::string out = "\x1b\x33\x18";
  for (int top = 0; top < s.lines; top += 8) {
    // Zeroed for each band, so a 640-pixel line leaves the last 80 columns blank. The array has
    // 720 entries, which limits bytesPerLine to 90.
    std::array<std::uint8_t, dotMatrixColumns> columns{};
    for (int y = top; y < top + 8 && y < s.lines; ++y)
      for (int x = 0; x < s.bytesPerLine * 8; ++x) {
        const int bit = (s.at(x / 8, y) >> (7 - x % 8)) & 1;
        // Each line pushes the earlier ones up one bit, so after eight lines the top one is in bit
        // 7. With 348 lines the last band has four, which end in bits 3 to 0.
        columns[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((columns[static_cast<std::size_t>(x)] << 1) | bit);
      }
    // The count goes low byte first: 0xD0 + 2 x 256 = 720, which must equal the number of column
    // bytes that follow.
    out += "\r\n\x1bL\xD0\x02";
    out.append(reinterpret_cast<const char*>(columns.data()), columns.size());
  }
  return out;
}

std::string dotMatrixTurned(const ScreenBytes& s) {
  const bool doubled = s.lines == 200;
  // n is announced to the printer before the data, so the loops below must send exactly n bytes
  // per column.
  const int n = doubled ? 400 : (s.lines == 348 ? 350 : s.lines);
  std::string out = "\x1b\x33\x18";
  for (int c = 0; c < s.bytesPerLine; ++c) {
    out += "\r\n\x1bK";
    // Low byte first: 350 goes out as 94 and 1, since 94 + 256 = 350.
    append(out, static_cast<std::uint8_t>(n % 256));
    append(out, static_cast<std::uint8_t>(n / 256));
    int sent = 0;
    for (int y = s.lines - 1; y >= 0; --y) {
      append(out, s.at(c, y));
      ++sent;
      if (doubled) {
        append(out, s.at(c, y));
        ++sent;
      }
    }
    // Adds 350 - 348 = 2 blanks in the 348-line mode and none where sent has already reached n.
    for (; sent < n; ++sent) append(out, 0);
  }
  return out;
}

std::string laserStart(std::string_view density) {
  std::string out;
  out += esc;
  out += "*t";
  out += density;
  out += "R";
  out += esc;
  out += "*r1A";
  return out;
}

std::string laserAsShown(const ScreenBytes& s, std::string_view density) {
  std::string out = laserStart(density);
  // The same prefix serves every line; its count must match the bytes appended after it, 80 for a
  // 640-pixel line.
  const std::string row = std::string(1, esc) + "*b" + std::to_string(s.bytesPerLine) + "W";
  for (int y = 0; y < s.lines; ++y) {
    out += row;
    for (int c = 0; c < s.bytesPerLine; ++c) append(out, s.at(c, y));
  }
  out += esc;
  out += "*rB";
  return out;
}

std::string laserTurned(const ScreenBytes& s, std::string_view density) {
  std::string out = laserStart(density);
  for (int c = 0; c < s.bytesPerLine; ++c) {
    std::array<std::array<std::uint8_t, laserTurnedRowBytes>, 8> rows{};
    // j counts lines from the bottom. Its limit of 720 keeps j / 8 inside the 90-byte row; a
    // shorter screen leaves the rest of the row blank.
    for (int j = 0; j < s.lines && j < laserTurnedRowBytes * 8; ++j) {
      const std::uint8_t b = s.at(c, s.lines - 1 - j);
      for (int k = 0; k < 8; ++k)
        if (b & (0x80 >> k)) rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(j / 8)] |= static_cast<std::uint8_t>(0x80 >> (j % 8));
    }
    for (const auto& row : rows) {
      out += esc;
      out += "*b90W";
      out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
  }
  out += esc;
  out += "*rB";
  return out;
}

}  // namespace

std::string graphicsPrintStream(const Framebuffer& fb, std::string_view densityText, int orientation) {
  if (fb.mode == GraphicsMode::none) return {};
  const ScreenBytes s = screenBytes(fb);
  if (densityText.empty()) return orientation == 0 ? dotMatrixAsShown(s) : dotMatrixTurned(s);
  return orientation == 0 ? laserAsShown(s, densityText) : laserTurned(s, densityText);
}

bool printGraphicsScreen(Console& console, std::string_view densityText, int port, int orientation) {
  // The whole stream is built before the first byte is sent. With no graphics mode it is empty, so
  // nothing is sent and the result is true.
  const std::string stream = graphicsPrintStream(console.framebuffer, densityText, orientation);
  for (unsigned char byte : stream)
    if (!printerStatusOk(console.printers.sendByte(port, byte))) return false;
  return true;
}

bool printAndFeed(Console& console, const GraphicsState& state, const PrinterConfig& config) {
  // Clearing has to come first, because the stream is built from the framebuffer as it stands at
  // the print call.
  clearGraphicsLine(console, state, state.textRows);
  clearGraphicsLine(console, state, state.textRows - 1);
  const std::string density = config.printerKind == 2 ? densityText(config.densityIndex) : std::string();
  const int port = config.printerPort == 0 ? 1 : config.printerPort;
  bool ok = printGraphicsScreen(console, density, port, config.printOrientation);
  const int device = printerPortFromDeviceName("LPT" + std::to_string(port) + ":");
  // The call stands left of && so that it runs even when ok is already false; the other way round,
  // a failed dump would skip the form feed. The same holds for endJob.
  ok = printerStatusOk(console.printers.sendByte(device, formFeed)) && ok;
  ok = printerStatusOk(console.printers.endJob(device)) && ok;
  return ok;
}

}  // namespace tavo
