// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/GraphicsText.hpp"

#include <algorithm>
#include <string>

#include "console/KeyInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "platform/PcFont.hpp"

namespace tavo {

// Keeps the pixels of text rows in step with their character cells. The line helpers let the
// console routine change the cells first and then repaint from those cells, so that order must
// stay. The repaint clips columns to the screen and ignores a row outside it. The notice writes
// its text through writeGraphicsText and holds up the caller until a key is pressed.
void repaintTextCells(Console& console, const GraphicsState& state, int row, int firstCol, int lastCol) {
  TextScreen& s = console.screen;
  if (row < 1 || row > s.rows) return;
  firstCol = std::max(firstCol, 1);
  lastCol = std::min(lastCol, textColumns);
  const int fg = state.foregroundColour;
  for (int col = firstCol; col <= lastCol; ++col) {
    TextCell& cell = s.at(row, col);
    cell.attr = makeAttribute(fg & 0x0F, colourBlack);
    drawTextCell(console.framebuffer, row, col, cell.ch, fg, colourBlack);
  }
  ++s.revision;
}

void clearGraphicsLine(Console& console, const GraphicsState& state, int row) {
  clearLine(console, row);
  repaintTextCells(console, state, row, 1, textColumns);
}

void centreGraphicsLine(Console& console, const GraphicsState& state, std::string_view text, int row) {
  std::string shown(text);
  centreLine(console, shown, row);  // cuts the text to what is written
  // The cursor stands just after the centred text, which gives its extent: with the cursor in
  // column 51 and 20 characters written, columns 31 to 50 are repainted.
  const int last = console.screen.cursorCol - 1;
  repaintTextCells(console, state, row, last - static_cast<int>(shown.size()) + 1, last);
}

void showGraphicsStatusLine(Console& console, const GraphicsState& state, std::string_view text) {
  showStatusLine(console, text);
  repaintTextCells(console, state, statusRow(console.screen), 1, textColumns);
}

}  // namespace tavo

namespace tavo {

void showGraphicsNotice(Console& console, const GraphicsState& state, std::string_view text) {
  const int row = state.textRows;
  clearGraphicsLine(console, state, row);
  writeGraphicsText(console, state, row, 1, text.substr(0, textColumns));
  waitAnyKey(console);
  clearGraphicsLine(console, state, row);
}

}  // namespace tavo
