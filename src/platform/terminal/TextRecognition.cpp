// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/TextRecognition.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/PcFont.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

namespace {

struct GlyphEntry {
  std::uint8_t code;
  bool lineLike;  // its pixels lie within two adjacent rows or two adjacent columns
};

// The codes read as text, in the order in which they win when two share a
// glyph: ASCII first.
constexpr std::pair<int, int> readableRanges[] = {{0x21, 0x7E}, {0x80, 0xAF}, {0xE0, 0xFE}};

// The pixel rows of a cell, one bit a pixel (the leftmost the highest),
// as the key of the glyph table; rows past the cell's height are 0.
constexpr int maxCellHeight = 16;
using CellKey = std::array<std::uint16_t, maxCellHeight>;

struct CellKeyHash {
  std::size_t operator()(const CellKey& key) const {
    std::size_t h = 1469598103934665603ull;  // FNV-1a over the rows
    for (std::uint16_t row : key) h = (h ^ row) * 1099511628211ull;
    return h;
  }
};

// Fewer than 3 adjacent rows or columns hold the set pixels.
bool fitsTwoLines(const std::uint8_t* glyph, int height) {
  int firstRow = -1, lastRow = -1;
  unsigned columns = 0;
  for (int r = 0; r < height; ++r)
    if (glyph[r] != 0) {
      if (firstRow < 0) firstRow = r;
      lastRow = r;
      columns |= glyph[r];
    }
  int firstColumn = -1, lastColumn = -1;
  for (int c = 0; c < 8; ++c)
    if (columns & (0x80u >> c)) {
      if (firstColumn < 0) firstColumn = c;
      lastColumn = c;
    }
  return lastRow - firstRow < 2 || lastColumn - firstColumn < 2;
}

using GlyphTable = std::unordered_map<CellKey, GlyphEntry, CellKeyHash>;

// The readable glyphs of the font in cells of that size, by their first
// `rowsShown` rows (the last text row of the 348-line mode shows 12 of 14).
// The ninth column of a 9-pixel cell is blank for every readable code (only
// the line-drawing codes repeat their eighth column there).
GlyphTable buildGlyphTable(int width, int height, int rowsShown) {
  GlyphTable table;
  for (auto [first, last] : readableRanges)
    for (int code = first; code <= last; ++code) {
      const std::uint8_t* glyph = pcGlyph(height, static_cast<std::uint8_t>(code));
      CellKey key{};
      bool blank = true;
      for (int r = 0; r < rowsShown; ++r) {
        key[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(width == 9 ? glyph[r] << 1 : glyph[r]);
        blank = blank && glyph[r] == 0;
      }
      if (!blank) table.emplace(std::move(key), GlyphEntry{static_cast<std::uint8_t>(code), fitsTwoLines(glyph, rowsShown)});
    }
  return table;
}

// The tables of the cells the modes have, built once; nullptr for another.
const GlyphTable* modeGlyphTable(int width, int height, int rowsShown) {
  struct Font {
    int width, height, rowsShown;
    GlyphTable table;
  };
  static const Font fonts[] = {{8, 8, 8, buildGlyphTable(8, 8, 8)},       {8, 14, 14, buildGlyphTable(8, 14, 14)},
                               {9, 14, 14, buildGlyphTable(9, 14, 14)},   {8, 16, 16, buildGlyphTable(8, 16, 16)},
                               {9, 14, 12, buildGlyphTable(9, 14, 12)}};
  for (const Font& f : fonts)
    if (f.width == width && f.height == height && f.rowsShown == rowsShown) return &f.table;
  return nullptr;
}

struct Candidate {
  ReadCharacter character;
  bool lineLike = false;
};

// The character whose glyph a cell's pixels show, if any: its first `rows`
// pixel rows, those on the screen.
Candidate readCell(const Framebuffer& fb, const GlyphTable& table, int x0, int y0, int width, int rows) {
  const std::uint8_t* pixels = fb.pixels.data();
  const std::size_t stride = static_cast<std::size_t>(fb.width);
  const int first = pixels[static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x0)] & 0x0F;
  int second = -1;
  CellKey keys[2] = {};
  for (int y = y0; y < y0 + rows; ++y) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(y) * stride;
    unsigned bits = 0;  // the pixels of the second colour
    for (int x = x0; x < x0 + width; ++x) {
      const int colour = line[x] & 0x0F;
      if (colour == first) continue;
      if (second < 0) second = colour;
      if (colour != second) return {};  // a third colour: no text cell
      bits |= 1u << (x0 + width - 1 - x);
    }
    keys[1][static_cast<std::size_t>(y - y0)] = static_cast<std::uint16_t>(bits);
    keys[0][static_cast<std::size_t>(y - y0)] = static_cast<std::uint16_t>(~bits & ((1u << width) - 1));
  }
  if (second < 0) return {};  // one colour: blank
  const int colours[2] = {first, second};
  for (int k = 1; k >= 0; --k)
    if (const auto it = table.find(keys[k]); it != table.end())
      return {{it->second.code, static_cast<std::uint8_t>(colours[k]), static_cast<std::uint8_t>(colours[1 - k])},
              it->second.lineLike};
  return {};
}

}  // namespace

std::vector<ReadCharacter> readTextCells(const Framebuffer& fb, int textRows) {
  const auto info = graphicsModeInfo(fb.mode);
  if (!info || fb.pixels.size() != static_cast<std::size_t>(fb.width) * static_cast<std::size_t>(fb.height)) return {};
  const int width = info->charWidth, height = info->charHeight;
  std::vector<ReadCharacter> cells(static_cast<std::size_t>(textRows * textColumns));
  std::array<Candidate, textColumns> row{};
  GlyphTable cut;  // of a row that the screen cuts short, when no mode has it
  for (int t = 0; t < textRows; ++t) {
    const int y0 = t * height, rowsShown = std::min(height, fb.height - y0);
    if (rowsShown <= 0) break;
    const GlyphTable* table = modeGlyphTable(width, height, rowsShown);
    if (!table) {
      cut = buildGlyphTable(width, height, rowsShown);
      table = &cut;
    }
    for (int c = 0; c < textColumns; ++c) {
      const int x0 = c * width;
      row[static_cast<std::size_t>(c)] = x0 + width <= fb.width ? readCell(fb, *table, x0, y0, width, rowsShown) : Candidate{};
    }
    // A line-like glyph stands when text of another shape is at most two
    // cells away along the row, with only line-like glyphs between.
    auto textNear = [&](int c, int direction) {
      for (int k = 1; k <= 2; ++k) {
        const int n = c + direction * k;
        if (n < 0 || n >= textColumns) return false;
        const Candidate& near = row[static_cast<std::size_t>(n)];
        if (near.character.code == 0) return false;
        if (!near.lineLike) return true;
      }
      return false;
    };
    for (int c = 0; c < textColumns; ++c) {
      const Candidate& candidate = row[static_cast<std::size_t>(c)];
      if (candidate.character.code == 0) continue;
      if (candidate.lineLike && !textNear(c, -1) && !textNear(c, 1)) continue;
      cells[static_cast<std::size_t>(t * textColumns + c)] = candidate.character;
    }
  }
  return cells;
}

}  // namespace tavo
