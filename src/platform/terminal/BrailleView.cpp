// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/terminal/BrailleView.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/Cp437.hpp"
#include "platform/terminal/TextRecognition.hpp"

namespace tavo {

namespace {

constexpr int minimumColumns = textColumns;
constexpr int minimumRows = textModeRows;

bool holdsCharacter(std::uint8_t ch) { return ch != 0 && ch != ' ' && ch != 255; }

// The pixels [from, to) that each of `parts` equal parts of `length` pixels
// stands for; at least one pixel each, so that a part smaller than a pixel
// stands for the pixel it lies on.
struct Span {
  int from, to;
  int length() const { return to - from; }
};
std::vector<Span> partSpans(int parts, int length) {
  std::vector<Span> spans(static_cast<std::size_t>(parts));
  for (int i = 0; i < parts; ++i) {
    const int from = static_cast<int>(static_cast<long long>(i) * length / parts);
    const int to = static_cast<int>(static_cast<long long>(i + 1) * length / parts);
    spans[static_cast<std::size_t>(i)] = {std::min(from, length - 1), std::max(to, from + 1)};
  }
  return spans;
}

// The text over the picture, a cell for each text cell, row after row: the
// character of the text screen, or else the one its pixels show (code 0:
// none).
using TextLayer = std::vector<ReadCharacter>;

TextLayer textLayer(const Framebuffer& fb, const TextScreen& screen, int textRows) {
  TextLayer layer = readTextCells(fb, textRows);
  for (int t = 0; t < textRows; ++t)
    for (int c = 0; c < textColumns; ++c) {
      const TextCell& cell = screen.at(t + 1, c + 1);
      if (holdsCharacter(cell.ch))
        layer[static_cast<std::size_t>(t * textColumns + c)] = {cell.ch, static_cast<std::uint8_t>(cell.attr & 0x0F),
                                                                static_cast<std::uint8_t>((cell.attr >> 4) & 0x07)};
    }
  return layer;
}

bool layerHolds(const TextLayer& layer, int row, int column) {
  return layer[static_cast<std::size_t>(row * textColumns + column)].code != 0;
}

// A run of characters of one text row: columns first..last (0-based), and
// the terminal column it starts at.
struct TextRun {
  int first, last;
  int start = 0;
  int length() const { return last - first + 1; }
};

constexpr int keptGap = 8;  // blanks

std::vector<TextRun> textRuns(const TextLayer& layer, int row) {
  std::vector<TextRun> runs;
  auto holds = [&](int c) { return layerHolds(layer, row, c); };
  int c = 0;
  while (c < textColumns) {
    if (!holds(c)) {
      ++c;
      continue;
    }
    const int first = c;
    int last = c, k = c + 1;
    while (k < textColumns) {
      if (holds(k)) {
        last = k++;
        continue;
      }
      // A gap of fewer than keptGap blanks keeps the text on both sides
      // together, so that the blanks inside a label ("Order   4") or a help
      // line stay as they are; wider gaps part texts that stand at their own
      // places (tick labels).
      int next = k;
      while (next < textColumns && next - k < keptGap && !holds(next)) ++next;
      if (next < textColumns && next - k < keptGap) {
        k = next;
      } else {
        break;
      }
    }
    runs.push_back({first, last});
    c = last + 1;
  }
  return runs;
}

// Places the runs of a row centred on their pixels, then moves them apart
// where rounding left less than one blank between two of them, and in from
// the right edge.
void placeRuns(std::vector<TextRun>& runs, int charWidth, int pixelWidth, int columns) {
  for (TextRun& run : runs) {
    const double centrePixel = 0.5 * (run.first + run.last + 1) * charWidth;
    const double start = centrePixel * columns / pixelWidth - 0.5 * run.length();
    run.start = std::clamp(static_cast<int>(std::floor(start + 0.5)), 0, columns - run.length());
  }
  for (std::size_t k = 1; k < runs.size(); ++k)
    runs[k].start = std::max(runs[k].start, runs[k - 1].start + runs[k - 1].length() + 1);
  for (std::size_t k = runs.size(); k-- > 0;) {
    const int limit = k + 1 < runs.size() ? runs[k + 1].start - 1 : columns;
    runs[k].start = std::max(0, std::min(runs[k].start, limit - runs[k].length()));
  }
}

// The terminal row of each text row that holds characters (-1 for the
// others): the row under the middle of its pixels, moved to the nearest free
// one in order when rows would share one.
std::vector<int> textRowPlaces(const TextLayer& layer, int textRows, int charHeight, int pixelHeight, int rows,
                               std::vector<int>& ideal) {
  std::vector<int> used, place(static_cast<std::size_t>(textRows), -1);
  ideal.assign(static_cast<std::size_t>(textRows), 0);
  for (int t = 0; t < textRows; ++t) {
    const long long middleTwice = static_cast<long long>(2 * t + 1) * charHeight;
    ideal[static_cast<std::size_t>(t)] = std::clamp(static_cast<int>(middleTwice * rows / (2LL * pixelHeight)), 0, rows - 1);
    for (int c = 0; c < textColumns; ++c)
      if (layerHolds(layer, t, c)) {
        used.push_back(t);
        break;
      }
  }
  std::vector<int> slot(used.size());
  for (std::size_t k = 0; k < used.size(); ++k) {
    slot[k] = ideal[static_cast<std::size_t>(used[k])];
    // More text rows than terminal rows: they cannot all be kept apart, and
    // each stays where it would be.
    if (used.size() > static_cast<std::size_t>(rows)) continue;
    if (k > 0) slot[k] = std::max(slot[k], slot[k - 1] + 1);
  }
  if (used.size() <= static_cast<std::size_t>(rows))
    for (std::size_t k = used.size(); k-- > 0;) slot[k] = std::min(slot[k], k + 1 < used.size() ? slot[k + 1] - 1 : rows - 1);
  for (std::size_t k = 0; k < used.size(); ++k) place[static_cast<std::size_t>(used[k])] = slot[k];
  return place;
}

// What one braille dot covers: whether any of its pixels differs from its
// cell's background, and which of its pixel rows and columns do (bit i:
// the i-th from the top or left).
struct DotPixels {
  bool lit = false;
  std::uint32_t rows = 0, columns = 0;
  bool set = false;
};

int bitCount(std::uint32_t bits) { return std::popcount(bits); }

// A dot that is lit by no more than half of its rows and half of its columns
// holds points, not a line through it: a dotted line at 80 x 25 (a lit pixel
// every fourth, a dot every four pixels) lights every dot.
bool sparse(const DotPixels& d, const Span& xs, const Span& ys) {
  return 2 * bitCount(d.columns) <= xs.length() && 2 * bitCount(d.rows) <= ys.length();
}

// A dot neighbouring one that is set, both sparse with the same pixels lit
// across the line between them (the same rows for neighbours along a row,
// the same columns along a column), is part of a dotted line whose points
// are closer than the dots: it stays clear, so that the line shows dotted,
// every other dot. Only where a dot is wider (or higher) than two pixels;
// finer dots show such a line dotted as it is.
bool continuesDottedLine(const DotPixels& d, const DotPixels& before, bool alongRow, const Span& xs, const Span& ys,
                         const Span& beforeXs, const Span& beforeYs) {
  if (!before.set || !sparse(before, beforeXs, beforeYs)) return false;
  return alongRow ? xs.length() > 2 && before.rows == d.rows : ys.length() > 2 && before.columns == d.columns;
}

// What a view is built from: the picture's and the view's sizes and the
// pixel spans of each dot.
struct ViewLayout {
  int columns, rows;        // of the view
  int width, height;        // pixels of the picture
  int charWidth, charHeight;  // pixels of a text cell
  int textRows;
  std::vector<Span> dotColumns, dotRows;

