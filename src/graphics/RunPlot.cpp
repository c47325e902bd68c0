#include "graphics/RunPlot.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "console/TextTables.hpp"
#include "graphics/AxisScaling.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/PlotFrame.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {

struct QuantityTexts {
  std::string_view yTitle;
  bool degrees;      // the y title ends with the degree sign
  bool elementKind;  // the title starts with the element-kind name
  std::string_view title;
};

// By plotQuantity 1..28.
constexpr std::array<QuantityTexts, 28> quantityTexts = {{
    {"SMA (km)", false, true, "Semimajor Axis vs Time"},
    {"Eccentricity", false, true, "Orbital Eccentricity vs Time"},
    {"Inclination", true, true, "Orbital Inclination vs Time"},
    {"Arg of perigee", true, true, "Argument of Perigee vs Time"},
    {"RAAN", true, true, "RAAN vs Time"},
    {"True anomaly", true, true, "True Anomaly vs Time"},
    {"Arg latitude", true, true, "Argument of Latitude vs Time"},
    {"Altitude (km)", false, true, "Geodetic Altitude vs Time"},
    {"Hp (km)", false, true, "Perigee Altitude vs Time"},
    {"Ha (km)", false, true, "Apogee Altitude vs Time"},
    {"Density", false, false, "Atmospheric Density vs Time"},
    {"Deceleration", false, false, "Drag Deceleration vs Time"},
    {"Rx (km)", false, false, "X-component of Position Vector vs Time"},
    {"Ry (km)", false, false, "Y-component of Position Vector vs Time"},
    {"Rz (km)", false, false, "Z-component of Position Vector vs Time"},
    {"Rmag (km)", false, false, "Position Magnitude vs Time"},
    {"Vx (kps)", false, false, "X-component of Velocity Vector vs Time"},
    {"Vy (kps)", false, false, "Y-component of Velocity Vector vs Time"},
    {"Vz (kps)", false, false, "Z-component of Velocity Vector vs Time"},
    {"Vmag (kps)", false, false, "Velocity Magnitude vs Time"},
    {"Azimuth", false, false, "Azimuth Angle vs Time"},
    {"Elevation", false, false, "Elevation Angle vs Time"},
    {"Slant Range", false, false, "Slant Range vs Time"},
    {"Range-rate", false, false, "Range-rate vs Time"},
    {"Penumbra", true, false, "Penumbra Angle vs Time"},
    {"Umbra angle", true, false, "Umbra Angle vs Time"},
    {"Sun-OP angle", true, false, "Sun-Orbit Plane Angle vs Time"},
    {"Phase angle", true, false, "Phase Angle vs Time"},
}};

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

RunPlotTexts runPlotTexts(const RunSettings& settings) {
  RunPlotTexts texts;
  texts.xTitle = "Simulation time (days)";
  const int code = settings.plotQuantity;
  if (code < 1 || code > static_cast<int>(quantityTexts.size())) {
    texts.yTitle = "Quantity" + signedNumberText(code);
    texts.title = "Plot Quantity" + signedNumberText(code) + " vs Time";
    texts.subTitle = "Plot quantities are 1 to 28: the values shown are 0";
    return texts;
  }
  const QuantityTexts& q = quantityTexts[static_cast<std::size_t>(code - 1)];
  texts.yTitle = q.yTitle;
  if (q.degrees) texts.yTitle += degreeSign;
  if (q.elementKind) {
    const std::size_t kind = settings.outputElementsKind == ElementsKind::mean ? 2 : 1;
    texts.title = elementKindNames[kind];
  }
  texts.title += q.title;
  if (code == 11) texts.subTitle = "Density units = kg/m^3";
  if (code == 12) texts.subTitle = "Deceleration units = micro-g's (9.80665E-6 m/sec^2)";
  return texts;
}

std::vector<AnnotationRow> forceModelAnnotation(const RunSettings& settings) {
  std::vector<AnnotationRow> rows = {
      {7, " Gravity"},
      {8, "Order  " + signedNumberText(settings.gravityMaxDegree)},
      {9, "Degree " + signedNumberText(settings.gravityMaxOrder)},
  };
  if (settings.dragEnabled) {
    rows.push_back({18, settings.atmosphereModel == 1 ? " U.S. 1976" : " Jacchia '70"});
    rows.push_back({19, dragValueRow("Cd   ", settings.dragCoefficient)});
    rows.push_back({20, dragValueRow("Area ", settings.dragArea, " sm")});
    rows.push_back({21, dragValueRow("Mass ", settings.spacecraftMass, " kg")});
  }
  return rows;
}

void drawRunPlot(Console& console, GraphicsState& state, const RunSettings& settings, const PlotLog& log,
                 const RunPlotSession& session) {
  const RunPlotTexts texts = runPlotTexts(settings);
  computeAxes(state, log, log.plotPointCount, 0);
  plotFrame(console, state, texts.title, texts.subTitle, texts.xTitle, texts.yTitle, dottedGrid);
  for (const AnnotationRow& row : forceModelAnnotation(settings)) {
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
