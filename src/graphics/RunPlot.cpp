#include "graphics/RunPlot.hpp"

#include <string>

#include "console/TextTables.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/PlotFrame.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {

// A drag value in "####.#", or in "##.#^^^^" when it is too wide for that
// field (the picture then starts its text with "%"). As a single value, so
// that the exponent letter is the "E" of the axis labels beside it.
std::string dragValueText(double value) {
  std::string text = formatWithPicture("####.#", {value});
  if (text.find('%') != std::string::npos) text = formatWithPicture("##.#^^^^", {static_cast<float>(value)});
  return text;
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
    rows.push_back({19, "Cd   " + dragValueText(drag.coefficient)});
    rows.push_back({20, "Area " + dragValueText(drag.area) + " sm"});
    rows.push_back({21, "Mass " + dragValueText(drag.spacecraftMass) + " kg"});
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
