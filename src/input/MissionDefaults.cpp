// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/MissionDefaults.hpp"

#include <array>
#include <utility>

#include "input/MissionFields.hpp"
#include "input/MissionTemplate.hpp"

namespace tavo {

namespace {

// Every whole-line row of the catalogue and its default value.
constexpr auto defaults = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"epochDate", "1, 1, 2000"},
    {"epochTimeOfDay", "12, 0, 0.0"},
    {"durationDays", "1.0"},
    {"printMode", "FIXED"},
    {"printStepMinutes", "10.0"},
    {"eventCode", "11"},
    {"eventThreshold", "0.0"},
    {"searchStep", "60.0"},
    {"integrationTolerance", "1e-10"},
    {"rootTolerance", "0.01"},
    {"siteLatitude", "0.0"},
    {"siteLongitude", "0.0"},
    {"siteAltitude", "0.0"},
    {"initialElementsKind", "OSCULATING"},
    {"outputElementsKind", "OSCULATING"},
    {"semimajorAxis", "6778.137"},
    {"eccentricity", "0.0"},
    {"inclination", "51.6"},
    {"argumentOfPerigee", "0.0"},
    {"raan", "0.0"},
    {"trueAnomaly", "0.0"},
    {"gravityFileName", "EGM96.GRV"},
    {"gravityMaxDegree", "8"},
    {"gravityMaxOrder", "8"},
    {"mu", "398600.4415"},
    {"earthRadius", "6378.1363"},
    {"inverseFlattening", "298.257"},
    {"dragEnabled", "NO"},
    {"dragCoefficient", "2.2"},
    {"dragArea", "10.0"},
    {"spacecraftMass", "1000.0"},
    {"atmosphereModel", "1"},
    {"solarFlux", "150.0"},
    {"solarFluxAverage", "150.0"},
    {"geomagneticIndex", "15.0"},
    {"srpEnabled", "NO"},
    {"srpCoefficient", "1.3"},
    {"srpArea", "10.0"},
    {"sunGravityEnabled", "NO"},
    {"moonGravityEnabled", "NO"},
    {"summaryEnabled", "NO"},
    {"summaryPauseSeconds", "0.0"},
    {"plotsEnabled", "NO"},
    {"plotQuantity", "8"},
    {"outputFile1Enabled", "NO"},
    {"outputFile1Name", "TAVO1.OUT"},
    {"outputFile2Enabled", "NO"},
    {"outputFile2Name", "TAVO2.OUT"},
    {"outputFile3Enabled", "NO"},
    {"outputFile3Name", "TAVO3.OUT"},
    {"outputFile4Enabled", "NO"},
    {"outputFile4Name", "TAVO4.OUT"},
    {"outputFile5Enabled", "NO"},
    {"outputFile5Name", "TAVO5.OUT"},
    {"outputFile6Enabled", "NO"},
    {"outputFile6Name", "TAVO6.OUT"},
});

// The label above a value line: "* semimajorAxis, km"; for a line of
// several values their names, "* epochDate: epochMonth, epochDay, epochYear".
std::string labelOf(std::size_t row) {
  const MissionField& f = missionFields[row];
  std::string label = "* " + std::string(f.name);
  if (f.parts > 1) {
    // Counting starts at 1 because missionFields[row] is the whole line itself. Its parts must
    // stand directly behind it in the catalogue, in the order of their values; for epochDate, k =
    // 1 to 3 reads the three rows after it.
    for (int k = 1; k <= f.parts; ++k) label += std::string(k == 1 ? ": " : ", ") + std::string(missionFields[row + k].name);
  }
  // With several names the unit goes in parentheses, so that it does not read as one more name in
  // the comma-separated list.
  if (!f.unit.empty()) label += (f.parts > 1 ? " (" : ", ") + std::string(f.unit) + (f.parts > 1 ? ")" : "");
  return label;
}

}  // namespace

// A linear search by exact name. The view returned points into a string literal, so it stays valid
// for the whole run.
std::string_view defaultFieldValue(std::string_view fieldName) {
  for (const auto& [name, value] : defaults)
    if (name == fieldName) return value;
  // A whole-line catalogue row without an entry in defaults ends here too: defaultMissionText then
  // writes its label above an empty value line and reports nothing.
  return {};
}

std::string defaultMissionText() {
  std::array<std::string, missionLine::lastLine> lines;
  lines[0] = "TAVO mission of default values";
  for (std::size_t row = 0; row < missionFields.size(); ++row) {
    const MissionField& f = missionFields[row];
    // Rows of single parts have no line of their own here; the whole-line row carries all their
    // values, as "1, 1, 2000" does for epochDate.
    if (f.part != 0) continue;
    lines[static_cast<std::size_t>(f.line - 1)] = std::string(defaultFieldValue(f.name));
    lines[static_cast<std::size_t>(f.line - 2)] = labelOf(row);
  }
  std::string text;
  // Unset lines are written as bare line ends, which keeps every value at its fixed line number.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace tavo
