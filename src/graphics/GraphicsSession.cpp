// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/GraphicsSession.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "console/KeyInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsPrint.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/GraphicsText.hpp"
#include "graphics/PictureFile.hpp"
#include "dosfiles/DosFiles.hpp"
#include "platform/image/PngImage.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {

// Runs two keyboard loops on an open graphics screen: a text loop for annotations, and a
// cross-hair loop it hands control to and takes back. Both wait for a key while their pointer
// pixels are inverted and restore them before acting on the key, so nothing printed or saved
// contains the pointer. The loops, the save prompt and the printing all work on the framebuffer
// and GraphicsState held by one context. They also share the last two text rows, so help lines,
// prompt and read-out are cleared or rewritten when control passes between them.
constexpr const char* helpLine1 = "[Esc] = quit   [F1] = print screen   [F2] = save screen   [F3] = cursor mode";
constexpr const char* helpLine2 = "Fast Cursor Mode = [PgUp]  [PgDn]  [Shift]+arrow keys  [Home]  [End]";
constexpr const char* savePrompt = "Filename (.PIC will be appended) = ? ";
constexpr const char* cancelText = "...";  // what F1 types at the name prompt
constexpr int fastRows = 5;
constexpr int fastColumns = 8;
constexpr int crossHairArm = 8;  // pixels each side of the centre
constexpr int fastPixels = 24;
constexpr int readOutColumn = 5;
constexpr int readOutYColumn = 25;
constexpr int readOutEnd = 45;  // the read-out and its blanks end before this column

std::string cursorStatusLine() {
  return std::string("[F1] = text mode  [F2] = print  ") + "\xFE\xFE" + " Fast Cursor = [Shift]+arrow [PgUp] [PgDn]";
}

// The open flag, the text screen and the framebuffer must all agree; if one of them is not in
// graphics, graphicsSession opens the screen first.
bool graphicsScreenShown(const GraphicsSessionContext& s) {
  return s.graphics.graphicsOpen == -1 && s.console.screen.graphicsMode != GraphicsMode::none && s.console.framebuffer.mode != GraphicsMode::none;
}

void writeHelpLines(GraphicsSessionContext& s) {
  centreGraphicsLine(s.console, s.graphics, helpLine1, s.graphics.textRows - 1);
  centreGraphicsLine(s.console, s.graphics, helpLine2, s.graphics.textRows);
}

void clearBottomRows(GraphicsSessionContext& s) {
  clearGraphicsLine(s.console, s.graphics, s.graphics.textRows);
  clearGraphicsLine(s.console, s.graphics, s.graphics.textRows - 1);
}

// Pixels shown inverted (each colour number complemented) until restored:
// the pointer of the screen, which the framebuffer names for presenters.
class InvertedPixels {
 public:
  InvertedPixels(Framebuffer& fb, std::vector<std::pair<int, int>> pixels) : fb_(fb), pixels_(std::move(pixels)) {
    // With 16 colours the mask is 15, so colour 1 shows as 14 and colour 15 as 0.
    const int mask = fb.colours - 1;
    for (auto [x, y] : pixels_) {
      saved_.push_back(static_cast<std::uint8_t>(pixelAt(fb, x, y)));
      setPixel(fb, x, y, pixelAt(fb, x, y) ^ mask);
    }
    fb_.pointerPixels = pixels_;
  }
  ~InvertedPixels() {
    fb_.pointerPixels.clear();
    // Restoring in reverse order matters if a pixel is listed twice: its second saved colour is
    // the inverted one, and the true colour, saved first, is written last.
    for (std::size_t i = pixels_.size(); i-- > 0;) setPixel(fb_, pixels_[i].first, pixels_[i].second, saved_[i]);
  }
  // A copy would restore the same pixels a second time, over whatever had been drawn since.
  InvertedPixels(const InvertedPixels&) = delete;
  InvertedPixels& operator=(const InvertedPixels&) = delete;

 private:
  Framebuffer& fb_;
  std::vector<std::pair<int, int>> pixels_;
  // saved_[i] is the colour of pixels_[i] before it was inverted.
  std::vector<std::uint8_t> saved_;
};

// Rows and columns count from 1: with 8 x 14 cells, row 2, column 3 starts at pixel (16, 14).
// Without a graphics mode the list is empty and no pointer is drawn.
std::vector<std::pair<int, int>> cellPixels(const Framebuffer& fb, int row, int col) {
  const auto info = graphicsModeInfo(fb.mode);
  std::vector<std::pair<int, int>> pixels;
  if (!info) return pixels;
  const int left = (col - 1) * info->charWidth, top = (row - 1) * info->charHeight;
  for (int y = top; y < top + info->charHeight; ++y)
    for (int x = left; x < left + info->charWidth; ++x) pixels.emplace_back(x, y);
  return pixels;
}

