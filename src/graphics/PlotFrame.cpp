// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/PlotFrame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"

namespace tavo {

namespace {

constexpr int maxTicks = 1000;  // the loop stops after tick 1001
constexpr int curveColour = 15;
constexpr int yTitleRow = 13;

std::uint16_t gridPattern(int style) {
  switch (style) {
    case dottedGrid: return 0x1111;
    case dashedGrid: return 0xCCCC;
    case solidGrid: return 0xFFFF;
    default: return 0;
  }
}

int roundedColumn(double column) { return static_cast<int>(std::nearbyint(column)); }

int length(std::string_view text) { return static_cast<int>(text.size()); }

// The ticks of one axis. Ticks stand at the edge `low` of the plot area
// (bottom for x, left for y) and at the opposite edge `high`; `inward` is
// the pixel direction from each edge into the plot.
struct TickAxis {
  float first, last, step;
  int divisions;
  bool vertical;  // ticks of the x axis are vertical strokes
};

void drawTicks(Console& console, const GraphicsState& state, const TickAxis& axis, std::uint16_t pattern) {
  const int n = axis.divisions == 0 ? 1 : axis.divisions;
  const float d = axis.step / static_cast<float>(n);
  if (!(d > 0.0f)) return;
  const PlotViewport& v = state.viewport;
  Framebuffer& fb = console.framebuffer;
  const int colour = state.axisColour;
  // One stroke of `pixels` pixels from `at`, `direction` pixels at a time.
  auto stroke = [&](PixelPoint at, double direction, int pixels) {
    const PixelPoint end = axis.vertical ? PixelPoint{at.x, at.y + direction * pixels}
                                         : PixelPoint{at.x + direction * pixels, at.y};
    drawClippedLine(fb, v, at, end, colour);
  };
  auto offset = [&](PixelPoint at, double pixels) {
    return axis.vertical ? PixelPoint{at.x, at.y + pixels} : PixelPoint{at.x + pixels, at.y};
  };
  // Into the plot: up from the bottom edge, right from the left edge.
  const double inward = axis.vertical ? -1.0 : 1.0;
  const int majorLength = axis.vertical ? 3 : 4;  // pixels beyond the first one
  float value = axis.first + d;
  int k = 0;
  do {
    ++k;
    const PixelPoint low = axis.vertical ? worldToPixel(v, value, state.yMin) : worldToPixel(v, state.xMin, value);
    const PixelPoint high = axis.vertical ? worldToPixel(v, value, state.yMax) : worldToPixel(v, state.xMax, value);
    setClippedPixel(fb, v, low, state.foregroundColour);
    stroke(low, inward, 1);
    if (k % n != 0) {
      setClippedPixel(fb, v, high, state.foregroundColour);
      stroke(high, -inward, 1);
    } else {
      stroke(offset(low, inward), inward, majorLength - 1);
      drawClippedLine(fb, v, offset(low, inward * majorLength), high, colour, pattern);
      stroke(high, -inward, majorLength);
    }
    value += d;
  } while (!(value > axis.last - d / 2.0f || k > maxTicks));
}

}  // namespace

void plotFrame(Console& console, GraphicsState& state, std::string_view title, std::string_view subTitle,
               std::string_view xTitle, std::string_view yTitle, int gridStyle) {
  openGraphics(console, state);
  const std::uint16_t pattern = gridPattern(gridStyle);
  const int bottomRow = plotLayoutOf(state.screenMode).xTitleRow;
  const int margin = state.labelColumns;

  const std::string xMinText = axisLabel(state.xMin, state.xStep);
  const std::string xMaxText = axisLabel(state.xMax, state.xStep);
  const std::string yMinText = axisLabel(state.yMin, state.yStep);
  const std::string yMaxText = axisLabel(state.yMax, state.yStep);

  auto centredOverPlot = [&](std::string_view text) {
    return roundedColumn(margin / 2.0 - length(text) / 2.0 + 40.0);
  };
  writeGraphicsText(console, state, 3, margin - length(yMaxText), yMaxText);
  writeGraphicsText(console, state, bottomRow - 2, margin - length(yMinText), yMinText);
  writeGraphicsText(console, state, bottomRow - 1, roundedColumn(margin + 1 - length(xMinText) / 2.0), xMinText);
  writeGraphicsText(console, state, bottomRow - 1, textColumns - length(xMaxText), xMaxText);
  writeGraphicsText(console, state, bottomRow, centredOverPlot(xTitle), xTitle);
  writeGraphicsText(console, state, yTitleRow, std::max(1, margin - length(yTitle) - 1),
                    yTitle.substr(0, static_cast<std::size_t>(std::max(margin, 0))));
  locate(console.screen, yTitleRow + 1, 1);  // the line end after the y title
  writeGraphicsText(console, state, 1, centredOverPlot(title), title);
  writeGraphicsText(console, state, 2, margin + 1, subTitle);
  // A text cell is written whole: a y title that reaches the label margin's
  // last cell covers the frame's left edge there, so the frame is drawn again.
  drawPlotAreaFrame(console, state);

  drawTicks(console, state, {state.xMin, state.xMax, state.xStep, state.xDivisions, true}, pattern);
  drawTicks(console, state, {state.yMin, state.yMax, state.yStep, state.yDivisions, false}, pattern);
  locate(console.screen, 2, 1);
}

void drawCurve(Console& console, GraphicsState& state, const PlotLog& data, int count) {
  if (state.graphicsOpen == 0) openGraphics(console, state);
  count = std::clamp(count, 0, plotLogCapacity);
  const PlotViewport& v = state.viewport;
  auto point = [&](int i) {
    const auto& row = data.points[static_cast<std::size_t>(i)];
    return worldToPixel(v, row[0], row[1]);
  };
  PixelPoint previous = point(1);
  setClippedPixel(console.framebuffer, v, previous, colourBlack);
  for (int i = 1; i <= count; ++i) {
    const PixelPoint next = point(i);
    drawClippedLine(console.framebuffer, v, previous, next, curveColour);
    previous = next;
  }
}

}  // namespace tavo
