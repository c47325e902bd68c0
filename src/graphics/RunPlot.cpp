// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/RunPlot.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "console/TextTables.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/PlotFrame.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {

// The label margin holds 15 columns; the 16th carries the frame's left edge.
constexpr std::size_t annotationColumns = 15;

// A value of 10 000 or more in at most width characters, with as many
// digits as fit: one decimal, none, or the exponent form with the mantissa
// digits that fit ("1.23E+08", "1E+300").
std::string wideDragValueText(double value, std::size_t width) {
  char text[64];
  for (int decimals : {1, 0}) {
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc() && static_cast<std::size_t>(r.ptr - text) <= width) return std::string(text, r.ptr);
  }
  for (int digits = 16; digits >= 0; --digits) {
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits);
    if (r.ec != std::errc()) continue;
    std::string shown(text, r.ptr);
    for (char& c : shown) {
      if (c == 'e') c = 'E';
    }
    if (shown.size() <= width || digits == 0) return shown;
  }
  return {};
}

// A drag value of the annotation row "prefix value suffix": "####.#" as the
// picture rules write it for every value below 10 000 (overflow forms such
// as "%-1000.0" included); a larger one stays inside the label margin.
std::string dragValueRow(std::string_view prefix, double value, std::string_view suffix = {}) {
  const std::string shown = std::fabs(value) < 10000.0
                                ? formatWithPicture("####.#", {value})
                                : wideDragValueText(value, annotationColumns - prefix.size() - suffix.size());
  return std::string(prefix) + shown + std::string(suffix);
}

}  // namespace

RunPlotTexts runPlotTexts(const PlotPlan& plot) {
  RunPlotTexts texts;
  texts.xTitle = "Simulation time (days)";
  if (!isPlotQuantity(plot.quantity)) {
    const int code = plotQuantityNumber(plot.quantity);
    texts.yTitle = "Quantity" + signedNumberText(code);
    texts.title = "Plot Quantity" + signedNumberText(code) + " vs Time";
    texts.subTitle = "Plot quantities are 1 to " + std::to_string(plotQuantityCount) + ": the values shown are 0";
    return texts;
  }
  const PlotQuantityKind& q = plotQuantityKind(plot.quantity);
  texts.yTitle = q.yTitle;
  if (q.degreeSign) texts.yTitle += degreeSign;
  if (q.elementKind) texts.title = elementKindNames[plot.meanElements ? 2 : 1];
  texts.title += q.title;
  texts.subTitle = q.subTitle;
  return texts;
}

std::vector<AnnotationRow> forceModelAnnotation(const ForceModels& forces) {
  std::vector<AnnotationRow> rows = {
      {7, " Gravity"},
      {8, "Order  " + signedNumberText(forces.gravity.maxDegree)},
      {9, "Degree " + signedNumberText(forces.gravity.maxOrder)},
  };
  const DragModel& drag = forces.drag;
  if (drag.enabled) {
    rows.push_back({18, drag.atmosphereModel == AtmosphereModel::us1976 ? " U.S. 1976" : " Jacchia '70"});
    rows.push_back({19, dragValueRow("Cd   ", drag.coefficient)});
    rows.push_back({20, dragValueRow("Area ", drag.area, " sm")});
    rows.push_back({21, dragValueRow("Mass ", drag.spacecraftMass, " kg")});
  }
  return rows;
}

void drawRunPlot(Console& console, GraphicsState& state, const PlotPlan& plot, const ForceModels& forces,
                 const PlotLog& log, const RunPlotSession& session) {
  const RunPlotTexts texts = runPlotTexts(plot);
  computeAxes(state, log, log.plotPointCount, 0);
  plotFrame(console, state, texts.title, texts.subTitle, texts.xTitle, texts.yTitle, dottedGrid);
  for (const AnnotationRow& row : forceModelAnnotation(forces)) {
    writeGraphicsText(console, state, row.row, 1, row.text);
  }
  drawCurve(console, state, log, log.plotPointCount);
  if (session) {
    std::string pictureName;
    session(console, state, pictureName);
  }
  closeGraphics(console, state, 0);
}

}  // namespace tavo