  std::pair<Span, Span> dotSpans(int dotColumn, int dotRow) const {
    return std::pair{dotColumns[static_cast<std::size_t>(dotColumn)], dotRows[static_cast<std::size_t>(dotRow)]};
  }
};

// The index of pixel (x, y) in rows of width pixels. The loops over pixels
// take the width into a local of their own: the view's cells they write are
// bytes, which the compiler must take to alias any field of the layout.
std::size_t pixelIndex(int width, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The pointer of a graphics session (its pixels shown inverted): the text
// cells it fills whole are the text cursor, its other pixels the cross-hair.
struct Pointer {
  std::vector<std::uint8_t> pixels;  // per pixel: 1 a pointer pixel of no whole cell; empty: no pointer
  std::vector<int> cells;            // text cells (row * 80 + column) the pointer fills
};

// The picture without its pointer, into plain (when there is a pointer), and
// where the pointer is.
Pointer separatePointer(const Framebuffer& shown, const ViewLayout& v, Framebuffer& plain) {
  Pointer pointer;
  if (shown.pointerPixels.empty()) return pointer;
  plain = shown;
  const int mask = shown.colours - 1;
  pointer.pixels.assign(shown.pixels.size(), 0);
  std::vector<int> perCell(static_cast<std::size_t>(v.textRows * textColumns), 0);
  for (auto [x, y] : shown.pointerPixels) {
    if (x < 0 || y < 0 || x >= v.width || y >= v.height) continue;
    const std::size_t at = pixelIndex(v.width, x, y);
    if (pointer.pixels[at]) continue;
    pointer.pixels[at] = 1;
    plain.pixels[at] = static_cast<std::uint8_t>(plain.pixels[at] ^ mask);
    if (y / v.charHeight < v.textRows && x / v.charWidth < textColumns)
      ++perCell[static_cast<std::size_t>((y / v.charHeight) * textColumns + x / v.charWidth)];
  }
  for (int k = 0; k < v.textRows * textColumns; ++k)
    if (perCell[static_cast<std::size_t>(k)] == v.charWidth * v.charHeight) {
      pointer.cells.push_back(k);
      const int x0 = (k % textColumns) * v.charWidth, y0 = (k / textColumns) * v.charHeight;
      for (int y = y0; y < y0 + v.charHeight; ++y)
        for (int x = x0; x < x0 + v.charWidth; ++x) pointer.pixels[pixelIndex(v.width, x, y)] = 0;
    }
  return pointer;
}

// The colour each pixel counts as: its own, or in a text cell holding a
// character, that character's background.
std::vector<std::uint8_t> countedColours(const Framebuffer& fb, const TextLayer& layer, const ViewLayout& v) {
  std::vector<std::uint8_t> counted(fb.pixels.size());
  for (std::size_t k = 0; k < counted.size(); ++k) counted[k] = static_cast<std::uint8_t>(fb.pixels[k] & 0x0F);
  for (int t = 0; t < v.textRows; ++t)
    for (int c = 0; c < textColumns; ++c) {
      const ReadCharacter& text = layer[static_cast<std::size_t>(t * textColumns + c)];
      if (text.code == 0) continue;
      for (int y = t * v.charHeight; y < std::min((t + 1) * v.charHeight, v.height); ++y)
        for (int x = c * v.charWidth; x < std::min((c + 1) * v.charWidth, v.width); ++x)
          counted[pixelIndex(v.width, x, y)] = text.background;
    }
  return counted;
}

// The colours of each cell: the background the commonest of its pixels,
// the dots' colour the commonest of the others (the higher number on a
// tie).
void setCellColours(GraphicsView& view, const std::vector<std::uint8_t>& counted, const ViewLayout& v) {
  const int width = v.width;
  for (int r = 0; r < v.rows; ++r)
    for (int c = 0; c < v.columns; ++c) {
      std::array<int, 16> count{};
      // Runs of one colour are counted at their end: most pixels are the
      // colour of the one before.
      int runColour = 0, run = 0;
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) {
          const auto [xs, ys] = v.dotSpans(2 * c + i, 4 * r + j);
          for (int y = ys.from; y < ys.to; ++y)
            for (int x = xs.from; x < xs.to; ++x) {
              const int colour = counted[pixelIndex(width, x, y)];
              if (colour == runColour) {
                ++run;
              } else {
                count[static_cast<std::size_t>(runColour)] += run;
                runColour = colour;
                run = 1;
              }
            }
        }
      count[static_cast<std::size_t>(runColour)] += run;
      int background = 0, foreground = -1;
      for (int k = 1; k < 16; ++k)
        if (count[static_cast<std::size_t>(k)] > count[static_cast<std::size_t>(background)]) background = k;
      for (int k = 0; k < 16; ++k)
        if (k != background && count[static_cast<std::size_t>(k)] > 0 &&
            (foreground < 0 || count[static_cast<std::size_t>(k)] >= count[static_cast<std::size_t>(foreground)]))
          foreground = k;
      ViewCell& cell = view.cells[static_cast<std::size_t>(r * v.columns + c)];
      cell.foreground = static_cast<std::uint8_t>(foreground >= 0 ? foreground : background);
      cell.background = static_cast<std::uint8_t>(background);
    }
}

// The dots, row after row of dots: a dot is set when any of its pixels
// differs from its cell's background (so one-pixel lines and single points
// stay visible), but a dotted line keeps its gaps.
void setDots(GraphicsView& view, const std::vector<std::uint8_t>& counted, const ViewLayout& v) {
  const int width = v.width, columns = v.columns;
  const int dotColumnCount = 2 * v.columns, dotRowCount = 4 * v.rows;
  std::vector<DotPixels> dots(static_cast<std::size_t>(dotColumnCount) * static_cast<std::size_t>(dotRowCount));
  auto dotAt = [&](int dc, int dr) -> DotPixels& {
    return dots[static_cast<std::size_t>(dr) * static_cast<std::size_t>(dotColumnCount) + static_cast<std::size_t>(dc)];
  };
  for (int dr = 0; dr < dotRowCount; ++dr)
    for (int dc = 0; dc < dotColumnCount; ++dc) {
      const auto [xs, ys] = v.dotSpans(dc, dr);
      const int background = view.cells[static_cast<std::size_t>((dr / 4) * columns + dc / 2)].background;
      DotPixels& d = dotAt(dc, dr);
      for (int y = ys.from; y < ys.to; ++y)
        for (int x = xs.from; x < xs.to; ++x)
          if (counted[pixelIndex(width, x, y)] != background) {
            d.lit = true;
            d.rows |= 1u << std::min(y - ys.from, 31);
            d.columns |= 1u << std::min(x - xs.from, 31);
          }
      if (!d.lit) continue;
      d.set = true;
      if (sparse(d, xs, ys)) {
        if (dc > 0) {
          const auto [beforeXs, beforeYs] = v.dotSpans(dc - 1, dr);
          if (continuesDottedLine(d, dotAt(dc - 1, dr), true, xs, ys, beforeXs, beforeYs)) d.set = false;
        }
        if (dr > 0) {
          const auto [beforeXs, beforeYs] = v.dotSpans(dc, dr - 1);
          if (continuesDottedLine(d, dotAt(dc, dr - 1), false, xs, ys, beforeXs, beforeYs)) d.set = false;
        }
      }
    }
  for (int r = 0; r < v.rows; ++r)
    for (int c = 0; c < v.columns; ++c) {
      std::uint8_t bits = 0;
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
          if (dotAt(2 * c + i, 4 * r + j).set) bits = static_cast<std::uint8_t>(bits | brailleDotBit[i][j]);
      view.cells[static_cast<std::size_t>(r * columns + c)].glyph = bits != 0 ? U'\u2800' + bits : U' ';
    }
}

// Where the text rows went: the terminal row of each (-1: none), the row
// under the middle of its pixels, and its runs placed.
struct TextPlacement {
  std::vector<int> rowPlace, idealRow;
  std::vector<std::vector<TextRun>> runsOfRow;

