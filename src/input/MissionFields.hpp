// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The catalogue of the mission file: one row for every value the reader takes
// from the fixed 218-line template, in the order of the template. A row holds
// the field's name (as `tavo sweep --fields` lists it and a sweep's CSV header
// names it), the template line it stands on, the kind of its value, its unit,
// its meaning and the check the reader makes beyond the kind. The template's
// line numbers are written here and nowhere else: missionLine
// (MissionTemplate.hpp) takes them from this table.
//
// A mission's text with a field set, and the reader's check of it:
//
//   MissionText text;
//   text.read("LEO40.IN", templateStream);
//   if (auto problem = text.set(*findMissionField("eccentricity"), "0.5")) ...
//   readMissionText("ROW.IN", text.bytes(), settings);   // MissionFile.hpp: the reader's own messages

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputError.hpp"

namespace tavo {

enum class FieldKind {
  number,       // a number of the syntax of InputFields.hpp
  wholeNumber,  // a number rounded to a 16-bit whole number (-32768..32767)
  keyword,      // a text, upper-cased and compared with the row's keyword; any other text is the alternative
  fileName,     // a text without control characters
};

struct MissionField {
  std::string_view name;
  int line;   // of the template, from 1
  int part;   // 0: the whole line; k: the k-th of its comma-separated values
  int parts;  // the values on the line
  FieldKind kind;
  std::string_view keyword;  // of a keyword field, the word that selects it; else ""
  std::string_view unit;     // "" for none
  std::string_view meaning;  // one line, as `tavo sweep --fields` shows it
  std::string_view range;    // what the reader refuses beyond the kind, in words; "" for nothing
};

namespace missionFieldText {
constexpr std::string_view outputSwitch = "YES writes this output table";
constexpr std::string_view outputName = "name of this output table";
constexpr std::string_view outputNameRange = "not empty when the table is on";
}  // namespace missionFieldText

namespace missionFieldCatalogue {
using K = FieldKind;
namespace T = missionFieldText;
constexpr MissionField wholeLine(std::string_view name, int line, K kind, std::string_view unit,
                                 std::string_view meaning, std::string_view range = {},
                                 std::string_view keyword = {}) {
  return {name, line, 0, 1, kind, keyword, unit, meaning, range};
}

// The rows, in the order of the template.
inline constexpr auto catalogue = std::to_array<MissionField>({
    {"epochDate", 10, 0, 3, K::wholeNumber, "", "", "month, day, year (in quotes: \"1, 5, 1994\")",
     "a date in the years -32767 to 32767"},
    {"epochMonth", 10, 1, 3, K::wholeNumber, "", "", "month of the epoch", ""},
    {"epochDay", 10, 2, 3, K::wholeNumber, "", "", "day of the epoch", ""},
    {"epochYear", 10, 3, 3, K::wholeNumber, "", "", "year of the epoch", "a date in the years -32767 to 32767"},
    {"epochTimeOfDay", 14, 0, 3, K::number, "", "h, min, s", "hours, minutes, seconds UT (in quotes)",
     "keeps the epoch in the years -32767 to 32767"},
    {"epochHours", 14, 1, 3, K::number, "", "h", "hours of the epoch, UT",
     "keeps the epoch in the years -32767 to 32767"},
    {"epochMinutes", 14, 2, 3, K::number, "", "min", "minutes of the epoch",
     "keeps the epoch in the years -32767 to 32767"},
    {"epochSeconds", 14, 3, 3, K::number, "", "s", "seconds of the epoch",
     "keeps the epoch in the years -32767 to 32767"},
    wholeLine("durationDays", 17, K::number, "days", "length of the run, days",
              "ends the run in the years -32767 to 32767"),
    wholeLine("printMode", 20, K::keyword, "", "EVENT, or anything else for fixed steps", "", "EVENT"),
    wholeLine("printStepMinutes", 23, K::number, "min", "print step, minutes",
              "above 0 in fixed-step mode, and at most 1e8 rows in the run"),
    wholeLine("eventCode", 41, K::wholeNumber, "", "event code 1..15"),
    wholeLine("eventThreshold", 44, K::number, "degrees, km or km/s", "event threshold (degrees, km or km/s)"),
    wholeLine("searchStep", 47, K::number, "s", "event search step, s",
              "above 0 in event mode, and at most 1e8 search intervals in the run"),
    wholeLine("integrationTolerance", 50, K::number, "", "integration tolerance", "from 2.3e-16 to 1"),
    wholeLine("rootTolerance", 53, K::number, "s", "root-finder tolerance, s"),
    wholeLine("siteLatitude", 57, K::number, "degrees", "ground-site geodetic latitude, degrees"),
    wholeLine("siteLongitude", 60, K::number, "degrees", "ground-site east longitude, degrees"),
    wholeLine("siteAltitude", 63, K::number, "m", "ground-site altitude, m"),
    wholeLine("initialElementsKind", 68, K::keyword, "", "OSCULATING or MEAN", "", "OSCULATING"),
    wholeLine("outputElementsKind", 71, K::keyword, "", "OSCULATING or MEAN", "", "OSCULATING"),
    wholeLine("semimajorAxis", 74, K::number, "km", "semimajor axis, km",
              "above 0; mean elements must give a closed osculating orbit"),
    wholeLine("eccentricity", 77, K::number, "", "eccentricity", "at least 0 and below 1"),
    wholeLine("inclination", 80, K::number, "degrees", "inclination, degrees"),
    wholeLine("argumentOfPerigee", 83, K::number, "degrees", "argument of perigee, degrees"),
    wholeLine("raan", 86, K::number, "degrees", "right ascension of the ascending node, degrees"),
    wholeLine("trueAnomaly", 89, K::number, "degrees", "true anomaly, degrees"),
    wholeLine("gravityFileName", 94, K::fileName, "", "gravity coefficient file",
              "a file of that name, when there is one, must be a gravity file"),
    wholeLine("gravityMaxDegree", 97, K::wholeNumber, "", "largest degree of the field",
              "0 or more (above 40 read as 40)"),
    wholeLine("gravityMaxOrder", 100, K::wholeNumber, "", "largest order of the field",
              "0 or more (above 40 read as 40)"),
    wholeLine("mu", 103, K::number, "km^3/s^2", "gravitational parameter, km^3/s^2", "above 0"),
    wholeLine("earthRadius", 106, K::number, "km", "equatorial radius, km", "above 0"),
    wholeLine("inverseFlattening", 109, K::number, "", "inverse flattening", "not 0, and above 1 when positive"),
    wholeLine("dragEnabled", 112, K::keyword, "", "YES turns drag on", "", "YES"),
    wholeLine("dragCoefficient", 115, K::number, "", "drag coefficient"),
    wholeLine("dragArea", 118, K::number, "m^2", "drag area, m^2"),
    wholeLine("spacecraftMass", 121, K::number, "kg", "mass, kg",
              "above 0 when drag or radiation pressure is on"),
    wholeLine("atmosphereModel", 124, K::wholeNumber, "", "1 U.S. 1976, 2 Jacchia 1970"),
    wholeLine("solarFlux", 127, K::number, "", "solar flux"),
    wholeLine("solarFluxAverage", 130, K::number, "", "averaged solar flux"),
    wholeLine("geomagneticIndex", 133, K::number, "", "geomagnetic index"),
    wholeLine("srpEnabled", 136, K::keyword, "", "YES turns radiation pressure on", "", "YES"),
    wholeLine("srpCoefficient", 139, K::number, "", "reflectivity coefficient"),
    wholeLine("srpArea", 142, K::number, "m^2", "exposed area, m^2"),
    wholeLine("sunGravityEnabled", 145, K::keyword, "", "YES turns Sun gravity on", "", "YES"),
    wholeLine("moonGravityEnabled", 148, K::keyword, "", "YES turns Moon gravity on", "", "YES"),
    wholeLine("summaryEnabled", 151, K::keyword, "", "YES shows summary screens", "", "YES"),
    wholeLine("summaryPauseSeconds", 154, K::number, "s", "summary pause, s"),
    wholeLine("plotsEnabled", 157, K::keyword, "", "YES draws the end-of-run plot", "", "YES"),
    wholeLine("plotQuantity", 182, K::wholeNumber, "", "plot quantity 1..28", "from 1 to 28 when plots are on"),
    wholeLine("outputFile1Enabled", 185, K::keyword, "", T::outputSwitch, "", "YES"),
    wholeLine("outputFile1Name", 188, K::fileName, "", T::outputName, T::outputNameRange),
    wholeLine("outputFile2Enabled", 191, K::keyword, "", T::outputSwitch, "", "YES"),
    wholeLine("outputFile2Name", 194, K::fileName, "", T::outputName, T::outputNameRange),
    wholeLine("outputFile3Enabled", 197, K::keyword, "", T::outputSwitch, "", "YES"),
    wholeLine("outputFile3Name", 200, K::fileName, "", T::outputName, T::outputNameRange),
    wholeLine("outputFile4Enabled", 203, K::keyword, "", T::outputSwitch, "", "YES"),
    wholeLine("outputFile4Name", 206, K::fileName, "", T::outputName, T::outputNameRange),
    wholeLine("outputFile5Enabled", 209, K::keyword, "", T::outputSwitch, "", "YES"),
    wholeLine("outputFile5Name", 212, K::fileName, "", T::outputName, T::outputNameRange),
    wholeLine("outputFile6Enabled", 215, K::keyword, "", T::outputSwitch, "", "YES"),
    wholeLine("outputFile6Name", 218, K::fileName, "", T::outputName, T::outputNameRange),
});

}  // namespace missionFieldCatalogue

inline constexpr const auto& missionFields = missionFieldCatalogue::catalogue;

// The template line of the field of that name (exact case); a name that is
// not in the catalogue does not compile where a constant is asked for.
consteval int missionFieldLine(std::string_view name) {
  for (const MissionField& field : missionFields)
    if (field.name == name) return field.line;
  throw "not a field of the mission catalogue";
}

// The rows are in the order of the template, and the values of a line of
// several are its whole-line row, then one row per value in order.
constexpr bool catalogueIsInTemplateOrder() {
  for (std::size_t k = 0; k < missionFields.size(); ++k) {
    const MissionField& f = missionFields[k];
    if (f.line < 1 || f.parts < 1 || f.part < 0 || f.part > f.parts) return false;
    if (k == 0) {
      if (f.part > 1) return false;
      continue;
    }
    const MissionField& before = missionFields[k - 1];
    if (f.line < before.line) return false;
    if (f.line == before.line ? !(f.part == before.part + 1 && f.parts == before.parts) : f.part > 1) return false;
  }
  return true;
}
static_assert(catalogueIsInTemplateOrder());

// The kind in words: "number", "whole number", "keyword", "file name".
const char* fieldKindName(FieldKind kind);

// The field of that name, without regard to letter case; nullptr when none.
const MissionField* findMissionField(std::string_view name);

// The text of one mission, line by line with each line's end ("\r\n", "\n",
// or none for a last line without one), so that a mission made from a
// template keeps every byte of it except the values set.
class MissionText {
 public:
  // Reads the text of in, as DOS text up to a 0x1A end-of-file mark; a line
  // longer than the reader takes (65536 characters) is refused, naming
  // fileName and the line.
  std::optional<InputError> read(const std::string& fileName, std::istream& in);

  // Sets field to value (blanks around it dropped). For one value of a line
  // of several, the line's other values are kept and the line is written
  // "a, b, c". Nothing when it was set; else what stops value from standing
  // on its line, and the text is unchanged: a line end or a control
  // character (a line end would shift every later line of the mission), a
  // comma in one value of several, a line the text does not reach. Whether
  // the value is one the reader takes, the reader says (readMissionText).
  std::optional<std::string> set(const MissionField& field, std::string_view value);

  // The text of the line (without its end); empty for a line the text does
  // not reach.
  std::string_view line(int lineNumber) const;

  std::string bytes() const;

 private:
  struct Line {
    std::string text;
    std::string end;
  };
  std::vector<Line> lines_;
};

}  // namespace tavo
