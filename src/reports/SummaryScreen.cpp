// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/SummaryScreen.hpp"

#include <cmath>
#include <string_view>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "astro/SiderealTime.hpp"
#include "console/ScreenPrint.hpp"
#include "console/TextTables.hpp"
#include "orbit/ElementConversions.hpp"
#include "orbit/OrbitTimes.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {

// Turns one instant of a run into two text pages of labelled numbers. summaryValues first derives
// the state, date and clock texts, sidereal angle, periods and title; the drawing functions then
// convert units, form the lengths of the position and velocity vectors and place the text. Each
// page is a list of SummaryRow entries printed by writeRow. The caller's SummaryMemory carries
// over between summaries: a closed orbit refreshes it, and another orbit shows what it last held.
constexpr const char* summaryPicture = "##.##########^^^^";
constexpr std::string_view titleText = "State Vector and Orbital Elements";
constexpr int titleRow = 3;
// The picture is 17 characters wide, so starts 20 apart leave three blanks between values: 1 to
// 17, then 21 to 37, with the last ending at column 77.
constexpr int valueColumns[4] = {1, 21, 41, 61};
constexpr double secondsPerMinute = 60.0;
// The note of a summary under the modern models (row 6, centred).
constexpr const char* modernModelsText = "Modern models: GCRF, UTC";

struct Label {
  int column;
  const char* text;
};

// A label row and the four (or fewer) values on the row below it.
struct SummaryRow {
  // The values go on labelRow + 1, so a row labelled at 21 reaches down to screen row 22.
  int labelRow;
  Label labels[4];
  // How many leading entries of values are printed; a row with fewer than four leaves the rest
  // zero and undrawn.
  int valueCount;
  double values[4];
};

void writeAt(TextScreen& s, int row, int column, std::string_view text) {
  locate(s, row, column);
  printText(s, text);
}

void writeRow(TextScreen& s, const SummaryRow& row) {
  for (const Label& label : row.labels) {
    // Label entries left as {} have a null text and draw nothing.
    if (label.text != nullptr) writeAt(s, row.labelRow, label.column, label.text);
  }
  for (int k = 0; k < row.valueCount; ++k) {
    writeAt(s, row.labelRow + 1, valueColumns[k], formatWithPicture(summaryPicture, {row.values[k]}));
  }
}

// Serves rates as well as angles: a mean motion in radians per second comes out in degrees per
// second, the unit its label gives.
double degrees(double radians) { return radians * radiansToDegrees; }
double minutes(double seconds) { return seconds / secondsPerMinute; }

void drawPageOne(TextScreen& s, const SummaryValues& v) {
  const OrbitalElements& q = v.q;
  const StateVector& x = v.state;
  writeAt(s, 6, 5, v.dateText);
  writeAt(s, 6, 64, v.timeText);
  // Between the date and the time: which models the run has (modern only;
  // the classic page is the program's own).
  if (!v.modelsText.empty()) {
    // Centred on column 40 by half the text's length: the 24 characters of modernModelsText start
    // at 40 - 12 = 28 and end at 51, clear of the time at column 64.
    writeAt(s, 6, 40 - static_cast<int>(v.modelsText.size()) / 2, v.modelsText);
  }
  const SummaryRow rows[] = {
      {9, {{1, "   Julian Date"}, {25, "GST (deg)"}, {}, {}}, 2, {v.julianDate, degrees(v.siderealTime)}},
      {12,
       {{1, "     Rx (km)"}, {26, "Ry (km)"}, {46, "Rz (km)"}, {65, "Rmag (km)"}},
       4,
       {x[0], x[1], x[2], std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2])}},
      {15,
       {{1, "     Vx (kps)"}, {26, "Vy (kps)"}, {46, "Vz (kps)"}, {65, "Vmag (kps)"}},
       4,
       {x[3], x[4], x[5], std::sqrt(x[3] * x[3] + x[4] * x[4] + x[5] * x[5])}},
      {18,
       {{1, "     Sma (km)"}, {23, "Eccentricity"}, {42, "Inclination (deg)"}, {64, "Argper (deg)"}},
       4,
       {q.semimajorAxis(), q.eccentricity(), degrees(q.inclination()), degrees(q.argumentOfPerigee())}},
      {21,
       {{1, "    Raan (deg)"}, {21, "True anomaly (deg)"}, {44, "Arglat (deg)"}, {64, "Period (min)"}},
       4,
       {degrees(q.raan()), degrees(q.trueAnomaly()), degrees(q.argumentOfLatitude()), minutes(q.period())}},
  };
  for (const SummaryRow& row : rows) writeRow(s, row);
}

