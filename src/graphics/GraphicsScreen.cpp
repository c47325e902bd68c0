// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/GraphicsScreen.hpp"

#include <algorithm>
#include <cmath>

#include "console/ScreenHelpers.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/DisplayAdapter.hpp"
#include "platform/PcFont.hpp"

namespace tavo {

namespace {

// Opens and closes the graphics screen and draws plots and text on it. Opening settles the mode,
// fills the state fields that depend on it, places the viewport and frames it, then validates the
// axes and copies their ranges into the viewport. Data points pass through worldToPixel as
// fractional pixels, and the clipped drawing functions round them to whole pixels inside the
// viewport. Closing acts only while graphicsOpen is nonzero and returns to the text screen.
constexpr std::int16_t defaultAxisColour = 15;
constexpr std::int16_t defaultLabelColumns = 16;
constexpr int defaultForeground = 15;


// Mode 12's colour registers, on the 0..63 scale: a dark blue background
// and softer tones for the colours the plots use.
void setPlotPalette(Framebuffer& fb) {
  // Entries not set here, such as 2, 3 and 5, keep the colours they had.
  fb.palette[0] = {0, 0, 42};
  fb.palette[1] = {50, 40, 20};
  fb.palette[4] = {45, 30, 30};
  fb.palette[6] = {63, 35, 5};
  fb.palette[7] = {60, 60, 50};
  fb.palette[8] = {63, 30, 40};
  fb.palette[9] = {30, 40, 60};
  fb.palette[10] = {15, 55, 15};
  ++fb.revision;
}

bool finite(PixelPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing is left.
bool clipSegment(PixelPoint& a, PixelPoint& b, double xLow, double yLow, double xHigh, double yHigh) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // Entry i stands for the left, right, top and bottom edge in turn. A negative q means the start
  // lies outside that edge, a negative p that the segment runs inwards across it.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - xLow, xHigh - a.x, a.y - yLow, yHigh - a.y};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge, so there is no crossing to compute and the division by zero is
    // avoided; the segment is lost only if it lies outside.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // Inward crossings raise t0 and outward ones lower t1. For x from -10 to 30 in 0..20, the left
    // edge gives 10/40 = 0.25 and the right 30/40 = 0.75, so the part from 0 to 20 remains.
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both ends are computed from the old start, so it is saved before a is overwritten.
  const PixelPoint start = a;
  a = {start.x + t0 * dx, start.y + t0 * dy};
  b = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

// The clamp catches a clipped end that floating-point error puts just past an edge. The cast comes
// before it, so v must already fit an int.
int roundedInside(double v, int low, int high) { return std::clamp(static_cast<int>(std::nearbyint(v)), low, high); }

}  // namespace

PlotLayout plotLayoutOf(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::vga:
    case GraphicsMode::vgaMonochrome: return {35, 620, 398, 27};
    case GraphicsMode::ega:
    case GraphicsMode::egaMonochrome: return {35, 620, 302, 24};
    case GraphicsMode::hercules: return {45, 685, 302, 24};
    default: return {20, 620, 172, 24};
  }
}

void drawPlotAreaFrame(Console& console, const GraphicsState& state) {
  const PlotViewport& v = state.viewport;
  Framebuffer& fb = console.framebuffer;
  // The frame lies one pixel outside the viewport, so lines and points clipped to the viewport,
  // edges included, do not overwrite it.
  const int l = v.left - 1, t = v.top - 1, r = v.right + 1, b = v.bottom + 1;
  drawLine(fb, l, t, r, t, state.axisColour);
  drawLine(fb, r, t, r, b, state.axisColour);
  drawLine(fb, r, b, l, b, state.axisColour);
  drawLine(fb, l, b, l, t, state.axisColour);
}

void openGraphics(Console& console, GraphicsState& state) {
  // A mode already in the state is kept if it is known; otherwise the adapter decides. The
  // unchecked dereference of graphicsModeInfo below relies on this.
  if (!graphicsModeInfo(state.screenMode)) state.screenMode = graphicsModeForAdapter(console.adapter);
  // Zero counts as not set, so colour 0 cannot be chosen for the axes.
  if (state.axisColour == 0) state.axisColour = defaultAxisColour;
  if (state.labelColumns == 0) state.labelColumns = defaultLabelColumns;

  openGraphicsScreen(console, state.screenMode);
  const GraphicsModeInfo info = *graphicsModeInfo(state.screenMode);
  state.graphicsOpen = -1;
  state.displayBytes = info.displayBytes;
  state.displaySegment = info.displaySegment;
  state.charWidth = static_cast<std::int16_t>(info.charWidth);
  state.charHeight = static_cast<std::int16_t>(info.charHeight);
  state.textRows = static_cast<std::int16_t>(info.textRows);

  const PlotLayout layout = plotLayoutOf(state.screenMode);
  // The label columns take up the space left of the plot: 16 columns of 8 pixels would put the
  // left edge at 128.
  state.viewport.left = info.charWidth * state.labelColumns;
  state.viewport.top = layout.top;
  state.viewport.right = layout.right;
  state.viewport.bottom = layout.bottom;
  drawPlotAreaFrame(console, state);

  if (state.screenMode == GraphicsMode::vga) setPlotPalette(console.framebuffer);
  // The 16-colour modes write in the axis colour (EGA sets foreground and
  // background as well, to the values its default palette already shows);
  // the others in their one colour.
  state.foregroundColour =
      info.colours == 16 ? state.axisColour : static_cast<std::int16_t>(defaultForeground);

  // Must precede the copies: it spreads equal ends, which would otherwise make worldToPixel divide
  // by zero.
  validateAxes(state);
  state.viewport.xMin = state.xMin;
  state.viewport.xMax = state.xMax;
  state.viewport.yMin = state.yMin;
  state.viewport.yMax = state.yMax;
}

void closeGraphics(Console& console, GraphicsState& state, int clearFlag) {
  if (state.graphicsOpen == 0) return;
  if (clearFlag != 0) clearLine(console, state.textRows);
  state.graphicsOpen = 0;
  closeGraphicsScreen(console);
  console.screen.textAreaTop = 1;
  console.screen.textAreaBottom = textModeRows - 1;
  resetTextScreen(console);
}

// Pixel rows grow downwards, so y is measured up from the bottom edge. With left 128, right 620
// and x from 0 to 10, the scale is 49.2 and x = 5 lands on 374. The two ends of each axis must
// differ.
PixelPoint worldToPixel(const PlotViewport& v, double x, double y) {
  const double xScale = (v.right - v.left) / (static_cast<double>(v.xMax) - v.xMin);
  const double yScale = (v.bottom - v.top) / (static_cast<double>(v.yMax) - v.yMin);
  return {v.left + (x - v.xMin) * xScale, v.bottom - (y - v.yMin) * yScale};
}

void drawClippedLine(Framebuffer& fb, const PlotViewport& v, PixelPoint from, PixelPoint to, int colour,
                     std::uint16_t pattern) {
  // An infinite end would turn the clipping arithmetic into NaN, so such a line is dropped whole.
  if (!finite(from) || !finite(to)) return;
  // from and to are passed by value, so clipping them here leaves the caller's points unchanged.
  if (!clipSegment(from, to, v.left, v.top, v.right, v.bottom)) return;
  drawLine(fb, roundedInside(from.x, v.left, v.right), roundedInside(from.y, v.top, v.bottom),
           roundedInside(to.x, v.left, v.right), roundedInside(to.y, v.top, v.bottom), colour, pattern);
}

void setClippedPixel(Framebuffer& fb, const PlotViewport& v, PixelPoint at, int colour) {
  if (!finite(at)) return;
  // Rounding comes before the test: with the right edge at 620, 620.4 is still drawn and 620.6 is
  // not. Testing as double keeps huge values away from the int casts.
  const double x = std::nearbyint(at.x), y = std::nearbyint(at.y);
  if (x < v.left || x > v.right || y < v.top || y > v.bottom) return;
  setPixel(fb, static_cast<int>(x), static_cast<int>(y), colour);
}

void writeGraphicsText(Console& console, const GraphicsState& state, int row, int col, std::string_view text) {
  col = std::max(col, 1);
  const int fg = state.foregroundColour;
  // The text goes to the character screen as well as the framebuffer; the attribute takes only the
  // low four bits of the colour.
  putText(console.screen, row, col, text, makeAttribute(fg & 0x0F, colourBlack));
  drawGraphicsText(console.framebuffer, row, col, text, fg, colourBlack);
  console.screen.cursorRow = std::clamp(row, 1, console.screen.rows);
  // The cursor may stand one past the last column after text that fills the row.
  console.screen.cursorCol = std::min(col + static_cast<int>(text.size()), textColumns + 1);
}

}  // namespace tavo
