// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The graphics screen as a grid of terminal cells: the pixels as Unicode
// braille (2 x 4 dots a cell), the text written over the picture as its
// characters.
//
// Size. The picture keeps the 4:3 aspect of the displays the modes were made
// for (640 x 350 and 640 x 200 were shown on 4:3 screens as well), taking
// terminal cells to be twice as high as wide, so that braille dots are
// square: columns = 8/3 rows. It is as large as the terminal allows, but at
// least 80 columns wide, so that every text column has a cell of its own; on
// an 80 x 25 terminal the 30-row modes are squeezed to 25 rows.
//
// Pixels. Each dot stands for the pixels of its part of the picture (or, on
// a terminal with more dots than pixels, for the pixel under it). A cell's
// background is the colour most of its pixels have; a dot is set when any of
// its pixels has another colour, so that one-pixel lines and single points
// stay visible; the dots' colour is the commonest of those other colours
// (the higher number on a tie). Where a dot is wider or higher than two
// pixels, a dotted line (a lit pixel every few, fewer than a dot's width
// apart) would light every dot and look solid: a dot lit in no more than
// half of its pixel rows and half of its columns, beside such a dot that is
// set with the same pixel rows lit (along a row of dots) or the same columns
// (along a column), stays clear, so the line shows every other dot.
//
// Text. The characters are those of the text screen and, in cells where it
// holds none, those the pixels show (platform/terminal/TextRecognition.hpp):
// a picture shown again from its file has its text only as pixels. The
// pixels of text cells that hold a character are its glyph: they count as
// the character's background colour, and the character itself is written
// instead.
//
// Each text row that holds characters gets the terminal row under the
// middle of its pixels; when there are fewer terminal rows than text rows,
// rows that would share one move to the nearest free one, keeping their
// order. Within a row, the characters stay together as they were written,
// in runs split at eight or more blanks, each run centred on where its
// pixels are; runs keep at least one blank between them.
//
// Pointer. The framebuffer's pointer pixels (shown inverted) are drawn
// apart, as cells marked `pointer`, for the presenter to show in a colour
// of their own: the picture under them is shown as it is without them; a
// text cell the pointer fills (the text cursor) is the one cell where that
// text cell shows, with its character or blank; the other pointer pixels
// (the cross-hair) are dots of their own, in place of the cell's other dots
// (a character there stays, marked).
//
// Colours are palette register numbers (0..15) of the framebuffer; see
// platform/terminal/TerminalColours.hpp for what a terminal shows for them.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Framebuffer.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

struct ViewCell {
  char32_t glyph = U' ';  // U+2801..U+28FF (U+2800 + dot bits), a character, or a blank
  std::uint8_t foreground = 0, background = 0;
  bool pointer = false;  // part of the pointer: braille its dots, else a cell to show in the pointer's colour
  friend bool operator==(const ViewCell&, const ViewCell&) = default;
};

inline bool isBrailleGlyph(char32_t glyph) { return glyph >= U'\u2801' && glyph <= U'\u28FF'; }

// Braille dot bits by (column 0..1, row 0..3) of a cell's 2 x 4 pattern.
constexpr std::uint8_t brailleDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

struct ViewSize {
  int columns = 0, rows = 0;
  friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

// The cells the picture takes on a terminal of that size (at least 80 x 25:
// a smaller one counts as 80 x 25).
ViewSize graphicsViewSize(int terminalColumns, int terminalRows);

struct GraphicsView {
  ViewSize size;
  std::vector<ViewCell> cells;  // size.rows x size.columns, row after row
  // Where the text cursor shows (0-based row and column), when it is visible.
  std::optional<std::pair<int, int>> cursor;

  const ViewCell& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row * size.columns + column)];
  }
};

// The picture of the open graphics mode with the text of `screen` over it,
// for a terminal of that size (the presenter centres it there). Empty (size
// 0 x 0) when no graphics mode is set.
GraphicsView brailleView(const Framebuffer& fb, const TextScreen& screen, int terminalColumns, int terminalRows);

}  // namespace tavo