void writeCell(GraphicsSessionContext& s, int row, int col, char ch) {
  writeGraphicsText(s.console, s.graphics, row, col, std::string(1, ch));
}

// The session's cursor rules, in this order: a margin off the row resets
// margin and column; a column before 1 goes to column 80 of the row above;
// a margin right of the column moves to it; a column past 80 goes to the
// margin of the row below. The row stays on the screen.
void normaliseCursor(int& row, int& col, int& margin, int textRows) {
  // Only one rule applies per call. Tab from column 76 makes column and margin 84, so both return
  // to 1 on the same row.
  if (margin > 79 || margin < 1) {
    margin = 1;
    col = 1;
  } else if (col < 1) {
    // The overshoot is not carried over: Ctrl+Left from column 3 gives -5 and still lands on
    // column 80.
    row -= 1;
    col = 80;
  } else if (margin > col) {
    // Moving left of the margin therefore drags the margin along, and Home, which goes to column
    // 1, resets it to 1.
    margin = col;
  } else if (col > 80) {
    row += 1;
    col = margin;
  }
  // At the edges a wrap changes only the column: leaving row 1 to the left ends at row 1, column
  // 80.
  row = std::clamp(row, 1, textRows);
}

// A line of text typed at the cursor on the graphics screen, ended by Enter.
// Backspace takes back a character, Esc the whole entry; F1 types "..."
// and Enter (the cancel of the name prompt) and means nothing once the
// entry is over.
std::string readGraphicsLine(GraphicsSessionContext& s, int row, int col) {
  std::string text;
  for (;;) {
    // The typing position is derived from the length of the text, so the entry and the cells on
    // the screen stay in step.
    locate(s.console.screen, row, col + static_cast<int>(text.size()));
    const std::int16_t key = readKeyCode(s.console);
    if (key == keyEnter) return text;
    if (key == keyF1) {
      for (char c : std::string_view(cancelText)) {
        // Dots past column 80 are not drawn but still join the text, because savePicture
        // recognises the cancel by finding all of them.
        if (col + static_cast<int>(text.size()) <= textColumns)
          writeCell(s, row, col + static_cast<int>(text.size()), c);
        text += c;
      }
      return text;
    }
    if (key == keyBackspace) {
      if (!text.empty()) {
        // The text is shortened first, so that col plus its length is the cell of the character
        // removed.
        text.pop_back();
        writeCell(s, row, col + static_cast<int>(text.size()), ' ');
      }
    } else if (key == keyEsc) {
      while (!text.empty()) {
        text.pop_back();
        writeCell(s, row, col + static_cast<int>(text.size()), ' ');
      }
    } else if (key > 0 && key < 256 && col + static_cast<int>(text.size()) <= textColumns) {
      writeCell(s, row, col + static_cast<int>(text.size()), static_cast<char>(key));
      text += static_cast<char>(key);
    }
  }
}

// The file to write for a name: an existing file of the name in another
// case (DOS names have no case), or the name as given.
std::filesystem::path fileToWrite(const std::string& name) {
  if (auto existing = findDosFile(name)) return *existing;
  return name;
}

}  // namespace

PictureFileNames pictureFileNames(const std::string& typed) {
  const std::filesystem::path name(typed);
  auto with = [&](const char* extension) {
    std::filesystem::path p = name;
    // Only the last path component is searched for a dot, so one in a directory name does not
    // count. replace_extension changes the last extension alone: A.B.C gives A.B.PIC.
    if (p.filename().string().find('.') != std::string::npos) p.replace_extension(extension);
    else p += extension;
    return p.string();
  };
  return {with(".PIC"), with(".PAR"), with(".PNG")};
}

void savePicture(GraphicsSessionContext& s, std::string& name) {
  const int row = s.graphics.textRows;
  writeGraphicsText(s.console, s.graphics, row, 1, savePrompt);
  std::string typed = readGraphicsLine(s, row, static_cast<int>(std::string_view(savePrompt).size()) + 1);
  // The prompt goes in every case, so that no part of it stays on the screen.
  clearGraphicsLine(s.console, s.graphics, s.console.screen.cursorRow);
  clearGraphicsLine(s.console, s.graphics, row);
  // The dots cancel wherever they stand in the entry, typed by hand or by F1.
  if (typed.find(cancelText) != std::string::npos || (typed.empty() && name.empty())) return;
  if (typed.empty()) typed = name;
  const PictureFileNames files = pictureFileNames(typed);
  // The prompt row is blank again by now, so the typed name is not part of the image. A failure
  // here ends the save with the old default name kept.
  if (auto failure = writePictureImage(s.console.framebuffer, s.graphics, fileToWrite(files.picture))) {
    showGraphicsNotice(s.console, s.graphics, "Not saved: " + *failure);
    return;
  }
  // The default name changes as soon as the picture is written, even if the parameter file then
  // fails.
  name = files.picture;
  if (auto failure = writeParameterFile(s.graphics, fileToWrite(files.parameters))) {
    showGraphicsNotice(s.console, s.graphics, "Not saved: " + *failure);
    return;
  }
  // The PNG comes last, so its failure leaves the finished pair in place.
  if (auto failure = writePng(s.console.framebuffer, fileToWrite(files.png))) showGraphicsNotice(s.console, s.graphics, "No PNG: " + *failure);
}

