// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The graphics screen of the plots: opening it in the mode of the display
// adapter with its plot area, frame and world coordinates, closing it, and
// the drawing primitives that go through the plot area.

#include <cstdint>
#include <string_view>

#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"

namespace tavo {

// Where a plot goes in a graphics mode: the top, right and bottom pixel of
// its plot area (the left edge is the label margin, labelColumns cells
// wide) and the text row of its x title. A number that is no graphics mode
// gets the layout of the CGA mode.
struct PlotLayout {
  int top, right, bottom;
  int xTitleRow;
};
PlotLayout plotLayoutOf(GraphicsMode mode);

// Opens the graphics screen, or re-establishes the open one without
// clearing it: the mode is chosen from console.adapter the first time
// (state.screenMode none, or a number that is no graphics mode); axisColour
// defaults to 15 and labelColumns to 16. Sets the mode's fields of state,
// the plot-area viewport of the mode's layout with its one-pixel frame just
// outside it in axisColour, the palette of the VGA mode (dark blue
// background) and the foreground colour, validates the axes and maps the world
// coordinates (xMin, yMin) .. (xMax, yMax) onto the plot area.
void openGraphics(Console& console, GraphicsState& state);

// Nothing when no graphics screen is open. Otherwise (the last text row
// cleared first when clearFlag != 0) back to the 80 x 25 text mode: text
// area rows 1-24, the standard blue screen.
void closeGraphics(Console& console, GraphicsState& state, int clearFlag);

// The one-pixel frame just outside the plot area, in axisColour.
void drawPlotAreaFrame(Console& console, const GraphicsState& state);

// Pixel position (fractional) of a world point under the viewport's mapping;
// not finite when the point or the mapping is not.
struct PixelPoint {
  double x = 0.0, y = 0.0;
};
PixelPoint worldToPixel(const PlotViewport& viewport, double x, double y);

// A line between two pixel positions, rounded to the nearest pixels, cut
// to the plot area (nothing when it lies outside or an end is not finite);
// pattern as drawLine.
void drawClippedLine(Framebuffer& fb, const PlotViewport& viewport, PixelPoint from, PixelPoint to, int colour,
                     std::uint16_t pattern = 0xFFFF);

// A pixel of the plot area; nothing outside it.
void setClippedPixel(Framebuffer& fb, const PlotViewport& viewport, PixelPoint at, int colour);

// Text on the graphics screen in the foreground colour, in the cells from
// (row, col), cut at column 80 (a start column below 1 is column 1): the
// glyphs of the mode's cell size go into the pixels, the characters into the
// text screen's cells. The cursor is left after the text.
void writeGraphicsText(Console& console, const GraphicsState& state, int row, int col, std::string_view text);

}  // namespace tavo
