// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "input/MissionFile.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/Calendar.hpp"
#include "dosfiles/DosFiles.hpp"
#include "dosfiles/DosNames.hpp"
#include "dosfiles/DosText.hpp"
#include "dynamics/GravityTables.hpp"
#include "dynamics/Integrator.hpp"
#include "input/InputFields.hpp"
#include "input/MissionTemplate.hpp"
#include "input/MissionTimes.hpp"
#include "propagation/RunPlan.hpp"

namespace tavo {

namespace {

// Carries a refusal from deep inside the line reading up to readMissionFile.
struct Refusal {
  InputError error;
};

std::string foundText(std::string_view text) {
  return text.empty() ? std::string("an empty line") : quotedForMessage(std::string(text));
}

std::string countedNoun(std::size_t count, const char* singular, const char* plural) {
  static constexpr std::array<const char*, 4> words = {"", "a", "two", "three"};
  return std::string(words[count]) + " " + (count == 1 ? singular : plural);
}

// The lines of one mission file (at most the template's 218) and the reading
// of values from them.
struct MissionLines {
  std::string missionName;
  std::vector<std::string> lines;  // line k at index k - 1, without its line end

  [[noreturn]] void refuse(int lineNumber, std::string problem) const {
    throw Refusal{InputError{missionName, lineNumber, std::move(problem)}};
  }

  std::string_view line(int lineNumber, const std::string& what) const {
    if (lineNumber > static_cast<int>(lines.size()))
      refuse(lineNumber, "the file ends after line " + std::to_string(lines.size()) +
                             "; expected " + what + " on this line");
    return trimBlanks(lines[static_cast<std::size_t>(lineNumber - 1)]);
  }

  // The comma-separated fields of a value line, each without surrounding blanks.
  std::vector<std::string_view> fields(int lineNumber, const std::string& what) const {
    return splitAtCommas(line(lineNumber, what));
  }

  template <std::size_t count>
  std::array<double, count> numbers(int lineNumber, const std::string& what) const {
    const std::vector<std::string_view> found = fields(lineNumber, what);
    const std::string expected = countedNoun(count, "number", "numbers") + " (" + what + ")";
    std::array<double, count> values{};
    for (std::size_t k = 0; k < count; ++k) {
      const std::optional<double> value =
          k < found.size() ? parseNumber(found[k]) : std::optional<double>();
      if (!value) refuse(lineNumber, "expected " + expected + ", found " + foundText(line(lineNumber, what)));
      values[k] = *value;
    }
    if (found.size() > count)
      refuse(lineNumber, "expected " + expected + " and nothing after " +
                             (count == 1 ? "it" : "them") + ", found " +
                             foundText(line(lineNumber, what)));
    return values;
  }

  double number(int lineNumber, const std::string& what) const {
    return numbers<1>(lineNumber, what)[0];
  }

  template <std::size_t count>
  std::array<std::int16_t, count> wholeNumbers(int lineNumber, const std::string& what) const {
    const std::vector<std::string_view> found = fields(lineNumber, what);
    const std::string expected =
        countedNoun(count, "whole number", "whole numbers") + " (" + what + ")";
    std::array<std::int16_t, count> values{};
    for (std::size_t k = 0; k < count; ++k) {
      const std::optional<double> value =
          k < found.size() ? parseNumber(found[k]) : std::optional<double>();
      if (!value) refuse(lineNumber, "expected " + expected + ", found " + foundText(line(lineNumber, what)));
      const std::optional<std::int16_t> whole = roundToInt16(*value);
      if (!whole)
        refuse(lineNumber, "expected " + expected + " from -32768 to 32767, found " +
                               foundText(line(lineNumber, what)));
      values[k] = *whole;
    }
    if (found.size() > count)
      refuse(lineNumber, "expected " + expected + " and nothing after " +
                             (count == 1 ? "it" : "them") + ", found " +
                             foundText(line(lineNumber, what)));
    return values;
  }

  std::int16_t wholeNumber(int lineNumber, const std::string& what) const {
    return wholeNumbers<1>(lineNumber, what)[0];
  }

