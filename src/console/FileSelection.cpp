// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/FileSelection.hpp"

#include <algorithm>

#include "console/KeyInput.hpp"
#include "console/ScreenHelpers.hpp"
#include "dosfiles/DosFiles.hpp"

namespace tavo {

namespace {

// Lets the user pick one file from those matching a mask. selectFile counts the matches, builds a
// list with the mask in entry 0 and the names from entry 1, and hands it to pickFromList, which
// redraws the grid as the cursor moves and reports the key that ended it. Enter and Esc close the
// dialogue, while another key goes round the loop and searches again. The count passed to
// pickFromList works both ways: the number of names going in, the index under the cursor coming
// out.
constexpr int gridRows = 7;
constexpr int gridColumns = 5;
constexpr int gridVisible = gridRows * gridColumns;  // 35 names
constexpr int gridTopRow = 10;
// The starts are 14 apart, so a 12-character cell leaves two blanks before the next one; the last
// cell ends in column 75, inside the frame.
constexpr int gridColumnStarts[gridColumns] = {8, 22, 36, 50, 64};
constexpr int countRow = 7, countColumn = 7;
constexpr int frameTop = 9, frameLeft = 6, frameBottom = 17, frameRight = 77;
constexpr int fileNameRow = 19, fileNameColumn = 7, fileNameValueColumn = 18;
constexpr int helpRow = 24, helpColumn = 5;

std::string padEntry(std::string name) {
  if (name.size() < fileListEntryWidth) name.resize(fileListEntryWidth, ' ');
  return name;
}

// What a grid cell shows of an entry: 12 characters.
std::string cellText(const std::string& entry) {
  if (entry.size() <= fileListEntryWidth) return padEntry(entry);
  return entry.substr(0, fileListEntryWidth - 1) + "~";
}

// Names run down each column before moving right: k = 9 lands on row 10 + 2 = 12 in the second
// column, 22. Cells past the last name are written as blanks, which wipes what an earlier page
// left there.
void drawGrid(TextScreen& s, const FileList& list, int count, int cur, int top, std::uint8_t textAttr,
              std::uint8_t cellAttr, std::uint8_t currentAttr) {
  for (int k = 0; k < gridVisible; ++k) {
    const int index = top + k;
    const int row = gridTopRow + k % gridRows;
    const int col = gridColumnStarts[k / gridRows];
    if (index <= count && index < static_cast<int>(list.size())) {
      putText(s, row, col, cellText(list[static_cast<std::size_t>(index)]),
              index == cur ? currentAttr : cellAttr);
    } else {
      putText(s, row, col, std::string(fileListEntryWidth, ' '), cellAttr);
    }
  }
  std::string name =
      cur >= 1 && cur < static_cast<int>(list.size()) ? padEntry(list[static_cast<std::size_t>(cur)]) : padEntry("");
  // Fills or cuts the name to the 63 columns from 18 to 80, so a short name erases the rest of a
  // longer one shown before it.
  name.resize(static_cast<std::size_t>(textColumns - fileNameValueColumn + 1), ' ');
  putText(s, fileNameRow, fileNameColumn, "Filename : ", textAttr);
  putText(s, fileNameRow, fileNameValueColumn, name, textAttr);
}

}  // namespace

bool fileExists(std::string_view name) { return dosFileExists(name); }

// Does a full search and keeps only its length, so each round of selectFile searches the directory
// twice.
int countFiles(std::string_view mask) { return static_cast<int>(findDosFiles(mask).size()); }

void listFiles(FileList& list) {
  // Without entry 0 there is no mask to search with.
  if (list.empty()) return;
  const std::string mask = list[0];
  const auto names = findDosFiles(mask);
  list.resize(names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) list[i + 1] = padEntry(names[i]);
}

// An entry of blanks alone gives an empty string; blanks inside or before a name stay.
std::string trimFileName(std::string_view entry) {
  const auto end = entry.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(entry.substr(0, end + 1));
}

void pickFromList(Console& console, const FileList& list, int& count, int& key, std::uint8_t textAttr,
                  std::uint8_t cellAttr, std::uint8_t currentAttr, std::uint8_t frameAttr) {
  TextScreen& s = console.screen;
  const int n = count;
  putText(s, countRow, countColumn, std::to_string(n) + " file(s) found", textAttr);
  drawBox(console, frameTop, frameLeft, frameBottom, frameRight, singleBox, frameAttr);
  // drawBox changes the frame cells only, so the inside is blanked here, which also gives the gaps
  // between names the cell colours.
  for (int r = frameTop + 1; r < frameBottom; ++r)
    putText(s, r, frameLeft + 1, std::string(static_cast<std::size_t>(frameRight - frameLeft - 1), ' '), cellAttr);
  putText(s, helpRow, helpColumn, "Use cursor keys to select file then press <ENTER>", textAttr);

  // top moves in steps of 7 from 1, so the grid scrolls by whole columns. With 35 cells showing,
  // moving down from name 35 to 36 makes cur - top = 35, and top becomes 8.
  int cur = 1, top = 1;
  drawGrid(s, list, n, cur, top, textAttr, cellAttr, currentAttr);
  for (;;) {
    const std::int16_t code = waitKey(console).code;
    if (code > 0) {
      key = code;
      count = cur;
      return;
    }
    switch (code) {
      case keyDown:
        // At the last name nothing moves, and continue skips the redraw.
        if (cur == n) continue;
        ++cur;
        if (cur - top >= gridVisible) top += gridRows;
        break;
      case keyUp:
        if (cur == 1) continue;
        --cur;
        if (cur < top) top -= gridRows;
        break;
      case keyLeft:
        // In the first column of the list there is nothing to the left, so the cursor goes to the
        // first name: from 5 to 1.
        if (cur <= gridRows) {
          cur = 1;
          top = 1;
        } else {
          cur -= gridRows;
          if (cur < top) top -= gridRows;
        }
        break;
      case keyRight:
        // A step past the end stops on the last name: with 10 names, 5 goes to 10, not 12.
        cur = std::min(cur + gridRows, n);
        if (cur - top >= gridVisible) top += gridRows;
        break;
      default:
        key = code;
        count = cur;
        return;
    }
    drawGrid(s, list, n, cur, top, textAttr, cellAttr, currentAttr);
  }
}

void selectFile(Console& console, std::string_view title, std::string& fileSpec, int& selected) {
  TextScreen& s = console.screen;
  for (;;) {
    const int n = countFiles(fileSpec);
    selected = n;
    if (n == 0) {
      resetTextScreen(console);
      showCursor(s, false);
      drawBox(console, 1, 2, 25, 79, doubleBox, keepAttribute);
      centreLine(console, "No disk files of this type were found!!", 8);
      centreLine(console, "< press any key to continue >", 25);
      waitAnyKey(console);
      fileSpec.clear();
      selected = 0;
      return;
    }
    clearTextArea(s);
    setColours(s, colourBlack, colourLightGrey);
    centreLine(console, " " + std::string(title) + " ", 3);

    FileList list(static_cast<std::size_t>(n) + 1, std::string(fileListEntryWidth, ' '));
    list[0] = fileSpec;
    listFiles(list);
    // The directory may have changed between the count and the listing.
    selected = static_cast<int>(list.size()) - 1;
    // Every match went away in between; the next round counts again.
    if (selected == 0) continue;

    setColours(s, colourLightGrey, colourBlack);
    showCursor(s, false);
    int key = 0;
    pickFromList(console, list, selected, key, makeAttribute(colourBrightWhite, colourBlack),
                 makeAttribute(colourBlack, colourLightGrey), makeAttribute(colourLightGrey, colourBlue),
                 makeAttribute(colourBrown, colourLightGrey));
    if (key == keyEnter) {
      // The entry keeps its padding, so a caller strips it with trimFileName before using it as a
      // name.
      fileSpec = list[static_cast<std::size_t>(selected)];
      return;
    }
    // After any key but these two, selected still holds a cursor index; the count at the top of
    // the loop overwrites it.
    if (key == keyEsc) {
      selected = 0;
      return;
    }
  }
}

}  // namespace tavo
