// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "quantities/OutputTableKinds.hpp"

#include <cmath>

#include "astro/AngleHelpers.hpp"

namespace tavo {

namespace {

using S = QuantitySources;

// Every column with this picture multiplies a radian value by radiansToDegrees in its lambda; a
// new angle column has to do the same, since the picture only shapes the digits.
constexpr std::string_view anglePicture = "###.########";  // degrees
// Six places before the point reach 999999 km, enough for an orbit's size and altitudes. A
// distance to the Sun, about 150 million km, needs nine, which is why the sensor distance uses
// exponentPicture instead.
constexpr std::string_view kilometresPicture = "######.######";
constexpr std::string_view eccentricityPicture = "##.##########";
// The four carets hold the exponent, so one width serves both a range rate near zero and a
// distance of many millions of kilometres.
constexpr std::string_view exponentPicture = "##.######^^^^";

// Gives the length of a position or velocity from its three components, in their own unit; (3, 4,
// 0) gives 5 and a zero vector gives 0.
double magnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// The order of the rows is a contract: it has to follow the heading texts in the catalogue, and
// plotterColumn finds a column by its position. Each row holds name, unit, picture, reader, then
// the long and the short plotter text. In the short texts \xF8 is a single byte and has to end its
// literal, because a hex escape swallows any hex digits that follow it.
const TableColumn elementColumns[] = {
    {"semimajor axis", "km", kilometresPicture, [](const S& s) { return s.elements.semimajorAxis(); },
     "Semimajor axis (km)", "Sma (km)"},
    {"eccentricity", "", eccentricityPicture, [](const S& s) { return s.elements.eccentricity(); },
     "Eccentricity", "Eccentricity"},
    {"inclination", "deg", anglePicture, [](const S& s) { return s.elements.inclination() * radiansToDegrees; },
     "Inclination (degrees)", "Inclination\xF8"},
    {"argument of perigee", "deg", anglePicture,
     [](const S& s) { return s.elements.argumentOfPerigee() * radiansToDegrees; },
     "Argument of perigee (degrees)", "Arg of perigee\xF8"},
    {"right ascension of the ascending node", "deg", anglePicture,
     [](const S& s) { return s.elements.raan() * radiansToDegrees; },
     "Right ascension of the ascending node (degrees)", "RAAN\xF8"},
    {"true anomaly", "deg", anglePicture, [](const S& s) { return s.elements.trueAnomaly() * radiansToDegrees; },
     "True anomaly (degrees)", "True anomaly\xF8"},
    {"argument of latitude", "deg", anglePicture,
     [](const S& s) { return s.elements.argumentOfLatitude() * radiansToDegrees; },
     "Argument of latitude (degrees)", "Arg latitude\xF8"},
    {"mean anomaly", "deg", anglePicture, [](const S& s) { return s.elements.meanAnomaly() * radiansToDegrees; },
     "Mean anomaly (degrees)", "Mean anomaly\xF8"},
};

// Latitude and longitude are converted from radians, while the three altitudes are already in km
// and pass through unchanged.
const TableColumn groundTrackColumns[] = {
    {"geodetic latitude", "deg", anglePicture,
     [](const S& s) { return s.elements.geodeticLatitude() * radiansToDegrees; },
     "Geodetic latitude (degrees)", "Latitude\xF8"},
    {"east longitude", "deg", anglePicture, [](const S& s) { return s.elements.eastLongitude() * radiansToDegrees; },
     "East longitude (degrees)", "Longitude\xF8"},
    {"geodetic altitude", "km", kilometresPicture, [](const S& s) { return s.elements.geodeticAltitude(); },
     "Geodetic altitude (km)", "Altitude (km)"},
    {"perigee altitude", "km", kilometresPicture, [](const S& s) { return s.elements.perigeeAltitude(); },
     "Geodetic perigee altitude (km)", "H-perigee (km)"},
    {"apogee altitude", "km", kilometresPicture, [](const S& s) { return s.elements.apogeeAltitude(); },
     "Geodetic apogee altitude (km)", "H-apogee (km)"},
};

// Indices 0 to 2 of the state are the position in km and 3 to 5 the velocity in km/s. The two
// magnitudes are not part of the state: they are computed from it each time a row is read, so they
// always agree with the components beside them.
const TableColumn stateVectorColumns[] = {
    {"position x", "km", exponentPicture, [](const S& s) { return s.state[0]; }, "Rx (km)", "Rx (km)"},
    {"position y", "km", exponentPicture, [](const S& s) { return s.state[1]; }, "Ry (km)", "Ry (km)"},
    {"position z", "km", exponentPicture, [](const S& s) { return s.state[2]; }, "Rz (km)", "Rz (km)"},
    {"position magnitude", "km", exponentPicture,
     [](const S& s) { return magnitude(s.state[0], s.state[1], s.state[2]); }, "Rmag (km)", "Rmag (km)"},
    {"velocity x", "km/s", exponentPicture, [](const S& s) { return s.state[3]; }, "Vx (kps)", "Vx (kps)"},
    {"velocity y", "km/s", exponentPicture, [](const S& s) { return s.state[4]; }, "Vy (kps)", "Vy (kps)"},
    {"velocity z", "km/s", exponentPicture, [](const S& s) { return s.state[5]; }, "Vz (kps)", "Vz (kps)"},
    {"speed", "km/s", exponentPicture, [](const S& s) { return magnitude(s.state[3], s.state[4], s.state[5]); },
     "Vmag (kps)", "Vmag (kps)"},
};

// These readers take s.geometry.shadow as it stands and only convert units, so the shadow geometry
// has to be evaluated for the instant before a row is read; otherwise the row shows whatever was
// stored there earlier.
const TableColumn shadowColumns[] = {
    {"penumbra angle", "deg", anglePicture,
     [](const S& s) { return s.geometry.shadow.penumbraAngle * radiansToDegrees; },
     "Penumbra angle (degrees)", "Penumbra\xF8"},
    {"umbra angle", "deg", anglePicture, [](const S& s) { return s.geometry.shadow.umbraAngle * radiansToDegrees; },
     "Umbra angle (degrees)", "Umbra\xF8"},
    {"Sun-orbit-plane angle", "deg", anglePicture,
     [](const S& s) { return s.geometry.shadow.sunOrbitPlaneAngle * radiansToDegrees; },
     "Sun-Orbit plane angle (degrees)", "Sun-OP angle\xF8"},
    {"phase angle", "deg", anglePicture, [](const S& s) { return s.geometry.shadow.phaseAngle * radiansToDegrees; },
     "Phase angle (degrees)", "Phase angle\xF8"},
};

// As with the shadow columns, the values are those of the last site evaluation. Only azimuth and
// elevation are angles; range and range rate are written in km and km/s without conversion.
const TableColumn siteColumns[] = {
    {"azimuth", "deg", anglePicture, [](const S& s) { return s.geometry.site.azimuth * radiansToDegrees; },
     "Azimuth angle (degrees)", "Azimuth\xF8"},
    {"elevation", "deg", anglePicture, [](const S& s) { return s.geometry.site.elevation * radiansToDegrees; },
     "Elevation angle (degrees)", "Elevation\xF8"},
    {"slant range", "km", exponentPicture, [](const S& s) { return s.geometry.site.range; }, "Slant Range (km)",
     "Range (km)"},
    {"range rate", "km/s", exponentPicture, [](const S& s) { return s.geometry.site.rangeRate; },
     "Range-rate (km/sec)", "Range-rate"},
};

// The plotter does not read the sensor table: its columns have no plotter texts.
const TableColumn sensorColumns[] = {
    {"yaw", "deg", anglePicture, [](const S& s) { return s.geometry.sunMoon.yaw * radiansToDegrees; }},
    {"pitch", "deg", anglePicture, [](const S& s) { return s.geometry.sunMoon.pitch * radiansToDegrees; }},
    {"semidiameter", "deg", anglePicture,
     [](const S& s) { return s.geometry.sunMoon.semidiameter * radiansToDegrees; }},
    {"distance", "km", exponentPicture, [](const S& s) { return s.geometry.sunMoon.distance; }},
};

// The spelling of the headings is the program's own.
const std::array<OutputTableKind, outputTableCount> catalogue = {{
    {OutputTable::elements, "orbital elements", true, EventGeometry::none, elementColumns, false,
     {" Calendar   Universal       Time    Semimajor Axis   Eccentricity   Inclination   Arg perigee      RAAN      True anomaly  Arg latitude  Mean anomaly",
      "   Date       Time         (days)       (km)                         (degees)      (degrees)     (degrees)     (degrees)     (degrees)     (degrees)"},
     {}, EventColumn::never, "", nullptr, "Semimajor"},
    {OutputTable::groundTrack, "ground track", true, EventGeometry::none, groundTrackColumns, false,
     {" Calendar   Universal       Time       Latitude      Longitude       Altitude      H-perigee      H-apogee",
      "   Date       Time         (days)      (degrees)    (degrees E)        (km)          (km)           (km)"},
     {}, EventColumn::never, "", nullptr, "Latitude"},
    {OutputTable::stateVector, "state vector", true, EventGeometry::none, stateVectorColumns, true,
     {" Calendar   Universal       Time           Rx             Ry             Rz            Rmag           Vx             Vy             Vz            Vmag",
      "   Date       Time         (days)         (km)           (km)           (km)           (km)          (kps)          (kps)          (kps)          (kps)"},
     {}, EventColumn::never, "", nullptr, "Rx"},
    {OutputTable::shadow, "shadow geometry", false, EventGeometry::shadow, shadowColumns, false,
     {" Calendar   Universal       Time       Penumbra        Umbra      Orbit Plane      Phase",
      "   Date       Time         (days)      (degrees)     (degrees)     (degrees)     (degrees)"},
     {" Calendar   Universal       Time       Penumbra        Umbra      Orbit Plane      Phase       Event",
      "   Date       Time         (days)      (degrees)     (degrees)     (degrees)     (degrees)     Type"},
     EventColumn::eventsOfItsGeometry, ",", [](const AuxiliaryGeometry& g) -> const std::string& { return g.shadowEventText; },
     "Penumbra"},
    {OutputTable::site, "ground-site geometry", false, EventGeometry::site, siteColumns, false,
     {" Calendar   Universal       Time        Azimuth       Elevation      Range        Range-rate",
      "   Date       Time         (days)      (degrees)      (degrees)       (km)         (km/sec)"},
     {" Calendar   Universal       Time        Azimuth       Elevation      Range        Range-rate     Event",
      "   Date       Time         (days)      (degrees)      (degrees)       (km)         (km/sec)      Type"},
     EventColumn::eventsOfItsGeometry, ",", [](const AuxiliaryGeometry& g) -> const std::string& { return g.siteEventText; },
     "Azimuth"},
    {OutputTable::sensor, "Sun/Moon sensor geometry", false, EventGeometry::sensor, sensorColumns, false,
     {" Calendar   Universal       Time          Yaw          Pitch      Semidiameter    Distance      Event",
      "   Date       Time         (days)      (degrees)     (degrees)     (degrees)        (km)        Type"},
     {}, EventColumn::always, ", ", [](const AuxiliaryGeometry& g) -> const std::string& { return g.sensorEventText; },
     ""},
}};

// The order in which the plotter tries the keywords.
constexpr std::array<OutputTable, 5> plotterOrder = {OutputTable::elements, OutputTable::groundTrack,
                                                     OutputTable::stateVector, OutputTable::site,
                                                     OutputTable::shadow};

// The search is case-sensitive, so "Latitude" does not match the "Arg latitude" of the elements
// heading. An empty word is found in every text, so a table listed in plotterOrder needs a real
// keyword.
bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

}  // namespace

// The reader is null because the time does not come from the quantity sources: code that walks the
// columns has to supply the time itself and must not call this one. Seven decimals of a day
// resolve 0.00864 s.
const TableColumn timeColumn = {"time since the epoch", "days", "#####.#######", nullptr,
                                "Simulation Time (days)", "Time (days)"};

// The catalogue is indexed directly, so its entries have to stand in the order in which tableIndex
// numbers the tables. The reference points into static storage and stays valid for the whole run
// of the program.
const OutputTableKind& outputTableKind(OutputTable table) { return catalogue[tableIndex(table)]; }

// Decides from the table's own rule first; the run's mode and event code matter only for tables
// whose column depends on the events searched for.
bool hasEventColumn(const OutputTableKind& table, bool eventMode, EventCode code) {
  switch (table.eventColumn) {
    case EventColumn::never: return false;
    case EventColumn::always: return true;
    // In fixed-step mode the test stops at eventMode and the code is not looked up. In event mode
    // the geometries have to agree: a search for site events gives the site table its column but
    // not the shadow table.
    case EventColumn::eventsOfItsGeometry: return eventMode && eventKind(code).geometry == table.geometry;
  }
  // Each case above returns, so only a value outside them gets here; it is treated as having no
  // event column.
  return false;
}

// The flag alone does not select the second set of headings. Only tables of the
// eventsOfItsGeometry kind have one; a table that always has the column already names it in its
// plain headings, and one that never has it ignores the flag.
const TableHeadings& headingsOf(const OutputTableKind& table, bool eventColumn) {
  return eventColumn && table.eventColumn == EventColumn::eventsOfItsGeometry ? table.eventHeadings
                                                                              : table.headings;
}

// Recognises a table by a keyword in its heading. The keywords, and the word "Event", stand in the
// first of the two heading texts, the one naming the quantities, so that is the line to pass; the
// second carries units. Changing a heading text can therefore make its files unrecognisable here.
PlotterFile plotterFileOf(std::string_view headerLine2) {
  for (OutputTable t : plotterOrder) {
    const OutputTableKind& table = outputTableKind(t);
    if (!contains(headerLine2, table.plotterKeyword)) continue;
    // The word "Event" counts only for tables that can have the column. A shadow heading ending in
    // "Event" gives true, the shorter one false. The pointer refers to the static catalogue, so
    // the result may outlive this call.
    return {&table, table.eventColumn != EventColumn::never && contains(headerLine2, "Event")};
  }
  // No keyword matched, as for a sensor table, which plotterOrder leaves out: the result has no
  // table, and plotterColumnCount turns that into 0.
  return {};
}

// The leading 1 is the time column, so the eight element columns give 9 and the four shadow
// columns give 5. An event column is text and is not counted.
int plotterColumnCount(const PlotterFile& file) {
  return file.table ? 1 + static_cast<int>(file.table->columns.size()) : 0;
}

// Columns count from 1, the time; 2 is the table's first quantity, hence the offset of 2. For the
// elements, column 9 reads index 7, the mean anomaly. Above 1 the file must have a table and the
// column must not exceed plotterColumnCount; at 1 or below the table is not touched.
const TableColumn& plotterColumn(const PlotterFile& file, int column) {
  return column <= 1 ? timeColumn : file.table->columns[static_cast<std::size_t>(column - 2)];
}

}  // namespace tavo