  // Where text cell (t, c) (0-based) shows: in or just after a run, with its
  // character; elsewhere under the middle of its pixels.
  std::pair<int, int> placeOfTextCell(int t, int c, const ViewLayout& v) const {
    const int place = rowPlace[static_cast<std::size_t>(t)];
    int column = static_cast<int>((2LL * c + 1) * v.charWidth * v.columns / (2LL * v.width));
    for (const TextRun& run : runsOfRow[static_cast<std::size_t>(t)])
      if (c >= run.first && c <= run.last + 1) column = run.start + (c - run.first);
    return std::pair{place >= 0 ? place : idealRow[static_cast<std::size_t>(t)], std::min(column, v.columns - 1)};
  }
};

// The text over the view, each row that holds some at its place.
TextPlacement writeText(GraphicsView& view, const TextLayer& layer, const ViewLayout& v) {
  TextPlacement placed;
  placed.rowPlace = textRowPlaces(layer, v.textRows, v.charHeight, v.height, v.rows, placed.idealRow);
  placed.runsOfRow.resize(static_cast<std::size_t>(v.textRows));
  for (int t = 0; t < v.textRows; ++t) {
    const int place = placed.rowPlace[static_cast<std::size_t>(t)];
    if (place < 0) continue;
    std::vector<TextRun>& runs = placed.runsOfRow[static_cast<std::size_t>(t)];
    runs = textRuns(layer, t);
    placeRuns(runs, v.charWidth, v.width, v.columns);
    for (const TextRun& run : runs)
      for (int k = 0; k < run.length(); ++k) {
        const ReadCharacter& text = layer[static_cast<std::size_t>(t * textColumns + run.first + k)];
        ViewCell& cell = view.cells[static_cast<std::size_t>(place * v.columns + run.start + k)];
        cell.glyph = text.code != 0 ? cp437ToUnicode(text.code) : U' ';
        cell.foreground = text.foreground;
        cell.background = text.background;
      }
  }
  return placed;
}

// The pointer over it all: the text cursor's cell as one cell, with the
// character under it; the cross-hair as its own dots, which hide the
// others of their cells.
void drawPointer(GraphicsView& view, const Pointer& pointer, const TextLayer& layer, const TextPlacement& placed,
                 const ViewLayout& v) {
  for (int k : pointer.cells) {
    const auto [r, c] = placed.placeOfTextCell(k / textColumns, k % textColumns, v);
    ViewCell& cell = view.cells[static_cast<std::size_t>(r * v.columns + c)];
    if (!layerHolds(layer, k / textColumns, k % textColumns)) cell.glyph = U' ';
    cell.pointer = true;
  }
  if (pointer.pixels.empty()) return;
  const int width = v.width;
  for (int r = 0; r < v.rows; ++r)
    for (int c = 0; c < v.columns; ++c) {
      std::uint8_t bits = 0;
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) {
          const auto [xs, ys] = v.dotSpans(2 * c + i, 4 * r + j);
          for (int y = ys.from; y < ys.to; ++y)
            for (int x = xs.from; x < xs.to; ++x)
              if (pointer.pixels[pixelIndex(width, x, y)]) bits = static_cast<std::uint8_t>(bits | brailleDotBit[i][j]);
        }
      if (bits == 0) continue;
      ViewCell& cell = view.cells[static_cast<std::size_t>(r * v.columns + c)];
      if (!isBrailleGlyph(cell.glyph) && cell.glyph != U' ') {
        cell.pointer = true;  // a character under the cross-hair stays readable
        continue;
      }
      cell.glyph = U'\u2800' + bits;
      cell.pointer = true;
    }
}

}  // namespace