void cursorMode(GraphicsSessionContext& s, float& x, float& y, std::int16_t& key) {
  Console& console = s.console;
  GraphicsState& g = s.graphics;
  // Maps the axis values now in g onto the plot area before the steps are computed from them; a
  // shown picture may have replaced those values since the screen was opened.
  openGraphics(console, g);
  const PlotViewport& v = g.viewport;
  // The world distance of one pixel: a range of 0 to 10 across 500 pixels gives 0.02, and a fast
  // move of 24 pixels 0.48.
  const float dx = (g.xMax - g.xMin) / static_cast<float>(v.right - v.left);
  const float dy = std::fabs((g.yMax - g.yMin) / static_cast<float>(v.bottom - v.top));
  // The highest position is one pixel below the top edge, matching the limit of top + 1 on cy.
  const float yTop = g.yMax - dy;
  clearBottomRows(s);
  // Must be read before the loop, where the first key overwrites the value passed in.
  const bool statusLine = key != cursorModeWithoutStatusLine;
  if (statusLine) showGraphicsStatusLine(console, g, cursorStatusLine());
  for (;;) {
    // Key moves are not limited where they are made; a step past an edge is pulled back here on
    // the next pass.
    x = std::clamp(x, g.xMin, g.xMax);
    y = std::clamp(y, g.yMin, yTop);
    const PixelPoint at = worldToPixel(v, x, y);
    const int cx = std::clamp(static_cast<int>(std::nearbyint(at.x)), v.left, v.right);
    const int cy = std::clamp(static_cast<int>(std::nearbyint(at.y)), v.top + 1, v.bottom);
    std::vector<std::pair<int, int>> arms;
    for (int px = std::max(cx - crossHairArm, v.left); px <= std::min(cx + crossHairArm, v.right); ++px)
      arms.emplace_back(px, cy);
    // The centre is left out because the horizontal arm already holds it; inverted twice, it would
    // look untouched.
    for (int py = std::max(cy - crossHairArm, v.top + 1); py <= std::min(cy + crossHairArm, v.bottom); ++py)
      if (py != cy) arms.emplace_back(cx, py);

    std::string readOut = "X = " + defaultNumberText(roundSignificant(x, 6));
    // Padding X to 20 cells puts Y at column 25, and padding the whole to 40 covers columns 5 to
    // 44, wiping digits of a longer earlier value. The max keeps a long number from being cut.
    readOut.resize(std::max<std::size_t>(readOut.size(), readOutYColumn - readOutColumn), ' ');
    readOut += "Y = " + defaultNumberText(roundSignificant(y, 6));
    readOut.resize(std::max<std::size_t>(readOut.size(), readOutEnd - readOutColumn), ' ');
    {
      // This block ends before the switch, so the cross-hair is gone when F2 prints.
      InvertedPixels crossHair(console.framebuffer, std::move(arms));
      writeGraphicsText(console, g, g.textRows - 1, readOutColumn, readOut);
      key = readKeyCode(console);
    }
    switch (key) {
      case keyF2:
        printAndFeed(console, g, s.printer);
        if (statusLine) showGraphicsStatusLine(console, g, cursorStatusLine());
        break;
      case keyRight: x += dx; break;
      case keyCtrlRight: case keyTab: case '6': x += fastPixels * dx; break;
      case keyLeft: x -= dx; break;
      case keyCtrlLeft: case keyShiftTab: case '4': x -= fastPixels * dx; break;
      case keyUp: y += dy; break;
      case keyPgUp: case keyCtrlUp: case keyCtrlPgUp: case '8': y += fastPixels * dy; break;
      case keyDown: y -= dy; break;
      case keyPgDn: case keyCtrlDown: case keyCtrlPgDn: case '2': y -= fastPixels * dy; break;
      default: break;
    }
    if (key == keyF1) break;
  }
  // Blanks columns 1 to 44 of the read-out row; the status line stays until the caller clears it.
  writeGraphicsText(console, g, g.textRows - 1, 1, std::string(readOutEnd - 1, ' '));
}

