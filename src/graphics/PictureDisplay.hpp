// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Showing a saved picture again (menu action 1): the picture file's image
// on the graphics screen, its parameter file's plot values in the graphics
// state, then the graphics session on it.

#include <string>

#include "graphics/GraphicsSession.hpp"

namespace tavo {

// The parameter file of a picture: its name with the extension replaced by
// ".PAR" (PLOT1.PIC gives PLOT1.PAR); padding blanks are left out.
std::string parameterFileName(const std::string& pictureName);

// Opens the graphics screen (in the program's mode) when none is open; takes
// xMin, xMax, yMin, yMax, charHeight, charWidth and screenMode from the
// parameter file when there is one; copies the picture's image into the
// display memory of the open mode; then runs the session with the picture's
// name as the name a save offers. Returns with the graphics screen shown.
//
// A picture is shown as far as it is sound, each fault with a one-line
// notice on the last row until a key is pressed: a picture file that cannot
// be read or is shorter than its header; an image longer than the open
// mode's display memory (cut to it) or shorter than its header says (shown
// as far as it goes); a parameter file without seven numbers, naming a mode
// this display adapter cannot show or a text cell that is not that mode's
// (then none of its values is taken). A missing parameter file is no fault:
// the values of the last plot stay.
void showPicture(GraphicsSessionContext& session, const std::string& pictureName);

}  // namespace tavo
