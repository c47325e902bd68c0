// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/MissionCheck.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "astro/Calendar.hpp"
#include "dosfiles/DosNames.hpp"
#include "dosfiles/DataPath.hpp"
#include "dynamics/GravityTables.hpp"
#include "input/InputError.hpp"
#include "input/InputFields.hpp"
#include "input/MissionGuide.hpp"
#include "input/MissionTemplate.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/ElementConversions.hpp"
#include "reports/PlotLog.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

namespace L = missionLine;

// The value is rounded to the given number of decimals, so number(3.96, 1) gives "4.0". A text
// longer than 63 characters is cut by snprintf instead of overrunning the buffer.
std::string number(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// x in as few digits as show it (up to ten significant ones).
std::string plain(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", x);
  return text;
}

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", "21st", ...
std::string ordinal(double n) {
  // Two remainders decide the suffix. The last two digits are looked at first because 11, 12 and
  // 13 take "th" whatever their last digit is: 112 leaves 12 and becomes "112th", while 122 leaves
  // 22, falls through to its last digit 2 and becomes "122nd". The callers pass whole numbers of
  // at least 1.
  const std::string digits = number(n, 0);
  const long last = static_cast<long>(std::fmod(n, 10.0)), lastTwo = static_cast<long>(std::fmod(n, 100.0));
  const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return digits + suffix;
}

// The value as the user wrote it in the file, which can differ from what the reader stored in the
// settings. The warnings quote this text so that the user can find it again.
std::string lineText(const MissionCheck& c, int line) { return std::string(trimBlanks(c.text.line(line))); }

std::string quoted(const MissionCheck& c, int line) { return "\"" + lineText(c, line) + "\""; }

// What the run draws from the mission, worked out once for the report and its warnings.
struct Derived {
  MissionTimes times;
  RunModels models;
  bool elementsKnown = false;
  OrbitalElements epoch;  // all 28 fields at the epoch, osculating
  double intervals = 0.0; // print or search intervals of the run
  double rows = 0.0;      // fixed steps: rows of each table, the epoch's included
};

// Builds the times and models with the functions that take the mission's settings, then converts
// the osculating elements to a state and back, because the way back fills the remaining fields of
// epoch, such as the period and the altitudes.
Derived derivedOf(const MissionCheck& c) {
  Derived d;
  d.times = missionTimesOf(c.settings);
  d.models = runModelsOf(c.settings, c.j2, c.models);
  const OrbitConstants constants = d.models.forces.earth.orbitConstants();
  StateVector state{};
  // The second conversion needs the state of the first, and && keeps it from running when the
  // first finds no closed orbit. When either fails, elementsKnown stays false and epoch must not
  // be read, so its users test the flag first.
  d.elementsKnown = elementsToState(c.osculating, constants, state) == ElementsResult::closedOrbit &&
                    stateToElements(d.times.epochTime, state, constants, d.epoch) == ElementsResult::closedOrbit;
  // A last interval that is cut short still counts as one: a count of 14.4 becomes 15 intervals,
  // and with the epoch 16 rows.
  d.intervals = std::ceil(d.models.intervalCount());
  // A run of no length still prints its epoch and its end.
  d.rows = std::max(d.intervals, 1.0) + 1.0;
  return d;
}

// Upper-casing is applied to the file's text and not to f.keyword, so a keyword in the field table
// has to be in capitals to match at all. The whole word must agree; there is no matching by
// abbreviation.
bool keywordSelected(const MissionCheck& c, const MissionField& f) {
  return toUpperAscii(lineText(c, f.line)) == f.keyword;
}

// For a field bound to one mode, the two sides of == must agree: an event-mode field is used when
// eventMode is true, and a fixed-step field, for which the left side is false, when eventMode is
// false.
bool usedInThisMode(const MissionCheck& c, const MissionField& f) {
  const PrintModeUse use = fieldGuide(f).use;
  return use == PrintModeUse::both || (use == PrintModeUse::eventModeOnly) == c.settings.eventMode;
}

std::string dateText(double julianDate) {
  // The seconds of the day are split by whole-number division: 45296 gives 12 hours, 754 % 60 = 34
  // minutes and 56 seconds, shown as 12:34:56.
  const CalendarDate date = calendarDate(julianDate);
  char text[64];
  const long s = date.secondsOfDay;
  std::snprintf(text, sizeof text, "%d/%d/%d %02ld:%02ld:%02ld UT", date.month, date.day, date.year, s / 3600,
                s / 60 % 60, s % 60);
  return text;
}

// What the program makes of a value, where its text does not say it at once.
std::string interpretation(const MissionCheck& c, const MissionField& f) {
  // The tests go from the general to the particular: a field the mode ignores, then an element
  // replaced by a state file, then the notes of single lines, and last the notes shared by keyword
  // fields and output file names. An empty result means that the value speaks for itself, and
  // writeValues then prints no brackets.
  const RunSettings& s = c.settings;
  if (!usedInThisMode(c, f)) return s.eventMode ? "not used in event mode" : "not used with fixed steps";
  // With an initial state file the element lines no longer set the starting orbit. The kind of the
  // output elements is excepted from this range, so it still gets its own note below.
  if (c.initialState && f.line >= L::initialElementsKind && f.line <= L::trueAnomaly && f.line != L::outputElementsKind)
    return "not used: the run starts from the state of " + shownFileName(*c.initialState, 200);
  switch (f.line) {
    case L::printMode: return s.eventMode ? "event mode" : "fixed steps";
    case L::printStepMinutes:
      if (!s.eventMode) return "";
      // In event mode the whole part counts, so a print step of 2.7 is shown as report interval 2.
      return "report interval " + number(std::trunc(s.printStepMinutes), 0);
    case L::eventCode: {
      // The code is tested first, so that a number outside the catalogue gets this text and not a
      // name from eventKind.
      if (!isCataloguedEvent(s.eventCode)) return "no event: the codes are 1..15";
      return eventKind(s.eventCode).name;
    }
    case L::eventThreshold: {
      const EventKind& kind = eventKind(s.eventCode);
      // An empty threshold text marks an event that has no use for a threshold. The test reads the
      // first character, so the pointer itself must not be null.
      return *kind.threshold ? std::string(kind.threshold) : "not used by this event code";
    }
    case L::initialElementsKind:
    // Any text other than the keyword selects mean elements, a misspelt keyword included;
    // missionCheckWarnings points out the likely misspellings.
    case L::outputElementsKind: return keywordSelected(c, f) ? "osculating" : "mean";
    case L::gravityFileName:
      return c.gravityFile ? "read from " + shownFileName(c.gravityFile->string(), 200) : "not found";
    case L::gravityMaxDegree:
    case L::gravityMaxOrder: {
      // The number is parsed again from the file's text, because the note is about what was
      // written being larger than the tables hold. Text that is no number gets no note here.
      const std::optional<double> read = parseNumber(lineText(c, f.line));
      if (read && *read > gravityTableMaxDegree) return "read as " + std::to_string(gravityTableMaxDegree);
      return "";
    }
    case L::atmosphereModel:
      // The switch has no default: a model number that matches neither case leaves it and reaches
      // the text below.
      switch (s.atmosphereModel) {
        case AtmosphereModel::us1976: return "U.S. 1976";
        case AtmosphereModel::jacchia1970: return "Jacchia 1970";
      }
      return "neither model: no drag";
    case L::plotQuantity: {
      if (!isPlotQuantity(s.plotQuantity)) return s.plotsEnabled ? "" : "no quantity (plots are off)";
      return plotQuantityLegendEntry(plotQuantityNumber(s.plotQuantity));
    }
  }
  // This has to come after the switch, where the element kinds have already returned words of
  // their own; the keyword fields that get here are plain on/off choices.
  if (f.kind == FieldKind::keyword) return keywordSelected(c, f) ? "on" : "off";
  // Tables are numbered from 1 and settings.outputFiles is indexed from 0, hence the k - 1. The
  // name of a table that is off is still explained, with ", off" added.
  for (int k = 1; k <= outputTableCount; ++k) {
    if (f.line == L::outputFileName(k))
      return std::string(outputTableKind(static_cast<OutputTable>(k)).name) +
             (s.outputFiles[static_cast<std::size_t>(k - 1)].enabled ? "" : ", off");
  }
  return "";
}

// One row is printed per field whose part is 0; fields with another part number are passed over.
void writeValues(const MissionCheck& c, std::ostream& out) {
  for (const MissionField& f : missionFields) {
    if (f.part != 0) continue;
    std::string value = lineText(c, f.line);
    // The threshold's unit is left out because what the number means depends on the event code;
    // interpretation supplies the text that belongs to the chosen event.
    if (!f.unit.empty() && f.line != L::eventThreshold) value += " " + std::string(f.unit);
    std::string name(f.name);
    // Taking the larger of the two sizes makes resize pad but never cut: a name of 5 characters
    // grows to 20, and one of 25 stays whole and pushes its row to the right.
    name.resize(std::max<std::size_t>(name.size(), 20), ' ');
    value.resize(std::max<std::size_t>(value.size(), 16), ' ');
    const std::string note = interpretation(c, f);
    char line[16];
    std::snprintf(line, sizeof line, "  %3d  ", f.line);
    out << line << name << " " << value << " " << fieldGuide(f).comment << (note.empty() ? "" : " [" + note + "]")
        << '\n';
  }
}

// Prints what derivedOf worked out and calculates little itself. The orbit rows are left out when
// the elements gave no closed orbit, and the rows and plot points are worded differently for each
// mode because event mode cannot foretell how many events will be accepted.
void writeDerived(const MissionCheck& c, const Derived& d, std::ostream& out) {
  const RunSettings& s = c.settings;
  auto row = [&out](const std::string& what, const std::string& value) {
    std::string label = what;
    label.resize(std::max<std::size_t>(label.size(), 26), ' ');
    out << "  " << label << value << '\n';
  };
  out << " derived:\n";
  row("epoch", dateText(julianDateAt(d.times.julianDate0, d.times.epochTime)));
  row("end", dateText(julianDateAt(d.times.julianDate0, d.times.finalTime)));
  if (d.elementsKnown) {
    // The period is held in seconds, so 5400 is printed as 90.00 min.
    row("period", number(d.epoch.period() / 60.0, 2) + " min");
    row("perigee altitude", number(d.epoch.perigeeAltitude(), 1) + " km (above the equatorial radius)");
    row("apogee altitude", number(d.epoch.apogeeAltitude(), 1) + " km");
    row("altitude at the epoch", number(d.epoch.geodeticAltitude(), 1) + " km (geodetic)");
  }
  if (!s.eventMode) {
    row("rows", number(d.rows, 0) + " in each table on (the epoch and every " + plain(s.printStepMinutes) +
                    " min to the end; fewer when the orbit reaches the ground)");
  } else {
    row("search intervals", number(d.intervals, 0) + " of " + plain(s.searchStep) + " s");
    // The whole part is the number of accepted events per row. Below 1 nothing is reported, and 1
    // gets its own wording to avoid "every 1st accepted event".
    const double every = std::trunc(s.printStepMinutes);
    row("rows", every < 1.0 ? std::string("none: no event is reported")
                            : "one at every " + (every == 1.0 ? std::string("accepted event")
                                                              : ordinal(every) + " accepted event"));
  }
  if (!s.plotsEnabled) {
    row("plot points", "none (plots are off)");
  } else if (!s.eventMode) {
    // numberedPlots counts the plots drawn during the run; the one drawn at the end is added to
    // it, so 2 in the middle are announced as 3.
    row("plot points", number(d.rows, 0) + (c.numberedPlots > 0 ? ": the plot splits into " +
                                                                     std::to_string(c.numberedPlots + 1) +
                                                                     " plots when the run lasts to its end"
                                                                : ": one plot"));
  } else {
    row("plot points", "the epoch and one per reported event; " + std::to_string(plotLogCapacity) +
                           " or more split the plot");
  }
  // J2 is scaled by a thousand and the exponent written behind it: 0.00108263 is shown as
  // 1.082630e-3.
  row("gravity field", c.gravityFile ? "degree " + std::to_string(s.gravityMaxDegree) + ", order " +
                                           std::to_string(s.gravityMaxOrder) + ", J2 " + number(c.j2 * 1e3, 6) + "e-3"
                                     : std::string("central attraction only (no gravity file)"));
  if (s.dragEnabled) {
    // The U.S. 1976 model depends on its table file, so drag reads as none when that file was not
    // found, even though it is switched on. Jacchia 1970 is named without looking for a file.
    std::string drag = s.atmosphereModel == AtmosphereModel::us1976
                           ? (c.atmosphereFile ? "U.S. 1976 from " + shownFileName(c.atmosphereFile->string(), 200)
                                               : std::string("none (no ") + atmosphereTableFileName + ")")
                       : s.atmosphereModel == AtmosphereModel::jacchia1970 ? std::string("Jacchia 1970")
                                                                           : std::string("none");
    row("drag", drag);
  }
}

}  // namespace

