// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/MissionGuide.hpp"

#include <algorithm>
#include <array>
#include <sstream>

#include "events/EventCatalogue.hpp"
#include "input/MissionTemplate.hpp"
#include "quantities/OutputTableKinds.hpp"
#include "quantities/PlotQuantities.hpp"

namespace tavo {

namespace {

using U = PrintModeUse;

// One row of the guide table, made of views on string literals so that the whole table is a
// constant the compiler can check; fieldGuide copies a row into the owning strings of a
// FieldGuide. Rows that stop after the value apply in both modes and carry no further text.
struct GuideRow {
  std::string_view name;
  std::string_view comment;
  std::string_view value;
  PrintModeUse use = U::both;
  std::string_view fixedStep = {};
  std::string_view eventMode = {};
};

// The legends fill free lines only: after the print step and before the
// event code's comment, after the plot switch and before the plot quantity's.
static_assert(eventLegendLine > missionLine::printStepMinutes && eventLegendLine + 16 < missionLine::eventCode);
static_assert(plotLegendLine > missionLine::plotsEnabled + 1 && plotLegendLine + 15 < missionLine::plotQuantity);

// Fills the fixedStep column of the three site rows while their eventMode stays empty, and
// fieldGuide hands it on in that form.
constexpr std::string_view siteUse = "used by table 5, plot quantities 21..24 and event code 13";

// One row per whole line of the template up to the plot quantity, in its
// order; the six output tables follow from their catalogue.
constexpr auto guideRows = std::to_array<GuideRow>({
    {"epochDate", "Epoch calendar date: month, day, year", "1, 1, 2024"},
    {"epochTimeOfDay", "Epoch universal time: hours, minutes, seconds", "0, 0, 0"},
    {"durationDays", "Length of the run (days)", "1.0"},
    {"printMode", "Print mode: EVENT searches for events, anything else prints at fixed steps", "FIXED", U::both,
     "any text but EVENT: a row at the epoch and at every print step to the end",
     "EVENT: a row at each reported event of the event code"},
    {"printStepMinutes", "Print step (minutes); in event mode its whole part is the report interval", "10.0",
     U::both, "the minutes between two rows; the last row falls at the end of the run",
     "its whole part n is the report interval: every n-th accepted event is reported (below 1: none)"},
    {"eventCode", "Event code (1..15)", "11", U::both,
     "which shadow table 4 and plot quantities 25..28 follow (11 the Earth's, any other code the Moon's) "
     "and which body table 6 follows (14 the Moon, any other code the Sun)",
     "the event searched for (see Event codes); tables 4 and 6 follow the shadow and the body as with fixed steps"},
    {"eventThreshold", "Event threshold (degrees, km or km/s, by event code)", "0.0", U::eventModeOnly, "",
     "compared with the quantity of the event code (see Event codes)"},
    {"searchStep", "Event search step (seconds)", "60.0", U::eventModeOnly, "",
     "the length of one search interval: an event is seen where the event function changes sign between two "
     "interval ends, so two crossings within one interval cancel and neither is reported"},
    {"integrationTolerance", "Integration tolerance", "1e-10"},
    {"rootTolerance", "Root-finder tolerance (seconds)", "0.01", U::eventModeOnly, "",
     "each event time is refined by Brent's method to within about this"},
    {"siteLatitude", "Ground site geodetic latitude (degrees)", "40.0", U::both, siteUse},
    {"siteLongitude", "Ground site east longitude (degrees)", "255.0", U::both, siteUse},
    {"siteAltitude", "Ground site altitude (metres)", "1600.0", U::both, siteUse},
    {"initialElementsKind", "Initial elements: OSCULATING or MEAN", "MEAN", U::both,
     "OSCULATING takes the elements as they are; any other text reads them as mean elements, turned into "
     "osculating ones with the J2 of the gravity file"},
    {"outputElementsKind", "Output elements: OSCULATING or MEAN", "OSCULATING", U::both,
     "which elements tables 1 and 2, the summary and plot quantities 1..10 and 20 show"},
    {"semimajorAxis", "Semimajor axis (km)", "6778.1363"},
    {"eccentricity", "Eccentricity", "0.0"},
    {"inclination", "Inclination (degrees)", "51.6"},
    {"argumentOfPerigee", "Argument of perigee (degrees)", "0.0"},
    {"raan", "Right ascension of the ascending node (degrees)", "0.0"},
    {"trueAnomaly", "True anomaly (degrees)", "0.0"},
    {"gravityFileName", "Gravity coefficient file", "EGM96.GRV", U::both,
     "looked for in the current folder, then in the data folders; when none is found the run has no field "
     "beyond the central attraction (a warning says so)"},
    {"gravityMaxDegree", "Degree of the geopotential (0..40)", "8"},
    {"gravityMaxOrder", "Order of the geopotential (0..40)", "8"},
    {"mu", "Earth gravitational parameter (km^3/s^2)", "398600.4415"},
    {"earthRadius", "Earth equatorial radius (km)", "6378.1363"},
    {"inverseFlattening", "Earth inverse flattening", "298.257"},
    {"dragEnabled", "Atmospheric drag: YES or NO", "YES"},
    {"dragCoefficient", "Drag coefficient", "2.2"},
    {"dragArea", "Drag area (m^2)", "10.0"},
    {"spacecraftMass", "Spacecraft mass (kg)", "1000.0"},
    {"atmosphereModel", "Atmosphere model: 1 U.S. 1976 table (ATMOS76.DAT), 2 Jacchia 1970", "1", U::both,
     "1 the U.S. 1976 table of ATMOS76.DAT, 2 Jacchia 1970 (with the solar flux and geomagnetic index "
     "below); any other number: no drag"},
    {"solarFlux", "Solar flux F10.7", "150.0", U::both, "used by Jacchia 1970 only"},
    {"solarFluxAverage", "81-day average of F10.7", "150.0", U::both, "used by Jacchia 1970 only"},
    {"geomagneticIndex", "Geomagnetic index Ap", "15.0", U::both, "used by Jacchia 1970 only"},
    {"srpEnabled", "Solar radiation pressure: YES or NO", "NO"},
    {"srpCoefficient", "Reflectivity coefficient", "1.3"},
    {"srpArea", "Area exposed to the Sun (m^2)", "10.0"},
    {"sunGravityEnabled", "Sun point-mass gravity: YES or NO", "YES"},
    {"moonGravityEnabled", "Moon point-mass gravity: YES or NO", "YES"},
    {"summaryEnabled", "Summary screens at every output point: YES or NO", "NO", U::both,
     "the interactive program shows a summary page at every output point; tavo run shows none"},
    {"summaryPauseSeconds", "Summary pause (seconds)", "0.0", U::both,
     "how long a summary page waits before it goes on by itself (the last one waits for a key)"},
    {"plotsEnabled", "End-of-run plot: YES or NO", "NO", U::both, "one plot point at the epoch and at every row",
     "one plot point at the epoch and at every reported event"},
    {"plotQuantity", "Plot quantity (1..28)", "8"},
});

// Every row names a whole-line field, in the catalogue's order, and every
// whole-line field up to the plot quantity has one.
constexpr bool guideRowsMatchTheCatalogue() {
  // Counts the rows matched so far and is also the index of the row the next whole-line field must
  // have.
  std::size_t row = 0;
  for (const MissionField& f : missionFields) {
    // Further values on a shared line have a part other than 0 and no row of their own; lines past
    // the plot quantity are left to outputTableGuide.
    if (f.part != 0 || f.line > missionLine::plotQuantity) continue;
    // The size is compared first, so a field without a row gives false instead of an index past
    // the table.
    if (row >= guideRows.size() || guideRows[row].name != f.name) return false;
    ++row;
  }
  // A surplus row at the end of the table passes the loop unnoticed and is caught here.
  return row == guideRows.size();
}
// A whole-line field that is added, renamed or moved up to the plot quantity stops the build until
// guideRows follows it.
static_assert(guideRowsMatchTheCatalogue());

// Which output table, 1..6, a field's line switches or names; 0 for none.
int outputTableOfLine(int line, bool& isName) {
  // isName is written only when a line matches, so the caller sets it beforehand; the 0 returned
  // otherwise lets fieldGuide use the result directly as a condition.
  for (int k = 1; k <= outputTableCount; ++k) {
    if (line == missionLine::outputFileSwitch(k) || line == missionLine::outputFileName(k)) {
      isName = line == missionLine::outputFileName(k);
      return k;
    }
  }
  return 0;
}

// Builds the guide of a switch line or a name line of table k (1..6) from the table's catalogue
// entry, so these lines need no rows in guideRows.
FieldGuide outputTableGuide(int k, bool isName) {
  const OutputTableKind& table = outputTableKind(static_cast<OutputTable>(k));
  const std::string number = std::to_string(k);
  FieldGuide guide;
  if (isName) {
    guide.comment = "Output file " + number + " name";
    // NAME is a placeholder at the very start of the value, where newMissionText looks for it.
    guide.value = "NAME" + number + ".OUT";
    return guide;
  }
  guide.comment = "Output file " + number + ", " + std::string(table.name) + ": YES or NO";
  // A new mission has tables 1 and 2 switched on and the other four off.
  guide.value = k <= 2 ? "YES" : "NO";
  guide.fixedStep = "a row at the epoch and at every print step";
  guide.eventMode = "a row at each reported event";
  // A table that never has an event column is done here; the text below concerns that column
  // alone.
  if (table.eventColumn == EventColumn::never) return guide;
  std::string codes;
  for (int c = 1; c <= 15; ++c) {
    // The codes are found by comparing geometries, not listed by hand, so the sentence follows the
    // two catalogues when either changes.
    if (eventKind(eventCodeOf(static_cast<std::int16_t>(c))).geometry == table.geometry)
      codes += (codes.empty() ? "" : " and ") + std::to_string(c);
  }
  guide.eventMode += ", with the event's text (entrance, exit, rise, set) under event code " + codes;
  if (table.eventColumn == EventColumn::always)
    guide.eventMode += " (the column is there, empty, under the other codes and with fixed steps)";
  return guide;
}

// Text already as wide as the column is returned whole, never cut, and what follows it then starts
// further right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Right-aligns one-digit numbers under two-digit ones: 7 gives " 7" and 12 gives "12".
std::string twoDigits(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

}  // namespace

// Looks a guide up by line, not by field name, so the second or third value of a shared line gets
// the guide of the whole line. Output table lines are tried first because guideRows has none of
// them; a line known to neither gives an empty guide.
FieldGuide fieldGuide(const MissionField& field) {
  bool isName = false;
  if (const int k = outputTableOfLine(field.line, isName)) return outputTableGuide(k, isName);
  for (const GuideRow& row : guideRows) {
    const MissionField* named = findMissionField(row.name);
    if (!named || named->line != field.line) continue;
    return {std::string(row.comment), std::string(row.value), row.use, std::string(row.fixedStep),
            std::string(row.eventMode)};
  }
  return {};
}

// The switch has no default, so a compiler can warn when a new enumerator lacks its words. The
// views point to literals and stay valid after the call.
std::string_view printModeUseWords(PrintModeUse use) {
  switch (use) {
    case PrintModeUse::both: return "both modes";
    case PrintModeUse::fixedStepOnly: return "fixed steps only";
    case PrintModeUse::eventModeOnly: return "event mode only";
  }
  return "";
}

// The line numbers in the heading come from missionLine, so they follow the catalogue if a value
// moves. The result must stay at 16 lines, the room that the assertion on eventLegendLine
// reserves.
std::vector<std::string> eventLegend() {
  std::vector<std::string> lines{"Event codes (line " + std::to_string(missionLine::eventCode) +
                                 ") and what the event threshold (line " +
                                 std::to_string(missionLine::eventThreshold) + ") is for each:"};
  for (int c = 1; c <= 15; ++c) {
    const EventKind& kind = eventKind(eventCodeOf(static_cast<std::int16_t>(c)));
    // Tests the first character: an empty text, not a null pointer, marks a code without a
    // threshold.
    const std::string threshold = *kind.threshold ? kind.threshold : "(no threshold)";
    lines.push_back(twoDigits(c) + " " + padded(kind.name, 22) + threshold);
  }
  return lines;
}

// A quantity without a unit is given by its name alone, with no trailing comma.
std::string plotQuantityLegendEntry(int quantity) {
  const PlotQuantityKind& kind = plotQuantityKind(plotQuantityOf(static_cast<std::int16_t>(quantity)));
  std::string entry(kind.name);
  if (!kind.unit.empty()) entry += ", " + std::string(kind.unit);
  return entry;
}

std::vector<std::string> plotLegend() {
  std::vector<std::string> lines{"Plot quantities (line " + std::to_string(missionLine::plotQuantity) + "):"};
  // Rounded up so that an odd count would still fit: 28 quantities give 14 rows, with 1 beside 15
  // and 14 beside 28.
  constexpr int rows = (plotQuantityCount + 1) / 2;
  for (int q = 1; q <= rows; ++q) {
    std::string line = twoDigits(q) + " " + padded(plotQuantityLegendEntry(q), 44);
    // With an odd count the last row would have no right-hand partner; 27 would also give 14 rows,
    // and 14 + 14 = 28 lies beyond it.
    if (q + rows <= plotQuantityCount) line += twoDigits(q + rows) + " " + plotQuantityLegendEntry(q + rows);
    lines.push_back(line);
  }
  return lines;
}

// Places everything by line number in a full-length template, since position alone tells a reader
// what a value is, then has MissionText read the resulting bytes.
MissionText newMissionText(const std::vector<std::string>& header, std::string_view stem) {
  std::vector<std::string> lines(static_cast<std::size_t>(missionLine::lastLine));
  // Template lines count from 1 and the vector from 0; the casts keep that shift in one place.
  auto at = [&lines](int line) -> std::string& { return lines[static_cast<std::size_t>(line - 1)]; };
  // Header entry k lands on line k + 1, which must stay above the first value's comment, itself
  // one line above the value. Entries beyond that room are dropped without a message.
  for (std::size_t k = 0; k < header.size() && k + 1 < static_cast<std::size_t>(missionFields.front().line) - 1; ++k)
    lines[k] = header[k];
  const std::vector<std::string> events = eventLegend(), plots = plotLegend();
  for (std::size_t k = 0; k < events.size(); ++k) at(eventLegendLine + static_cast<int>(k)) = events[k];
  for (std::size_t k = 0; k < plots.size(); ++k) at(plotLegendLine + static_cast<int>(k)) = plots[k];
  for (const MissionField& field : missionFields) {
    // The guide's value already holds the whole line, such as "1, 1, 2024", so the later parts of
    // that line must not write it again.
    if (field.part != 0) continue;
    FieldGuide guide = fieldGuide(field);
    // Only a value that begins with NAME is changed: with the stem FIRST, "NAME1.OUT" becomes
    // "FIRST1.OUT". A new default in guideRows must therefore not begin with these four letters.
    if (guide.value.rfind("NAME", 0) == 0) guide.value.replace(0, 4, stem);
    at(field.line - 1) = "* " + guide.comment;
    at(field.line) = guide.value;
  }
  std::string bytes;
  // Unused lines are written too, as bare line ends; leaving them out would shift each value below
  // them.
  for (const std::string& line : lines) bytes += line + "\r\n";
  std::istringstream in(bytes);
  MissionText text;
  text.read("", in);
  return text;
}

}  // namespace tavo
