// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Writes docs/MISSION-FILE.md, the reference of the mission file, from the
// program's own catalogues: the mission's fields (input/MissionFields.hpp)
// with what a new mission holds and what each value does in each print mode
// (input/MissionGuide.hpp), the event codes (events/EventCatalogue.hpp), the
// plot quantities and their plot titles (quantities/PlotQuantities.hpp) and
// the size of the plot log (reports/PlotLog.hpp).
//
//   mission_file_reference OUTPUT.md
//
// The build writes it into the build folder; the test docs_mission_file
// compares it with docs/MISSION-FILE.md, so that the page cannot drift from
// the program. After a change of a catalogue:
//   cmake --build build --target mission_file_reference_doc && cp build/docs/MISSION-FILE.md docs/

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "events/EventCatalogue.hpp"
#include "input/MissionFields.hpp"
#include "input/MissionGuide.hpp"
#include "input/MissionTemplate.hpp"
#include "quantities/OutputTableKinds.hpp"
#include "quantities/PlotQuantities.hpp"
#include "reports/PlotLog.hpp"

namespace {

using namespace tavo;

// A table cell: "|" would end it.
std::string cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else out += c;
  }
  return out.empty() ? "" : out;
}

std::string code(std::string_view text) { return text.empty() ? "" : "`" + std::string(text) + "`"; }

std::string modeCell(const FieldGuide& g, bool eventMode) {
  const PrintModeUse notHere = eventMode ? PrintModeUse::fixedStepOnly : PrintModeUse::eventModeOnly;
  if (g.use == notHere) return "not read";
  const std::string& text = eventMode ? g.eventMode : g.fixedStep;
  return text.empty() ? "as its meaning says" : cell(text);
}

void writeFields(std::ostream& out) {
  out << "## The lines\n\n"
         "Every line of the template in its order. *Field* is the name that `tavo sweep` (the header of its\n"
         "table) and `tavo new` use; a line of several values also has a name for each of them. *New mission*\n"
         "is the value a mission of `tavo new` holds unless an option sets it (`NAME` stands for the mission's\n"
         "name without `.IN`). *Range* is what the reader refuses beyond the kind of the value.\n\n"
         "| line | field | kind | unit | meaning | range | new mission | fixed steps | event mode |\n"
         "|---:|---|---|---|---|---|---|---|---|\n";
  for (std::size_t k = 0; k < missionFields.size(); ++k) {
    const MissionField& f = missionFields[k];
    if (f.part != 0) continue;
    const FieldGuide g = fieldGuide(f);
    std::string meaning = cell(g.comment);
    if (f.kind == FieldKind::keyword)
      meaning += " (only the word `" + std::string(f.keyword) + "` selects it; any other text is the alternative)";
    std::string names = code(f.name);
    for (std::size_t p = k + 1; p < missionFields.size() && missionFields[p].line == f.line; ++p)
      names += (p == k + 1 ? ": " : ", ") + code(missionFields[p].name);
    out << "| " << f.line << " | " << names << " | " << fieldKindName(f.kind) << " | " << cell(f.unit) << " | "
        << meaning << " | " << cell(f.range) << " | " << code(g.value) << " | " << modeCell(g, false) << " | "
        << modeCell(g, true) << " |\n";
  }
  out << "\n";
}

void writeEvents(std::ostream& out) {
  out << "## Event codes\n\n"
         "The event code stands on line " << missionLine::eventCode << ", its threshold on line "
      << missionLine::eventThreshold << ". In event mode (line " << missionLine::printMode
      << " `EVENT`) the run reports each time the crossing of its code is found; with fixed steps the\n"
         "code still says which shadow table 4 follows (11 the Earth's, any other the Moon's) and which\n"
         "body table 6 follows (14 the Moon, any other the Sun).\n\n"
         "| code | event | found when | the threshold is |\n|---:|---|---|---|\n";
  for (int c = 1; c <= 15; ++c) {
    const EventKind& kind = eventKind(eventCodeOf(static_cast<std::int16_t>(c)));
    std::string threshold = *kind.threshold ? cell(kind.threshold) : "not used";
    if (kind.thresholdUnit == ThresholdUnit::ignored) threshold = "not used (taken as 0)";
    out << "| " << c << " | " << cell(kind.name) << " | " << cell(kind.found) << " | " << threshold << " |\n";
  }
  out << "\n";
}