std::vector<std::string> missionCheckWarnings(const MissionCheck& c) {
  // The derived values are worked out here again, so the function can be called without
  // writeMissionCheck. The warnings come in a fixed order: the words of the keywords, event mode,
  // data files and plot, orbit, then single settings.
  const RunSettings& s = c.settings;
  const Derived d = derivedOf(c);
  std::vector<std::string> w;
  const EventKind& kind = eventKind(s.eventCode);

  // Keywords are compared exactly after upper-casing: "Y", "ON" or "EVENTS" select the alternative.
  for (const MissionField& f : missionFields) {
    if (f.kind != FieldKind::keyword) continue;
    const std::string text = toUpperAscii(lineText(c, f.line));
    const std::string keyword(f.keyword);
    // A word counts as meant when it begins the keyword or the keyword begins it: "Y" and "YESS"
    // both do for YES. The list adds "ON", "TRUE" and "1", which share no beginning with it. A
    // plain "NO" passes silently. Empty text has to be excluded because every keyword begins with
    // it.
    const bool looksMeant = !text.empty() && text != keyword &&
                            (keyword.rfind(text, 0) == 0 || text.rfind(keyword, 0) == 0 ||
                             (keyword == "YES" && (text == "ON" || text == "TRUE" || text == "1")));
    if (looksMeant)
      w.push_back(quoted(c, f.line) + " (line " + std::to_string(f.line) + ") is not " + keyword +
                  ": only the word " + keyword + " selects it, so the line reads as its alternative");
  }
  if (s.eventMode) {
    // The untruncated step is compared with 1 further down, so 1.5 draws a warning too, although
    // its whole part reports every event.
    const double every = std::trunc(s.printStepMinutes);
    if (every < 1.0) {
      w.push_back("in event mode the print step (line 23) is the report interval, and its whole part, " +
                  number(every, 0) + ", reports no event at all; 1 reports every event");
    } else if (s.printStepMinutes != 1.0) {
      w.push_back("in event mode the print step " + quoted(c, L::printStepMinutes) +
                  " (line 23) is read as a report interval: every " + ordinal(every) +
                  " accepted event is reported; 1 reports every event");
    }
    // The threshold is checked only for a catalogued code. A threshold of 0 counts as not given
    // and draws no warning.
    if (!isCataloguedEvent(s.eventCode)) {
      w.push_back("event code " + lineText(c, L::eventCode) + " is none of 1..15: the search finds no event");
    } else if (!*kind.threshold && s.eventThreshold != 0.0) {
      w.push_back("the event threshold " + quoted(c, L::eventThreshold) + " is not used by event code " +
                  lineText(c, L::eventCode) + " (" + kind.name + ")");
    }
    // With a period of 5400 s the limit is 2700 s, so a step of 3000 s is warned about. Without a
    // closed orbit there is no period to compare with, hence the test of elementsKnown.
    if (d.elementsKnown && s.searchStep > d.epoch.period() / 2.0) {
      w.push_back("the search step, " + number(s.searchStep, 0) + " s, is more than half the orbit's period (" +
                  number(d.epoch.period(), 0) + " s): two crossings in one search interval cancel, and neither "
                  "is reported");
    }
    // Events with a geometry have their texts in the table of that same geometry. The loop looks
    // for the tables that match and warns when such a table is switched off.
    if (kind.geometry != EventGeometry::none) {
      for (OutputTable table : outputTables) {
        const OutputTableKind& t = outputTableKind(table);
        if (t.geometry == kind.geometry && !outputFileOf(s.outputFiles, table).enabled)
          w.push_back("the texts of the events (line 41, " + std::string(kind.name) + ") stand in table " +
                      std::to_string(tableNumber(table)) + " (" + std::string(t.name) + "), which is off");
      }
    }
  }
  for (const std::string& note : c.dataNotes) w.push_back(note);
  if (s.plotsEnabled && !s.eventMode && c.numberedPlots > 0) {
    // A run of n intervals draws n + 1 points, so capacity - 2 intervals stay one point below a
    // full log. The span in seconds divided by that count gives the smallest step, and it is
    // rounded up to four decimals because rounding down would give one interval too many: 1.44281
    // becomes 1.4429 min.
    const double span = d.times.finalTime - d.times.epochTime;
    const std::string stem = std::filesystem::path(c.name).stem().string();
    w.push_back("the plot log holds " + std::to_string(plotLogCapacity) + " points: the " + number(d.rows, 0) +
                " points of a run to its end draw " + std::to_string(c.numberedPlots) + " more plot" +
                (c.numberedPlots == 1 ? "" : "s") + " in its middle (" + stem + "_1.PNG ...) besides the end-of-run "
                "plot; a print step of at least " + plain(std::ceil(span / (plotLogCapacity - 2) / 60.0 * 1e4) / 1e4) +
                " min keeps it one plot");
  }
  // One warning covers two cases. Below zero the sign is turned so that the depth reads as a
  // positive number, and the consequence depends on the mode; from 0 to 100 km the text adds a
  // remark when drag is off.
  if (d.elementsKnown && d.epoch.perigeeAltitude() < 100.0) {
    w.push_back(d.epoch.perigeeAltitude() < 0.0
                    ? "the perigee is " + number(-d.epoch.perigeeAltitude(), 1) +
                          " km below the equatorial radius, inside the Earth: " +
                          (s.eventMode ? std::string("event mode has no ground test, so the search runs on through the Earth")
                                       : std::string("a fixed-step run ends at the first row below the ground"))
                    : "the perigee is " + number(d.epoch.perigeeAltitude(), 1) +
                          " km above the equatorial radius, below 100 km, where an orbit lasts a revolution or two" +
                          (s.dragEnabled ? "" : " (drag is off, so this run does not see it)"));
  }
  // Mean elements are of an orbit above the Earth; deep below it the
  // conversion to osculating ones (its J2 terms grow as (R / a)^2) gives an
  // orbit far from the one written (0.1363 km mean: a perigee 316 747 km up),
  // which the warning of a low perigee above does not catch.
  const double meanPerigee = s.initialElements[0] * (1.0 - s.initialElements[1]) - s.earthRadius;
  // The mean perigee is a(1 - e) less the Earth's radius: 7000 km with 0.1 gives 6300 - 6378, or
  // 78 km below the surface. Asking for an osculating perigee of at least 100 km keeps this
  // warning and the previous one from both being given.
  if (s.initialElementsKind == ElementsKind::mean && meanPerigee < 0.0 && d.elementsKnown &&
      d.epoch.perigeeAltitude() >= 100.0) {
    w.push_back("the mean elements (lines 74..89) put the perigee " + number(-meanPerigee, 1) +
                " km below the equatorial radius, where no mean orbit is: the osculating orbit the run starts on, "
                "with its perigee " + number(d.epoch.perigeeAltitude(), 1) + " km up, is not the one written");
  }
  // The shadow values reach the user through their table or through a plotted quantity, and the
  // quantity counts only while plots are on. If neither shows them, the event code makes no
  // difference worth a warning.
  const bool shadowShown = outputFileOf(s.outputFiles, OutputTable::shadow).enabled ||
                           (s.plotsEnabled && plotQuantityKind(s.plotQuantity).geometry == EventGeometry::shadow);
  if (shadowShown && s.eventCode != EventCode::earthShadow && s.eventCode != EventCode::moonShadow) {
    w.push_back("the shadow geometry (table 4, plot quantities 25..28) is the Moon's with event code " +
                lineText(c, L::eventCode) + ": only code 11 gives the Earth's shadow");
  }
  // Mean elements on input or on output are enough to need the conversion. A J2 of zero is left
  // out because the conversion and the run's field then do not disagree.
  const bool meanElements = s.initialElementsKind == ElementsKind::mean || s.outputElementsKind == ElementsKind::mean;
  if (meanElements && s.gravityMaxDegree < 2 && c.j2 != 0.0) {
    w.push_back("the mean elements are converted with the J2 of the gravity file, but the run's field of degree " +
                std::to_string(s.gravityMaxDegree) + " has no J2");
  }
  // The number is rounded before it is compared, so a fraction that rounds to the largest degree
  // itself is not warned about.
  for (int line : {L::gravityMaxDegree, L::gravityMaxOrder}) {
    const std::optional<double> read = parseNumber(lineText(c, line));
    if (read && std::nearbyint(*read) > gravityTableMaxDegree)
      w.push_back(quoted(c, line) + " (line " + std::to_string(line) + ") is read as " +
                  std::to_string(gravityTableMaxDegree) + ", the largest the field's tables hold");
  }
  // Written as a negated comparison so that a length that is not a number is caught as well;
  // durationDays <= 0.0 would let it pass. The latitude test below is negated for the same reason.
  if (!(s.durationDays > 0.0)) {
    w.push_back("the run length is " + quoted(c, L::durationDays) +
                " days: the run ends where it starts, at its epoch" +
                (s.durationDays < 0.0 ? " (a negative length does not run back in time)" : ""));
  }
  if (!(std::fabs(s.siteLatitude) <= 90.0))
    w.push_back("the ground site's latitude " + quoted(c, L::siteLatitude) + " is outside -90..90 degrees");
  if (!s.anyOutputFile() && !s.plotsEnabled) w.push_back("no output table is on and the plot is off: the run writes no table");
  return w;
}