ViewSize graphicsViewSize(int terminalColumns, int terminalRows) {
  const int columns = std::max(terminalColumns, minimumColumns);
  const int rows = std::min(std::max(terminalRows, minimumRows), columns * 3 / 8);
  return {std::clamp((rows * 8 + 1) / 3, minimumColumns, columns), rows};
}

GraphicsView brailleView(const Framebuffer& shown, const TextScreen& screen, int terminalColumns, int terminalRows) {
  GraphicsView view;
  const auto info = graphicsModeInfo(shown.mode);
  if (!info || shown.pixels.size() != static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height))
    return view;
  const ViewSize size = graphicsViewSize(terminalColumns, terminalRows);
  const ViewLayout layout{size.columns,
                          size.rows,
                          shown.width,
                          shown.height,
                          info->charWidth,
                          info->charHeight,
                          std::min(screen.rows, static_cast<int>(screen.cells.size()) / textColumns),
                          partSpans(2 * size.columns, shown.width),
                          partSpans(4 * size.rows, shown.height)};
  view.size = size;
  view.cells.assign(static_cast<std::size_t>(size.rows * size.columns), ViewCell{});

  // The picture without its pointer, whose pixels are shown inverted: the
  // pointer is drawn over the view afterwards.
  Framebuffer plain;
  const Pointer pointer = separatePointer(shown, layout, plain);
  const Framebuffer& fb = pointer.pixels.empty() ? shown : plain;
  const TextLayer layer = textLayer(fb, screen, layout.textRows);

  const std::vector<std::uint8_t> counted = countedColours(fb, layer, layout);
  setCellColours(view, counted, layout);
  setDots(view, counted, layout);
  const TextPlacement placed = writeText(view, layer, layout);
  drawPointer(view, pointer, layer, placed, layout);

  if (screen.cursorVisible && layout.textRows > 0) {
    const int t = std::clamp(screen.cursorRow, 1, layout.textRows) - 1;
    const int c = std::clamp(screen.cursorCol, 1, textColumns + 1) - 1;
    view.cursor = placed.placeOfTextCell(t, c, layout);
  }
  return view;
}

}  // namespace tavo
