// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A plot: the framed plot area with its ticks, grid lines, end labels and
// titles, and the curve through the points.
//
// Calling order: fill the plot log; computeAxes; plotFrame; drawCurve; the
// graphics screen session; closeGraphics with flag 0.

#include <string_view>

#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"
#include "reports/PlotLog.hpp"

namespace tavo {

// Grid styles of plotFrame: the 16-pixel pattern of the lines at the major ticks.
constexpr int dottedGrid = 1;  // 1111h
constexpr int dashedGrid = 2;  // CCCCh
constexpr int solidGrid = 3;   // FFFFh; any other style draws no grid lines

// Opens the graphics screen and draws, for the axis fields now in state:
// the end labels of both axes (which may round the axis fields, see
// axisLabel), the title centred on row 1 over the plot area, the sub-title
// on row 2, the x title under the x labels, the y title (cut to the label
// margin) on row 13, and the ticks of both axes: minor ones 2 pixels long at
// both edges, major ones 4 (x) or 5 (y) pixels with a grid line across the
// plot between them. At most 1001 ticks per axis. The text cursor ends at
// row 2, column 1.
void plotFrame(Console& console, GraphicsState& state, std::string_view title, std::string_view subTitle,
               std::string_view xTitle, std::string_view yTitle, int gridStyle);

// The curve through points 1..count of the log (x in column 0, y in column
// 1) in colour 15, cut to the plot area; point 1 alone shows as one pixel.
// Opens the graphics screen first when none is open.
void drawCurve(Console& console, GraphicsState& state, const PlotLog& data, int count);

}  // namespace tavo
