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
// (the higher number on a tie). The pixels of text cells that hold a
// character are its glyph: they count as the cell's background colour, and
// the character itself is written instead.
//
// Text. Each text row that holds characters gets the terminal row under the
// middle of its pixels; when there are fewer terminal rows than text rows,
// rows that would share one move to the nearest free one, keeping their
// order. Within a row, the characters stay together as they were written,
// in runs split at two or more blanks, each run centred on where its pixels
// are; runs keep at least one blank between them.
//
// Colours are palette register numbers (0..15) of the framebuffer; see
// platform/TerminalColours.hpp for what a terminal shows for them.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Framebuffer.hpp"
#include "platform/TextScreen.hpp"

namespace tavo {

struct ViewCell {
  char32_t glyph = U' ';  // U+2801..U+28FF (U+2800 + dot bits), a character, or a blank
  std::uint8_t foreground = 0, background = 0;
  friend bool operator==(const ViewCell&, const ViewCell&) = default;
};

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
// for a terminal of that size, placed from its top-left corner. Empty (size
// 0 x 0) when no graphics mode is set.
GraphicsView brailleView(const Framebuffer& fb, const TextScreen& screen, int terminalColumns, int terminalRows);

}  // namespace tavo
