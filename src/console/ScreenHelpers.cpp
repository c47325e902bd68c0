// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/ScreenHelpers.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavo {

namespace {

// Provides the building blocks of text screens, all working on the TextScreen inside Console.
// resetTextScreen sets colours and text area, clears, and then relies on showStatusLine to paint
// the last row. The drawing routines change cells in memory, and showScreenNow and updateScreen
// pass the result to the presenter, differing only in the flag that forces it.
struct BoxCharacters {
  std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

BoxCharacters boxCharacters(int style) {
  switch (style) {
    case singleBox: return {196, 179, 218, 191, 192, 217};
    case doubleBox: return {205, 186, 201, 187, 200, 188};
    case doubleHorizontalBox: return {205, 179, 213, 184, 212, 190};
    case doubleVerticalBox: return {196, 186, 214, 183, 211, 189};
    // The style is cut to one byte and used for all six parts: 42 draws the frame in asterisks.
    default: {
      const auto v = static_cast<std::uint8_t>(style);
      return {v, v, v, v, v, v};
    }
  }
}

constexpr std::size_t centredLineMax = 78;

}  // namespace

void resetTextScreen(Console& console, int& flag) {
  TextScreen& s = console.screen;
  // Either record of an open graphics mode is enough to close it, and flag is then forced so that
  // the text screen is redrawn even if the caller passed 0.
  if (s.graphicsMode != GraphicsMode::none || console.framebuffer.mode != GraphicsMode::none) {
    closeGraphicsScreen(console);
    flag = -1;
  }
  if (flag == 0) return;
  setColours(s, colourBrightWhite, colourBlue);
  // The area must be set before clearing, so that the clear covers rows 1 to 24 whatever area was
  // in use before.
  s.textAreaTop = 1;
  s.textAreaBottom = textModeRows - 1;
  clearTextArea(s);
  showStatusLine(console, "");
}

void resetTextScreen(Console& console) {
  int flag = -1;
  resetTextScreen(console, flag);
}

void drawBox(Console& console, int top, int left, int bottom, int right, int style, int attribute) {
  TextScreen& s = console.screen;
  const BoxCharacters b = boxCharacters(style);
  auto put = [&](int row, int col, std::uint8_t ch) {
    // Cells off the screen are skipped, so a box that reaches past an edge is clipped.
    if (row < 1 || row > s.rows || col < 1 || col > textColumns) return;
    TextCell& cell = s.at(row, col);
    cell.ch = ch;
    if (attribute != keepAttribute) cell.attr = static_cast<std::uint8_t>(attribute);
  };
  put(top, left, b.topLeft);
  for (int c = left + 1; c < right; ++c) put(top, c, b.horizontal);
  put(top, right, b.topRight);
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, b.vertical);
    put(r, right, b.vertical);
  }
  put(bottom, left, b.bottomLeft);
  for (int c = left + 1; c < right; ++c) put(bottom, c, b.horizontal);
  put(bottom, right, b.bottomRight);
  // The cells were written directly, so the change is counted here.
  ++s.revision;
}

void centreLine(Console& console, std::string& text, int& row) {
  TextScreen& s = console.screen;
  if (row < 1) row = s.cursorRow;
  if (text.size() > centredLineMax) text.resize(centredLineMax);
  // Seven characters start at 40 - 3 = 37. The 78-character limit keeps the start at column 1 or
  // later; 80 characters would give 0.
  const int col = 40 - static_cast<int>(text.size()) / 2;
  locate(s, row, col);
  printText(s, text);
}

// Works on copies, because the other overload may cut the text and set the row.
void centreLine(Console& console, std::string_view text, int row) {
  std::string t(text);
  centreLine(console, t, row);
}

void clearLine(Console& console, int row) {
  TextScreen& s = console.screen;
  putText(s, row, 1, std::string(textColumns, ' '), s.attribute);
  locate(s, row, 1);
}

void showStatusLine(Console& console, std::string_view text) {
  TextScreen& s = console.screen;
  const double centre = 40.0 - static_cast<double>(text.size()) / 2.0;
  // Halves go to the even column: 5 characters give 37.5 and start at 38, 7 give 36.5 and start at
  // 36.
  const int col = std::max(1, static_cast<int>(std::nearbyint(centre)));  // ties to even
  std::string bar(textColumns, ' ');
  for (std::size_t i = 0; i < text.size() && col - 1 + static_cast<int>(i) < textColumns; ++i)
    bar[static_cast<std::size_t>(col - 1) + i] = text[i];
  // Saved first and put back after the bar is written, so the caller's next output continues where
  // it was.
  const int row = s.cursorRow, column = s.cursorCol;
  s.cursorVisible = false;
  putText(s, statusRow(s), 1, bar, s.attribute);
  s.cursorRow = row;
  s.cursorCol = column;
  s.cursorVisible = true;
  if (s.graphicsMode == GraphicsMode::none) {
    const int left = std::clamp(column > 1 ? column - 1 : 1, 1, textColumns);
    s.attribute = s.at(row, left).attr;
  }
  ++s.revision;
}

void showScreenNow(Console& console) { console.presenter.present(console.screen, console.framebuffer, true); }

void updateScreen(Console& console) { console.presenter.present(console.screen, console.framebuffer, false); }

}  // namespace tavo