  // A text value: the whole line without surrounding blanks; a text ends at a
  // comma, so a comma means something stands after it.
  std::string text(int lineNumber, const std::string& what) const {
    const std::string_view value = line(lineNumber, what);
    if (value.find(',') != std::string_view::npos)
      refuse(lineNumber, "expected a text (" + what + ") and nothing after it, found " +
                             foundText(value));
    return std::string(value);
  }

  // A file name: a text without control characters, which no file name on
  // DOS holds (a NUL would cut the name short for the system).
  std::string fileName(int lineNumber, const std::string& what) const {
    std::string name = text(lineNumber, what);
    for (char ch : name) {
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
        refuse(lineNumber, "expected a file name (" + what + ") without control characters, found " +
                               foundText(name));
    }
    return name;
  }

  // A keyword switch: the text upper-cased and compared exactly.
  bool keyword(int lineNumber, const char* keyword, const std::string& what) const {
    return toUpperAscii(text(lineNumber, what)) == keyword;
  }
};

// Reads the lines up to the template's last one; a 0x1A (the DOS end-of-file
// mark) ends the file. A line longer than maxMissionLineLength, or one that holds a
// carriage return before its end (a file whose lines end in CR alone reads
// as one such line), is refused.
std::optional<InputError> readTemplateLines(DosTextReader& in, const std::string& fileName,
                                            std::vector<std::string>& lines) {
  DosLine line;
  while (static_cast<int>(lines.size()) < missionLine::lastLine && in.nextLine(line)) {
    const int lineNumber = static_cast<int>(lines.size()) + 1;
    if (line.tooLong)
      return InputError{fileName, lineNumber,
                        "the line is longer than " + std::to_string(maxMissionLineLength) +
                            " characters; no line of a mission is"};
    if (line.text.find('\r') != std::string::npos)
      return InputError{fileName, lineNumber,
                        "a carriage return stands inside the line: the lines of the file end in CR "
                        "alone; save it with CR LF (or LF) line ends"};
    lines.push_back(std::move(line.text));
    if (line.endOfFileMark) break;
  }
  return std::nullopt;
}

// Lines 10-53: the epoch, the run's length, the print mode and the event search.
void readRunLines(const MissionLines& in, RunSettings& s) {
  namespace L = missionLine;
  const auto date = in.wholeNumbers<3>(L::epochDate, "epoch month, day, year");
  s.epochMonth = date[0];
  s.epochDay = date[1];
  s.epochYear = date[2];
  const auto ut = in.numbers<3>(L::epochTimeOfDay, "epoch hours, minutes, seconds of UT");
  s.epochHours = ut[0];
  s.epochMinutes = ut[1];
  s.epochSecondsOfMinute = ut[2];
  s.durationDays = in.number(L::durationDays, "run length, days");
  s.eventMode = in.keyword(L::printMode, "EVENT", "print mode, EVENT or other");
  s.printStepMinutes = in.number(L::printStepMinutes, "print step, minutes");
  // A step of 0 would print the same time for ever and fill the disk.
  if (!s.eventMode && !(s.printStepMinutes > 0.0))
    in.refuse(L::printStepMinutes, "expected a print step above 0 minutes in fixed-step mode, found " +
                                       foundText(in.line(L::printStepMinutes, "")));

  s.eventCode = eventCodeOf(in.wholeNumber(L::eventCode, "event code"));
  s.eventThreshold = in.number(L::eventThreshold, "event threshold");
  s.searchStep = in.number(L::searchStep, "event search step, seconds");
  // A search interval of 0 would never move on.
  if (s.eventMode && !(s.searchStep > 0.0))
    in.refuse(L::searchStep, "expected a search step above 0 seconds in event mode, found " +
                                 foundText(in.line(L::searchStep, "")));
  s.integrationTolerance = in.number(L::integrationTolerance, "integration tolerance");
  // The step control cannot meet a tolerance below the precision of a
  // double, and rejects every step above 1 (Integrator.hpp).
  if (!(s.integrationTolerance >= minimumTolerance && s.integrationTolerance <= maximumTolerance))
    in.refuse(L::integrationTolerance, "expected an integration tolerance from 2.3e-16 to 1, found " +
                                           foundText(in.line(L::integrationTolerance, "")));
  s.rootTolerance = in.number(L::rootTolerance, "root-finder tolerance, seconds");
}

// Lines 57-89: the ground site and the initial orbit.
void readSiteAndOrbitLines(const MissionLines& in, RunSettings& s) {
  namespace L = missionLine;
  s.siteLatitude = in.number(L::siteLatitude, "site geodetic latitude, degrees");
  s.siteLongitude = in.number(L::siteLongitude, "site east longitude, degrees");
  s.siteAltitude = in.number(L::siteAltitude, "site altitude, metres");

  s.initialElementsKind =
      in.keyword(L::initialElementsKind, "OSCULATING", "initial elements, OSCULATING or MEAN")
          ? ElementsKind::osculating
          : ElementsKind::mean;
  s.outputElementsKind =
      in.keyword(L::outputElementsKind, "OSCULATING", "output elements, OSCULATING or MEAN")
          ? ElementsKind::osculating
          : ElementsKind::mean;
  s.initialElements[0] = in.number(L::semimajorAxis, "semimajor axis, km");
  if (!(s.initialElements[0] > 0.0))
    in.refuse(L::semimajorAxis, "expected a semimajor axis above 0 km (a closed orbit), found " +
                                    foundText(in.line(L::semimajorAxis, "")));
  s.initialElements[1] = in.number(L::eccentricity, "eccentricity");
  if (!(s.initialElements[1] >= 0.0 && s.initialElements[1] < 1.0))
    in.refuse(L::eccentricity, "expected an eccentricity of at least 0 and below 1 (a closed orbit), found " +
                                   foundText(in.line(L::eccentricity, "")));
  s.initialElements[2] = in.number(L::inclination, "inclination, degrees");
  s.initialElements[3] = in.number(L::argumentOfPerigee, "argument of perigee, degrees");
  s.initialElements[4] = in.number(L::raan, "right ascension of the ascending node, degrees");
  s.initialElements[5] = in.number(L::trueAnomaly, "true anomaly, degrees");
}

// Lines 94-109: the gravity field and the Earth's constants.
void readEarthLines(const MissionLines& in, RunSettings& s) {
  namespace L = missionLine;
  s.gravityFileName = in.fileName(L::gravityFileName, "gravity coefficient file name");
  // Larger degrees and orders are cut to the tables' 40 without a message.
  const std::int16_t degree = in.wholeNumber(L::gravityMaxDegree, "largest degree");
  if (degree < 0)
    in.refuse(L::gravityMaxDegree, "expected a largest degree of 0 or more, found " +
                                       foundText(in.line(L::gravityMaxDegree, "")));
  s.gravityMaxDegree = std::min<std::int16_t>(degree, gravityTableMaxDegree);
  const std::int16_t order = in.wholeNumber(L::gravityMaxOrder, "largest order");
  if (order < 0)
    in.refuse(L::gravityMaxOrder, "expected a largest order of 0 or more, found " +
                                      foundText(in.line(L::gravityMaxOrder, "")));
  s.gravityMaxOrder = std::min<std::int16_t>(order, gravityTableMaxDegree);
  s.mu = in.number(L::mu, "gravitational parameter, km^3/s^2");
  if (!(s.mu > 0.0))
    in.refuse(L::mu, "expected a gravitational parameter above 0 km^3/s^2, found " +
                         foundText(in.line(L::mu, "")));
  s.earthRadius = in.number(L::earthRadius, "equatorial radius, km");
  if (!(s.earthRadius > 0.0))
    in.refuse(L::earthRadius, "expected an equatorial radius above 0 km, found " +
                                  foundText(in.line(L::earthRadius, "")));
  const double inverseFlattening = in.number(L::inverseFlattening, "inverse flattening");
  if (inverseFlattening == 0.0)
    in.refuse(L::inverseFlattening, "expected an inverse flattening other than 0, found " +
                                        foundText(in.line(L::inverseFlattening, "")));
  // A flattening of 1 or more leaves no Earth: its polar radius is zero (the
  // ground site at a pole then has no place) or negative. Just below 1 the
  // site's radius factor 1 - (2f - f^2) rounds to 0 as well.
  {
    const double f = 1.0 / inverseFlattening;
    if (inverseFlattening > 0.0 && !(inverseFlattening > 1.0 && 1.0 - (2.0 * f - f * f) > 0.0))
      in.refuse(L::inverseFlattening, "expected an inverse flattening above 1 (a polar radius above 0), found " +
                                          foundText(in.line(L::inverseFlattening, "")));
  }
  s.inverseFlattening = inverseFlattening;
}

// Lines 112-148: drag, radiation pressure, Sun and Moon.
void readPerturbationLines(const MissionLines& in, RunSettings& s) {
  namespace L = missionLine;
  s.dragEnabled = in.keyword(L::dragEnabled, "YES", "drag, YES or NO");
  s.dragCoefficient = in.number(L::dragCoefficient, "drag coefficient");
  s.dragArea = in.number(L::dragArea, "drag area, m^2");
  s.spacecraftMass = in.number(L::spacecraftMass, "spacecraft mass, kg");
  if (s.dragEnabled && !(s.spacecraftMass > 0.0))
    in.refuse(L::spacecraftMass, "expected a mass above 0 kg when drag is on, found " +
                                     foundText(in.line(L::spacecraftMass, "")));
  s.atmosphereModel = atmosphereModelOf(in.wholeNumber(L::atmosphereModel, "atmosphere model, 1 or 2"));
  s.solarFlux = in.number(L::solarFlux, "solar flux");
  s.solarFluxAverage = in.number(L::solarFluxAverage, "averaged solar flux");
  s.geomagneticIndex = in.number(L::geomagneticIndex, "geomagnetic index");

  s.srpEnabled = in.keyword(L::srpEnabled, "YES", "solar radiation pressure, YES or NO");
  // The radiation pressure acceleration divides by the mass of line 121.
  if (s.srpEnabled && !(s.spacecraftMass > 0.0))
    in.refuse(L::spacecraftMass, "expected a mass above 0 kg when solar radiation pressure is on, found " +
                                     foundText(in.line(L::spacecraftMass, "")));
  s.srpCoefficient = in.number(L::srpCoefficient, "reflectivity coefficient");
  s.srpArea = in.number(L::srpArea, "exposed area, m^2");
  s.sunGravityEnabled = in.keyword(L::sunGravityEnabled, "YES", "Sun gravity, YES or NO");
  s.moonGravityEnabled = in.keyword(L::moonGravityEnabled, "YES", "Moon gravity, YES or NO");
}

// Lines 151-218: the summary, the plot and the six tables.
void readOutputLines(const MissionLines& in, RunSettings& s) {
  namespace L = missionLine;
  s.summaryEnabled = in.keyword(L::summaryEnabled, "YES", "summary screens, YES or NO");
  s.summaryPauseSeconds = in.number(L::summaryPauseSeconds, "summary pause, seconds");
  s.plotsEnabled = in.keyword(L::plotsEnabled, "YES", "plots, YES or NO");
  s.plotQuantity = plotQuantityOf(in.wholeNumber(L::plotQuantity, "plot quantity, 1..28"));
  if (s.plotsEnabled && !isPlotQuantity(s.plotQuantity))
    in.refuse(L::plotQuantity, "expected a plot quantity from 1 to " + std::to_string(plotQuantityCount) +
                                   " when plots are on, found " + foundText(in.line(L::plotQuantity, "")));

  for (OutputTable table : outputTables) {
    const int k = tableNumber(table);
    OutputFile& file = s.outputFiles[tableIndex(table)];
    const std::string number = std::to_string(k);
    file.enabled = in.keyword(L::outputFileSwitch(k), "YES", "output file " + number + ", YES or NO");
    file.fileName = in.fileName(L::outputFileName(k), "output file " + number + " name");
    if (file.enabled && file.fileName.empty())
      in.refuse(L::outputFileName(k), "expected the name of output file " + number +
                                          ", which is on, found an empty line");
  }
}

void readValues(const MissionLines& in, RunSettings& s) {
  readRunLines(in, s);
  readSiteAndOrbitLines(in, s);
  readEarthLines(in, s);
  readPerturbationLines(in, s);
  readOutputLines(in, s);
}

// x rounded up to three significant digits, as text: a value the user can
// enter that is not below x.
std::string roundedUpText(double x) {
  const double unit = std::pow(10.0, std::floor(std::log10(x)) - 2.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", std::ceil(x * (1.0 + 1e-9) / unit) * unit);
  return text;
}

// Checks of the run's times, once they are derived: dates the calendar can
// give (16-bit years) from the epoch to the final time, and a step that
// leaves a number of intervals a run can finish.
void checkRunTimes(const MissionLines& in, const RunSettings& s, const MissionTimes& times) {
  namespace L = missionLine;
  const std::string years =
      "the years " + std::to_string(firstCalendarYear) + " to " + std::to_string(lastCalendarYear);
  if (!withinCalendarYears(times.julianDate0))
    in.refuse(L::epochDate, "expected an epoch date in " + years + ", found " +
                                foundText(in.line(L::epochDate, "")));
  if (!withinCalendarYears(julianDateAt(times.julianDate0, times.epochTime)))
    in.refuse(L::epochTimeOfDay, "expected a time of day that keeps the epoch in " + years +
                                     ", found " + foundText(in.line(L::epochTimeOfDay, "")));
  if (!withinCalendarYears(julianDateAt(times.julianDate0, times.finalTime)))
    in.refuse(L::durationDays, "expected a run length that ends in " + years + ", found " +
                                   foundText(in.line(L::durationDays, "")));

  const double step = s.eventMode ? s.searchStep : times.printStep;
  if (runIntervalCount(times.epochTime, times.finalTime, step) > maximumRunIntervals) {
    const double smallest = (times.finalTime - times.epochTime) / maximumRunIntervals;
    char most[32];
    std::snprintf(most, sizeof most, "%.0f", maximumRunIntervals);
    if (s.eventMode) {
      in.refuse(L::searchStep, "expected a search step of at least " + roundedUpText(smallest) +
                                   " seconds for this run (at most " + most +
                                   " search intervals), found " + foundText(in.line(L::searchStep, "")));
    }
    in.refuse(L::printStepMinutes, "expected a print step of at least " + roundedUpText(smallest / 60.0) +
                                       " minutes for this run (at most " + most + " rows), found " +
                                       foundText(in.line(L::printStepMinutes, "")));
  }
}

// The mission read from text, as a file or as text in memory.
MissionReadResult readMission(const std::string& fileName, DosTextReader& text, RunSettings& settings) {
  MissionReadResult result;
  MissionLines in{fileName, {}};
  if (auto error = readTemplateLines(text, fileName, in.lines)) {
    result.error = *error;
    return result;
  }
  if (!text.failure().empty()) {
    result.error = InputError{fileName, 0, "the file cannot be read"};
    return result;
  }

  // Everything goes into copies first: a refused file changes nothing.
  RunSettings s;
  s.inputFileName = fileName;
  try {
    readValues(in, s);
    result.summaryPauseSeconds = s.summaryPauseSeconds;

    checkRunTimes(in, s, missionTimesOf(s, result.dateDoesNotExist));

  } catch (const Refusal& refusal) {
    result.error = refusal.error;
    return result;
  }

  settings = std::move(s);
  return result;
}

}  // namespace

MissionReadResult readMissionFile(const std::string& fileName, RunSettings& settings,
                                  const MissionReadOptions& options) {
  MissionReadResult result;
  const std::optional<std::filesystem::path> path = findDosFile(fileName, options.currentFolder);
  if (!path) {
    // A folder, a pipe or a device of that name is said as what it is (a
    // pipe, as a shell's <(...) gives, would also wait for its writer).
    if (auto entry = findDosEntry(fileName, options.currentFolder)) {
      result.error = InputError{fileName, 0, "the file is " + entryKindWords(*entry) +
                                                 ", not a regular file; a mission must be one"};
    } else {
      result.error = InputError{fileName, 0, "the file cannot be found"};
    }
    return result;
  }
  DosTextReader file(missionTextOptions);
  if (!file.open(*path)) {
    result.error = InputError{fileName, 0, "the file cannot be opened for reading"};
    return result;
  }
  result = readMission(fileName, file, settings);
  result.missionFile = *path;
  return result;
}

MissionReadResult readMissionText(const std::string& fileName, std::string_view text, RunSettings& settings) {
  DosTextReader reader(missionTextOptions);
  reader.openText(text);
  return readMission(fileName, reader, settings);
}

}  // namespace tavo
