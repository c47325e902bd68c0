// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The end-of-run plot: the run's plot log drawn against simulation time in
// days, with the titles of the plotted quantity, a short description of the
// force model in the label margin and dotted grid lines at the major ticks.
//
// Drawn at the end of a run with plots (not after Esc) and whenever the log
// fills up in the middle of a run. What happens on the finished plot before
// the graphics screen closes is the caller's: the graphics session
// interactively, the picture files in batch mode.

#include <functional>
#include <string>
#include <vector>

#include "dynamics/ForceModels.hpp"
#include "graphics/GraphicsState.hpp"
#include "platform/Console.hpp"
#include "quantities/RunOutputs.hpp"
#include "reports/PlotLog.hpp"

namespace tavo {

// The PC's degree sign (code page 437).
constexpr char degreeSign = '\xF8';

// The four texts of the plot of plot.quantity, from its row of the plot
// quantities. The title of the element quantities 1..10 starts with the
// element-kind name ("Osculating ", or "Mean " when plot.meanElements); y
// titles of angles end with the degree sign (not those of 21 and 22); only
// 11 and 12 have a sub-title. A code outside 1..28, which plots 0, is named with its number:
// "Plot Quantity 31 vs Time", y title "Quantity 31" and the sub-title
// "Plot quantities are 1 to 28: the values shown are 0".
struct RunPlotTexts {
  std::string title, subTitle, xTitle, yTitle;
};
RunPlotTexts runPlotTexts(const PlotPlan& plot);

// One text of the force-model annotation, written from column 1 of its row.
struct AnnotationRow {
  int row;
  std::string text;
};

// The annotation of the label margin: rows 7-9 the gravity field ("Order"
// is the largest degree and "Degree" the largest order, as the mission file
// labels them), and with drag rows 18-21: the atmosphere model (" U.S. 1976"
// for its table, " Jacchia '70" for any other number), Cd, the area (m^2)
// and the mass (kg). Drag values below 10 000 in magnitude go through
// "####.#" with its overflow forms ("%-1000.0", "%10000.0"); a value of
// 10 000 or more keeps its row inside the 15 columns left of the frame, with
// as many digits as fit ("Area 12345.0 sm", "Mass 420000 kg",
// "Mass 1.5E+08 kg").
std::vector<AnnotationRow> forceModelAnnotation(const ForceModels& forces);

// Done on the finished plot before the graphics screen closes, with the
// default picture name (in/out, empty at first).
using RunPlotSession = std::function<void(Console&, GraphicsState&, std::string& pictureName)>;

// Draws the plot of points 1..plotPointCount of the log (computeAxes,
// plotFrame with the dotted grid, the annotation, drawCurve), runs the
// session when there is one and returns on the standard blue text screen
// (closeGraphics with flag 0). The log is not changed.
void drawRunPlot(Console& console, GraphicsState& state, const PlotPlan& plot, const ForceModels& forces,
                 const PlotLog& log, const RunPlotSession& session);

}  // namespace tavo
