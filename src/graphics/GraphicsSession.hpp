// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The graphics screen session on a finished plot or a shown picture: typed
// annotation with a text cursor, printing, saving the screen as a picture
// pair, and the cursor mode with a cross-hair read out in plot coordinates.
//
// Session keys: Esc ends; F1 prints (printAndFeed); F2 saves (savePicture);
// F3 cursor mode; the arrows move the text cursor by one cell, PgUp/PgDn
// (also Shift+Up/Down, Ctrl+Up/Down, Ctrl+PgUp/PgDn) by 5 rows, Ctrl+Left/
// Right (also Shift+Left/Right) by 8 columns; Tab moves 8 columns and sets
// the left margin there, Shift+Tab moves back 8 and sets it, Ctrl+L (and
// Ctrl+Enter) sets it at the cursor; Enter goes to the margin of the next
// row; Home to row 1 column 1, End to the last row column 80; Del blanks the
// cell under the cursor and moves on, Backspace blanks the cell before it;
// any other character is written at the cursor as a whole cell. The cursor
// shows as its cell inverted; it wraps from column 1 to column 80 of the row
// above and from column 80 to the margin of the row below, and stays within
// the text rows of the screen.

#include <cstdint>
#include <string>

#include "console/PrinterConfig.hpp"
#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"

namespace tavo {

// What a session works on: the screen, the shared graphics state (which
// also keeps the session's text row from one session to the next) and the
// printer configuration (its port is one of console.printers).
struct GraphicsSessionContext {
  Console& console;
  GraphicsState& graphics;
  const PrinterConfig& printer;
};

// Key value of cursorMode that leaves out its status line.
constexpr std::int16_t cursorModeWithoutStatusLine = 999;

// Runs the session on the open graphics screen (opening it when none is)
// until Esc, then clears the last text row and re-establishes the plot
// viewport and world coordinates (openGraphics) with the screen contents
// kept. defaultPictureName is the name F2 offers; a save updates it.
void graphicsSession(GraphicsSessionContext& session, std::string& defaultPictureName);

// The cross-hair loop until F1. The cross-hair is 17 pixels wide and high
// (cut by the plot edges), drawn inverted at (x, y), which are kept inside
// the plot area below its top row. Row textRows - 1 reads "X = ... Y = ..."
// at six significant digits; the last row holds the status line unless key
// is cursorModeWithoutStatusLine on entry. The arrows move one pixel,
// Shift/Ctrl+arrows, Tab/Shift+Tab, PgUp/PgDn, Ctrl+PgUp/PgDn and the
// keypad digits 2, 4, 6, 8 24 pixels; F2 prints. x and y (world units)
// stay for the next call; key is the last key read (F1).
void cursorMode(GraphicsSessionContext& session, float& x, float& y, std::int16_t& key);

// Asks on the last text row for a file name and writes the picture pair of
// the screen, and a PNG of it beside them. F1 at the prompt cancels. A name
// without "." gets ".PIC", ".PAR" and ".PNG"; a name with one has its
// extension replaced by them (so Enter on the offered PLOT1.PIC saves
// PLOT1.PIC again); an empty entry takes defaultPictureName, and with no
// default nothing is saved. A file of that name in another case is
// overwritten, as DOS would. A file that cannot be written is said on the
// last row until a key is pressed. defaultPictureName becomes the name of
// the picture file written.
void savePicture(GraphicsSessionContext& session, std::string& defaultPictureName);

// The names of the picture pair (and the PNG) for a name typed at the prompt.
struct PictureFileNames {
  std::string picture, parameters, png;
};
PictureFileNames pictureFileNames(const std::string& typed);

}  // namespace tavo