void drawPageTwo(TextScreen& s, const SummaryValues& v) {
  const OrbitalElements& q = v.q;
  // These may belong to an earlier orbit, since summaryValues fills them from memory when q is not
  // closed.
  const SummaryMemory& p = v.periods;
  const SummaryRow rows[] = {
      {6,
       {{1, "    LAN (deg)"}, {25, "Energy"}, {45, "FPA (deg)"}, {65, "R.A. (deg)"}},
       4,
       {degrees(q.nodeLongitude()), q.energy(), degrees(q.flightPathAngle()), degrees(q.rightAscension())}},
      {9,
       {{1, "Declination (deg)"}, {23, "Latitude (deg)"}, {43, "Longitude (deg)"}, {63, "Altitude (km)"}},
       4,
       {degrees(q.declination()), degrees(q.geodeticLatitude()), degrees(q.eastLongitude()), q.geodeticAltitude()}},
      {12,
       {{1, "  R-perigee (km)"}, {23, "R-apogee (km)"}, {43, "V-perigee (kps)"}, {63, "V-apogee (kps)"}},
       4,
       {q.perigeeRadius(), q.apogeeRadius(), q.perigeeSpeed(), q.apogeeSpeed()}},
      {15,
       {{1, "  H-perigee (km)"}, {23, "H-apogee (km)"}, {42, "Lat-perigee (deg)"}, {62, "Lat-apogee (deg)"}},
       4,
       {q.perigeeAltitude(), q.apogeeAltitude(), degrees(q.perigeeLatitude()), degrees(q.apogeeLatitude())}},
      {18,
       {{1, "   Tnode (min)"}, {23, "Tperigee (min)"}, {45, "Ttanc (min)"}, {65, "Ttpp (min)"}},
       4,
       {minutes(p.nodalPeriod), minutes(p.anomalisticPeriod), minutes(p.timeToAscendingNode),
        minutes(p.timeToPerigee)}},
      {21,
       {{1, "Mean motion (dps)"}, {25, "Manom (deg)"}, {45, "Eanom (deg)"}, {}},
       3,
       {degrees(q.meanMotion()), degrees(q.meanAnomaly()), degrees(q.eccentricAnomaly())}},
  };
  for (const SummaryRow& row : rows) writeRow(s, row);
}

}  // namespace

// Takes the clock from the modern models or from the classic formulas, then refreshes memory only
// for a closed orbit. The drawing needs nothing beyond the returned values, neither the plan nor
// the earth model.
SummaryValues summaryValues(const OutputPlan& plan, const EarthModel& earth, double t, const OrbitalElements& q,
                            SummaryMemory& memory) {
  SummaryValues v;
  v.q = q;
  if (elementsToState(q, earth.orbitConstants(), v.state) != ElementsResult::closedOrbit) {
    // Replaces whatever the conversion left in the state, so page 1 shows zeros for an orbit that
    // is not closed.
    v.state = StateVector{};
  }
  ClockLabel label;
  if (earth.celestial) {
    // The modern set: the UTC label and Julian date, and its own sidereal angle.
    label = earth.celestial->labelAt(t);
    v.julianDate = label.julianDate;
    v.siderealTime = earth.celestial->siderealAngle(t);
    v.modelsText = modernModelsText;
  } else {
    // The classic path starts from the Julian date and derives the calendar date and sidereal time
    // from it: t = 43200 s lies half a day after julianDate0.
    v.julianDate = julianDateAt(earth.julianDate0, t);
    label.date = calendarDate(v.julianDate);
    v.siderealTime = apparentSiderealTime(v.julianDate);
  }
  const CalendarDate& date = label.date;
  // A month outside 1 to 12 selects entry 0, so the raw number is never used as an index.
  const auto month = static_cast<std::size_t>(date.month >= 1 && date.month <= 12 ? date.month : 0);
  // No blanks are added here because the number texts bring their own leading one: "January", "
  // 5", "," and " 1994" join to "January 5, 1994".
  v.dateText = std::string(monthNames[month]) + signedNumberText(date.day) + "," + signedNumberText(date.year);
  v.timeText = timeOfDayText(date.secondsOfDay, label.leapSecond);
  // The periods need a closed orbit; e >= 1 with a > 0 never comes from a
  // state, but must not reach the square roots of the period formulas.
  if (q.semimajorAxis() > 0.0 && q.eccentricity() < 1.0) {
    const PerturbedPeriods periods = perturbedPeriods(q, earth.orbitConstants());
    const TimesToPerigeeAndNode times = timesToPerigeeAndNode(q);
    // All four times are replaced together, so those on page 2 come from the same orbit.
    memory = {periods.nodalPeriod, periods.anomalisticPeriod, times.timeToAscendingNode, times.timeToPerigee};
  }
  v.periods = memory;
  // Index into elementKindNames: 2 names mean elements, 1 osculating ones.
  const auto kind = plan.meanElements ? 2 : 1;
  v.title = std::string(elementKindNames[static_cast<std::size_t>(kind)]) + std::string(titleText);
  return v;
}

void drawSummaryPage(Console& console, const SummaryValues& values, int page) {
  TextScreen& s = console.screen;
  // Both pages use some of the same rows, such as row 6, so text of the previous page would
  // otherwise show through.
  clearWholeScreen(s);
  const double centre = 40.0 - 0.5 * static_cast<double>(values.title.size());
  // With the default rounding, halves go to the even column: 43 characters give 18.5 and 45 give
  // 17.5, and both start at 18.
  writeAt(s, titleRow, static_cast<int>(std::nearbyint(centre)), values.title);
  if (page == 1) {
    drawPageOne(s, values);
  } else {
    drawPageTwo(s, values);
  }
}

void showSummary(Console& console, const OutputPlan& plan, const EarthModel& earth, double t, const OrbitalElements& q,
                 SummaryMemory& memory, double pauseSeconds) {
  // Derived once for both pages, so they describe the same instant and memory is updated a single
  // time.
  const SummaryValues values = summaryValues(plan, earth, t, q, memory);
  drawSummaryPage(console, values, 1);
  continueOrPrint(console, pauseSeconds);
  drawSummaryPage(console, values, 2);
  continueOrPrint(console, pauseSeconds);
}

}  // namespace tavo