namespace {

// Returns the end of a sentence, which plannedFileFaults puts behind the file's role and name, or
// nothing when no obstacle is found. It looks without creating or opening the file, so a run can
// still fail later, for instance on a full disk.
std::optional<std::string> plannedFileFault(const std::string& path) {
  const FileKind kind = fileKindOf(path);
  if (kind == FileKind::nullDevice) return std::nullopt;
  if (!writableKind(kind)) return "is " + std::string(fileKindWords(kind)) + ", not a regular file";
  // An existing file is judged by its own permission and the function ends here. The folder tests
  // below are for a file that has yet to be created.
  if (kind == FileKind::regular) {
    if (::access(path.c_str(), W_OK) != 0) return "cannot be written: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  const std::filesystem::path file(path);
  // A bare name such as X.OUT has an empty parent path, and stat fails on an empty path, so the
  // current folder is named explicitly.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string shownFolder = shownFileName(folder.string(), 200);
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0)
    return "cannot be created: its folder " + shownFolder +
           (errno == ENOENT ? std::string(" does not exist") : ": " + std::string(std::strerror(errno)));
  if (!S_ISDIR(status.st_mode)) return "cannot be created: " + shownFolder + " is not a folder";
  // Creating a file needs both rights on its folder: writing to add the entry and searching to
  // reach it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot be created: the folder " + shownFolder + " cannot be written into";
  // pathconf returns -1 both on failure and when there is no fixed limit; NAME_MAX stands in for
  // either.
  long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = NAME_MAX;
  // The length is counted in bytes, as the limit is, so an accented letter in UTF-8 counts as two
  // or more.
  const std::size_t length = file.filename().string().size();
  if (length > static_cast<std::size_t>(most))
    return "cannot be created: its name has " + std::to_string(length) + " bytes, and a file name in its folder at most " +
           std::to_string(most);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> plannedFileFaults(const MissionPlan& plan) {
  // Works on a copy, because the files of the numbered plots are appended and the plan must stay
  // as it is.
  std::vector<PlannedFile> files = plan.files;
  if (plan.numberedPlots > 0) {
    // The last plot has the highest number and so the longest name ("_12" is longer than "_9"),
    // which makes it the strictest test of the name length. The count is limited to INT_MAX before
    // the cast, which could not represent a larger one.
    for (PlannedFile& f : plotFilesOf(plan.mission, static_cast<int>(std::min<long>(plan.numberedPlots, INT_MAX))))
      files.push_back(std::move(f));
  }
  std::vector<std::string> lines;
  for (const PlannedFile& f : files) {
    if (auto fault = plannedFileFault(f.path))
      lines.push_back(roleSubject(f) + " \"" + shownFileName(f.name, 200) + "\" " + *fault);
  }
  return lines;
}

void writeMissionCheck(const MissionCheck& c, std::ostream& out) {
  // The mission must already have been taken by the reader: the title line says so without testing
  // it. The warnings are computed by their own function and get the mission's name in front here.
  const Derived d = derivedOf(c);
  const std::string name = shownFileName(c.name);
  out << name << ": tavo run takes it; " << modelSetName(c.models.set) << " models (" << c.modelsSource
      << (c.models.earthOrientation ? ", Earth orientation from " + shownFileName(c.models.earthOrientationPath.string(), 200)
                                    : std::string())
      << ")\n";
  out << "  line  field                value            meaning [what the run makes of it]\n";
  writeValues(c, out);
  writeDerived(c, d, out);
  for (const std::string& warning : missionCheckWarnings(c)) out << name << ": warning: " << warning << '\n';
}

}  // namespace tavo