namespace {

// Where the session's text goes: the cursor cell and the left margin that
// Enter returns to.
struct TextCursor {
  int row = 1, col = 1, margin = 1;
};

// The keys that move the text cursor or write at it.
void editText(GraphicsSessionContext& s, std::int16_t key, TextCursor& c) {
  const GraphicsState& g = s.graphics;
  switch (key) {
    case keyUp: c.row -= 1; break;
    case keyPgUp: case keyCtrlUp: case keyCtrlPgUp: c.row -= fastRows; break;
    case keyDown: c.row += 1; break;
    case keyPgDn: case keyCtrlDown: case keyCtrlPgDn: c.row += fastRows; break;
    case keyDel:
      writeCell(s, c.row, c.col, ' ');
      c.col += 1;
      break;
    case keyLeft: c.col -= 1; break;
    case keyCtrlLeft: c.col -= fastColumns; break;
    case keyRight: c.col += 1; break;
    case keyCtrlRight: c.col += fastColumns; break;
    case keyShiftTab:
      c.col -= fastColumns;
      // The column may be 0 or less here. A margin of 1 then lets normaliseCursor wrap to the row
      // above instead of resetting both.
      c.margin = c.col > 0 ? c.col : 1;
      break;
    case keyTab:
      c.col += fastColumns;
      c.margin = c.col;
      break;
    case keyCtrlL: c.margin = c.col; break;
    case keyHome: c.row = 1; c.col = 1; break;
    case keyEnd: c.row = g.textRows; c.col = textColumns; break;
    case keyBackspace:
      // In column 1 Backspace does nothing; it does not go back to the row above.
      if (c.col > 1) {
        c.col -= 1;
        writeCell(s, c.row, c.col, ' ');
      }
      break;
    case keyEnter:
      c.row += 1;
      if (c.col < c.margin) c.margin = c.col;
      c.col = c.margin;
      break;
    default:
      // Esc has a character code too, and is excluded so that ending the session writes nothing.
      if (key >= 0 && key <= 255 && key != keyEsc) {
        writeCell(s, c.row, c.col, static_cast<char>(key));
        c.col += 1;
      }
      break;
  }
}

}  // namespace

void graphicsSession(GraphicsSessionContext& s, std::string& name) {
  Console& console = s.console;
  GraphicsState& g = s.graphics;
  if (!graphicsScreenShown(s)) openGraphics(console, g);
  // Declared outside the loop, so a later F3 finds the cross-hair where it was left; the first
  // starts in the middle of the axes.
  float x = (g.xMin + g.xMax) / 2.0f, y = (g.yMin + g.yMax) / 2.0f;
  TextCursor cursor;
  cursor.row = g.sessionTextRow < 1 ? 1 : g.sessionTextRow;
  writeHelpLines(s);
  std::int16_t key = 0;
  do {
    // Must come before locate and cellPixels, which need a cell on the screen.
    normaliseCursor(cursor.row, cursor.col, cursor.margin, g.textRows);
    g.sessionTextRow = static_cast<std::int16_t>(cursor.row);
    locate(console.screen, cursor.row, cursor.col);
    {
      InvertedPixels shownCursor(console.framebuffer, cellPixels(console.framebuffer, cursor.row, cursor.col));
      key = readKeyCode(console);
    }
    if (key == keyF2) {
      // Takes the help lines off before the save, so that they are not in the picture.
      clearBottomRows(s);
      savePicture(s, name);
      writeHelpLines(s);
    }
    // Enter with Ctrl held sets the margin instead of starting a new row, so the key is changed
    // before editText sees it.
    if (key == keyEnter && console.keys.ctrlHeld()) key = keyCtrlL;
    if (key == keyF3) {
      // A separate variable keeps the keys of cursor mode away from this loop's own tests; 0 asks
      // for the status line.
      std::int16_t cursorKey = 0;
      cursorMode(s, x, y, cursorKey);
      clearBottomRows(s);
      writeHelpLines(s);
    } else if (key == keyF1) {
      printAndFeed(console, g, s.printer);
      writeHelpLines(s);
    } else {
      editText(s, key, cursor);
    }
    g.sessionTextRow = static_cast<std::int16_t>(std::clamp(cursor.row, 1, static_cast<int>(g.textRows)));
  } while (key != keyEsc);
  clearGraphicsLine(console, g, g.textRows);
  locate(console.screen, 1, 1);
  openGraphics(console, g);
}

}  // namespace tavo