void writePlots(std::ostream& out) {
  out << "## Plot quantities\n\n"
         "The plot quantity stands on line " << missionLine::plotQuantity
      << "; it is read when the plot switch (line " << missionLine::plotsEnabled
      << ") is `YES`. *Plot title* is the title of the\nend-of-run plot; \"Osculating\" or \"Mean\" "
         "comes first where the output elements (line " << missionLine::outputElementsKind
      << ") decide it.\n\n"
         "| quantity | name | unit | y axis | plot title |\n|---:|---|---|---|---|\n";
  for (int q = 1; q <= plotQuantityCount; ++q) {
    const PlotQuantityKind& kind = plotQuantityKind(plotQuantityOf(static_cast<std::int16_t>(q)));
    std::string title = std::string(kind.elementKind ? "Osculating (or Mean) " : "") + std::string(kind.title);
    if (!kind.subTitle.empty()) title += "; below it: " + std::string(kind.subTitle);
    out << "| " << q << " | " << cell(kind.name) << " | " << cell(kind.unit) << " | "
        << cell(std::string(kind.yTitle) + (kind.degreeSign ? "°" : "")) << " | " << cell(title) << " |\n";
  }
  out << "\n";
}

// The smallest print step (minutes, up to 1e-4) that keeps a run of that many days one plot.
std::string minutesForOnePlot(double days) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", std::ceil(days * 1440.0 / (plotLogCapacity - 2) * 1e4) / 1e4);
  return text;
}

// The plots of a fixed-step run to its end: the end-of-run one and one each time the log fills.
long plotsOf(double days, double stepMinutes) {
  const double points = std::ceil(days * 1440.0 / stepMinutes) + 1.0;
  return 1 + (points >= plotLogCapacity ? static_cast<long>((points - 1.0) / (plotLogCapacity - 1)) : 0);
}

void writePlotLog(std::ostream& out) {
  const int capacity = plotLogCapacity;
  out << "## How the plot log fills\n\n"
         "With the plot on, the run keeps one point (time, quantity) at the epoch and at every output point:\n"
         "every row with fixed steps, every reported event in event mode. The log holds "
      << capacity << " points. When its\n" << capacity
      << "th point comes, the run draws the plot of these points at once (in batch mode a PNG and a picture\n"
         "pair `NAME_1.PNG` ..., beside the tables), and the log starts again from its last point; at the end\n"
         "of the run the end-of-run plot shows the points since. A fixed-step run of length *T* minutes and\n"
         "print step *s* has ceil(*T* / *s*) + 1 points, so it stays one plot when\n\n"
         "    s >= T / " << capacity - 2 << "\n\n"
         "(for a day, at least " << minutesForOnePlot(1.0) << " min; three days at 1 min make "
      << plotsOf(3.0, 1.0) << " plots). `tavo check` says\n"
         "how many points a mission has, whether its plot splits, and the print step that keeps it whole.\n\n";
}

std::string reference() {
  std::ostringstream out;
  out << "# The mission file\n\n"
         "<!-- Written by the build (tools/mission_file_reference.cpp) from the program's catalogues;\n"
         "     the test docs_mission_file compares it with this file. Do not edit it by hand. -->\n\n"
         "A mission (`*.IN`) is a DOS text file of at least "
      << missionLine::lastLine
      << " lines (CR LF or LF line ends). Each value stands alone on\n"
         "a fixed line; every other line is free text for comments and is not read, and lines after line\n"
      << missionLine::lastLine
      << " are not read either. A value is a number (as `1.5`, `-2`, `1e-10`), a whole number\n"
         "(rounded), a keyword compared after upper-casing, or a file name. The reader refuses a mission\n"
         "that ends early or has text where a number stands, naming the file and the line.\n\n"
         "`tavo new NAME.IN` writes a complete, commented mission; `tavo check NAME.IN` reads one as a run\n"
         "would and says what each value means, what the run makes of it, and what is legal but likely\n"
         "unintended. The print mode (line "
      << missionLine::printMode
      << ") changes what several values mean: the columns *fixed steps* and *event\n"
         "mode* below say what each value does in each.\n\n";
  writeFields(out);
  writeEvents(out);
  writePlots(out);
  writePlotLog(out);
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mission_file_reference OUTPUT.md\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << reference();
  out.close();
  if (!out) {
    std::fprintf(stderr, "mission_file_reference: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
