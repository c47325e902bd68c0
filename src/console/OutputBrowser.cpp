// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/OutputBrowser.hpp"

#include "console/FileSelection.hpp"

namespace tavo {

std::string browserStatusBar(std::string_view entry) {
  std::string bar = "  File: ";
  bar += entry;
  bar += "     ";
  bar += " Quit: ESC";
  bar += "     ";
  bar += " Move: ";
  // The arrows left, up, down and right of code page 437.
  for (char arrow : {'\x1B', '\x18', '\x19', '\x1A'}) {
    bar += arrow;
    bar += ' ';
  }
  bar += "  PgUp  PgDn  Home  End  ";
  return bar;
}

void browseOutputFile(Console& console) {
  TextScreen& s = console.screen;
  clearTextArea(s);
  setColours(s, colourLightGrey, colourBlack);
  std::string fileSpec = "*.OUT";
  int selected = 0;
  selectFile(console, "Please select the TAVO output file you would like to examine", fileSpec, selected);
  if (selected <= 0) return;
  clearTextArea(s);
  showCursor(s, false);
  setColours(s, colourBlack, colourLightGrey);
  putText(s, statusRow(s), 1, browserStatusBar(fileSpec), s.attribute);
  viewTextFile(console, trimFileName(fileSpec), browserWindow);
}

void viewTextFile(Console& console, std::string_view fileName, const ViewerWindow& window) {
  if (!fileExists(fileName)) return;
  const auto file = DosByteFile::open(fileName);
  if (!file) return;  // there, but it cannot be read: as if it were not
  viewTextFile(console, *file, window);
}

void viewTextFile(Console& console, ByteFile& file, const ViewerWindow& window) {
  TextView view(file, window);
  view.draw(console.screen);
  for (;;) {
    // Waiting for the key rather than polling for it: no key does nothing
    // here, so the two are the same but for the processor time.
    const KeyEvent key = waitKey(console);
    if (key.code == keyEsc) return;
    if (view.handleKey(key.code)) view.draw(console.screen);
  }
}

}  // namespace tavo
