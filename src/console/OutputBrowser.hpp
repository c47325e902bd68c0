// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The output file browser: a "*.OUT" file picked from the file selection grid
// and shown page by page on rows 1-24, with the status bar on row 25.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/TextViewer.hpp"
#include "console/ByteFile.hpp"
#include "platform/Console.hpp"

namespace tavo {

// The browser's window: rows 1-24, columns 1-80, light grey on black, tab
// width 8.
constexpr ViewerWindow browserWindow{1, 1, 24, 80, 7, 8};

// The status bar of row 25 for the chosen list entry (12 characters, padded
// with blanks; 80 characters in all with such a name).
std::string browserStatusBar(std::string_view entry);

// The whole browser: the file selection, then the viewer until Esc. Returns
// at once when no file was chosen. The screen keeps the last view and the
// black-on-light-grey colours; the caller draws its next screen itself.
void browseOutputFile(Console& console);

// Shows the named file in the window and handles keys until Esc; returns at
// once when no file of that name exists or it cannot be opened. Draws
// nothing outside the window.
void viewTextFile(Console& console, std::string_view fileName, const ViewerWindow& window);

// The same on a file already open.
void viewTextFile(Console& console, ByteFile& file, const ViewerWindow& window);

}  // namespace tavo
