// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The shared graphics state: the open graphics screen, its mode and text
// cells, and the axis fields of the plot being drawn.
//
// One record for the whole program (a member of the program context), zero
// at start. screenMode, axisColour and labelColumns are set by the first
// openGraphics and kept; the axis fields are rewritten by every computeAxes,
// made usable by every openGraphics and possibly rounded by plotFrame.

#include <cstdint>

#include "platform/GraphicsMode.hpp"

namespace tavo {

// The plot area of the open screen (pixels, both edges included) and the
// world coordinates mapped onto it: xMin at the left edge, xMax at the right,
// yMin at the bottom edge, yMax at the top. Drawing through world
// coordinates is clipped to the plot area.
struct PlotViewport {
  int left = 0, top = 0, right = 0, bottom = 0;
  float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
};

struct GraphicsState {
  std::int16_t graphicsOpen = 0;   // -1 while a graphics screen is open, else 0
  std::int16_t textRows = 0;       // 25, or 30 in the 480-line modes
  std::int16_t labelColumns = 0;   // text columns of the label margin left of the plot area
  std::int16_t axisColour = 0;     // frame, ticks and grid lines
  std::int32_t displayBytes = 0;   // bytes of the display-memory image of picture files
  std::uint16_t displaySegment = 0;  // paragraph address recorded in picture files
  std::int16_t charHeight = 0;     // pixels of one text cell
  std::int16_t charWidth = 0;

  float xMin = 0.0f, xMax = 0.0f, xStep = 0.0f;  // world units
  std::int16_t xDivisions = 0;                   // minor intervals per major tick, 1..20
  float yMin = 0.0f, yMax = 0.0f, yStep = 0.0f;
  std::int16_t yDivisions = 0;

  GraphicsMode screenMode = GraphicsMode::none;  // graphics mode in use; none until first chosen

  // Colour of text and of single pixels set by the plot: axisColour in the
  // modes whose palette is set (12 and 9), the mode's default (15) elsewhere.
  std::int16_t foregroundColour = 0;
  PlotViewport viewport;  // set by openGraphics

  // The text cursor row of the graphics session, kept from one session to
  // the next (0 until the first session, which starts on row 1).
  std::int16_t sessionTextRow = 0;
};

}  // namespace tavo
