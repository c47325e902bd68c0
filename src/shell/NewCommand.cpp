// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/NewCommand.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <system_error>

#include "astro/AngleHelpers.hpp"
#include "dosfiles/DataPath.hpp"
#include "dosfiles/DosFolderIndex.hpp"
#include "dosfiles/DosNames.hpp"
#include "input/AtmosphereFile.hpp"
#include "input/InputFields.hpp"
#include "input/MissionFile.hpp"
#include "input/MissionGuide.hpp"
#include "input/MissionTemplate.hpp"
#include "mission/DataNotes.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "orbit/SunSynchronous.hpp"
#include "outputs/ReplacedFile.hpp"
#include "shell/BatchOutputPlan.hpp"
#include "shell/BatchReadings.hpp"
#include "shell/MissionCheck.hpp"
#include "shell/MissionReading.hpp"
#include "shell/SweepFiles.hpp"

namespace tavo {

// The ranges and option names here repeat those of newOptions below, such as 1..15 for --event and
// 0..40 for --degree; the two must be changed together.
const char* const newUsageText =
    "  tavo new [--force] NAME.IN [OPTIONS]\n"
    "      Writes a complete, commented mission NAME.IN (.IN added when missing)\n"
    "      into the current folder, read back by the mission reader first; its\n"
    "      tables are NAME1.OUT .. NAME6.OUT. Without options: a circular orbit\n"
    "      at 400 km and 51.6 degrees (mean elements), 8 x 8 field, drag, Sun and\n"
    "      Moon, one day from 2024-01-01 0 h UTC, a row every 10 minutes in\n"
    "      tables 1 and 2. An existing file is replaced only with --force, and\n"
    "      only when it is a mission; never through a symbolic link.\n"
    "  --altitude=KM          a circular orbit KM above the equatorial radius\n"
    "  --inclination=DEG      its inclination\n"
    "  --sun-synchronous      the inclination at which J2 turns the orbit's plane\n"
    "                         with the Sun (for --altitude; a field of degree\n"
    "                         2 or more)\n"
    "  --elements=A,E,I,W,RAAN,NU  the initial elements instead (km, degrees)\n"
    "  --osculating           the elements are osculating (default mean)\n"
    "  --epoch=YYYY-MM-DD[THH:MM[:SS]]  the epoch, UT\n"
    "  --days=D               the run's length\n"
    "  --step=MIN             a row every MIN minutes (fixed steps)\n"
    "  --event=CODE           event mode: a row at each event of code 1..15\n"
    "                         (tavo check or docs/MISSION-FILE.md list them)\n"
    "  --threshold=X          the event threshold (degrees, km or km/s by code)\n"
    "  --every=N              event mode: a row at every N-th event (default 1)\n"
    "  --search-step=S        event mode: the search interval, s (default 60)\n"
    "  --forces=LIST          of drag, srp, sun, moon, or none (default\n"
    "                         drag,sun,moon)\n"
    "  --degree=N             degree and order of the geopotential, 0..40\n"
    "                         (default 8)\n"
    "  --site=LAT,LON[,ALT]   the ground site, degrees and metres\n"
    "  --tables=LIST          of 1..6, or none (default 1,2 and the table of the\n"
    "                         event's geometry)\n"
    "  --plot=Q               the end-of-run plot of quantity 1..28\n"
    "      Exit status 0 written, 1 the mission refused or not written, 2 bad\n"
    "      arguments, or a file of that name (without --force).\n";

namespace {

namespace fs = std::filesystem;
namespace L = missionLine;

using OptionAction = std::string (*)(NewMissionRequest& request, const std::string& value);

// One row of the option table. takesValue is what parseNewArguments checks the "=" against; apply
// stores the value in the request and returns an empty text, or the end of a message that starts
// with the argument, as in "--days=x is not a number".
struct NewOption {
  const char* name;
  bool takesValue;
  OptionAction apply;
};

std::optional<std::vector<double>> numbersOf(const std::string& text) {
  std::vector<double> values;
  for (std::string_view part : splitAtCommas(text)) {
    const std::optional<double> value = parseNumber(part);
    // One bad part loses the whole list, so a caller does not get a shortened one; how many
    // numbers there must be is for numberList to check.
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// A whole number from lowest to highest; nothing for any other text.
std::optional<int> wholeOf(const std::string& text, int lowest, int highest) {
  const std::optional<double> value = parseNumber(trimBlanks(text));
  // The range is tested on the double, before the cast, because converting a value that int cannot
  // hold is undefined. Comparing with trunc refuses 8.5 and also a NaN, which is unequal to
  // itself.
  if (!value || *value != std::trunc(*value) || *value < lowest || *value > highest) return std::nullopt;
  return static_cast<int>(*value);
}

std::string numberSetting(std::optional<std::string>& into, const std::string& value) {
  if (!parseNumber(trimBlanks(value))) return "is not a number";
  // The user's own digits are kept, less the blanks around them, and go into the mission as typed
  // instead of through a rounding to ten digits.
  into = std::string(trimBlanks(value));
  return {};
}

std::string wholeSetting(std::optional<int>& into, const std::string& value, int lowest, int highest) {
  // A refused value leaves into empty, even if an earlier use of the option had set it.
  into = wholeOf(value, lowest, highest);
  return into ? std::string() : "is not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

std::string numberList(std::optional<std::vector<double>>& into, const std::string& value, std::size_t least,
                       std::size_t most, const char* what) {
  into = numbersOf(value);
  // Both bounds are included: --site passes 2 and 3 for an optional altitude, --elements passes 6
  // and 6.
  if (into && into->size() >= least && into->size() <= most) return {};
  // A list of the wrong length must not stay behind, as setOrbit and setRun index into these lists
  // without looking at their size.
  into.reset();
  return std::string("is not ") + what;
}

// The table that parseNewArguments searches by exact name. An option given twice is applied twice,
// and the later value replaces the earlier one.
const NewOption newOptions[] = {
    {"--force", false, [](NewMissionRequest& r, const std::string&) { r.force = true; return std::string(); }},
    {"--altitude", true,
     [](NewMissionRequest& r, const std::string& v) {
       // Kept as a number, unlike the days or the step, because setOrbit adds the Earth's radius
       // to it.
       r.altitude = parseNumber(trimBlanks(v));
       return r.altitude ? std::string() : std::string("is not a number of kilometres");
     }},
    {"--inclination", true,
     [](NewMissionRequest& r, const std::string& v) {
       r.inclination = parseNumber(trimBlanks(v));
       return r.inclination ? std::string() : std::string("is not a number of degrees");
     }},
    {"--sun-synchronous", false,
     [](NewMissionRequest& r, const std::string&) { r.sunSynchronous = true; return std::string(); }},
    {"--elements", true,
     [](NewMissionRequest& r, const std::string& v) {
       return numberList(r.elements, v, 6, 6, "six numbers A,E,I,W,RAAN,NU (km and degrees)");
     }},
    {"--osculating", false, [](NewMissionRequest& r, const std::string&) { r.osculating = true; return std::string(); }},
    {"--epoch", true, [](NewMissionRequest& r, const std::string& v) { r.epoch = v; return std::string(); }},
    {"--days", true, [](NewMissionRequest& r, const std::string& v) { return numberSetting(r.days, v); }},
    {"--step", true, [](NewMissionRequest& r, const std::string& v) { return numberSetting(r.step, v); }},
    {"--event", true, [](NewMissionRequest& r, const std::string& v) { return wholeSetting(r.event, v, 1, 15); }},
    {"--threshold", true, [](NewMissionRequest& r, const std::string& v) { return numberSetting(r.threshold, v); }},
    {"--every", true, [](NewMissionRequest& r, const std::string& v) { return wholeSetting(r.every, v, 1, 32767); }},
    {"--search-step", true,
     [](NewMissionRequest& r, const std::string& v) { return numberSetting(r.searchStep, v); }},
    {"--forces", true,
     [](NewMissionRequest& r, const std::string& v) {
       // The list is made even for NONE: present but empty means that every force is off, while no
       // list at all leaves the forces of the template.
       r.forces.emplace();
       if (toUpperAscii(trimBlanks(v)) == "NONE") return std::string();
       for (std::string_view part : splitAtCommas(v)) {
         const std::string force = toUpperAscii(part);
         // The names are compared in capitals, the form in which setForcesAndOutputs looks for
         // them; the message shows the part as it was typed.
         if (force != "DRAG" && force != "SRP" && force != "SUN" && force != "MOON")
           return "names " + quotedForMessage(std::string(part)) + ", which is none of drag, srp, sun, moon";
         r.forces->push_back(force);
       }
       return std::string();
     }},
    {"--degree", true, [](NewMissionRequest& r, const std::string& v) { return wholeSetting(r.degree, v, 0, 40); }},
    {"--site", true,
     [](NewMissionRequest& r, const std::string& v) {
       return numberList(r.site, v, 2, 3, "LAT,LON or LAT,LON,ALT (degrees and metres)");
     }},
    {"--tables", true,
     [](NewMissionRequest& r, const std::string& v) {
       // As with the forces, a present but empty list is a choice of its own: it keeps out the
       // default tables 1 and 2 and the table of the event.
       r.tables.emplace();
       if (toUpperAscii(trimBlanks(v)) == "NONE") return std::string();
       for (std::string_view part : splitAtCommas(v)) {
         const std::optional<int> table = wholeOf(std::string(part), 1, 6);
         if (!table) return "names " + quotedForMessage(std::string(part)) + ", which is no table 1..6";
         r.tables->push_back(*table);
       }
       return std::string();
     }},
    {"--plot", true, [](NewMissionRequest& r, const std::string& v) { return wholeSetting(r.plot, v, 1, 28); }},
};

// Ten significant digits drop trailing zeros and small binary noise: 6778.137 is written as
// 6778.137 and 0 as 0.
std::string formatted(double x, const char* format = "%.10g") {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

std::string yesNo(bool on) { return on ? "YES" : "NO"; }

// The epoch's two lines from YYYY-MM-DD[THH:MM[:SS]].
std::optional<std::pair<std::string, std::string>> epochLines(const std::string& text) {
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0, consumed = 0;
  double seconds = 0.0;
  const char* s = text.c_str();
  // %n stores how many characters were read and is not counted in the result, hence 3. For
  // 2024-03-05T06:30 consumed is 10, the index of the T.
  if (std::sscanf(s, "%5d-%2d-%2d%n", &year, &month, &day, &consumed) != 3) return std::nullopt;
  if (s[consumed] == 'T' || s[consumed] == ' ') {
    int more = 0;
    // Reading starts behind the separator, so more counts from there. A date that ends in a bare T
    // gives no two fields and is refused.
    const int fields = std::sscanf(s + consumed + 1, "%2d:%2d%n", &hours, &minutes, &more);
    if (fields != 2) return std::nullopt;
    // The 1 is the separator: in 2024-03-05T06:30 this makes 10 + 1 + 5 = 16, the length of the
    // text.
    consumed += 1 + more;
    if (s[consumed] == ':') {
      const std::optional<double> value = parseNumber(std::string_view(s + consumed + 1));
      if (!value) return std::nullopt;
      seconds = *value;
      // The seconds took everything behind the colon, so the end test below has to see the end of
      // the text.
      consumed = static_cast<int>(text.size());
    }
  }
  // February stands with 29 days; the 29th of a common year is refused by the test below.
  static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Gregorian rule: 2000 and 2024 are leap years, 1900 and 2023 are not.
  const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // Text left over behind the date or time is refused first. The month is checked before it
  // indexes monthDays, and the negated comparison of the seconds also turns away a NaN. Seconds of
  // 60 are out, so an epoch cannot lie in a leap second.
  if (s[consumed] != '\0' || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
      (month == 2 && day == 29 && !leapYear) || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
      !(seconds >= 0.0 && seconds < 60.0))
    return std::nullopt;
  // The mission's order is month, day, year: 2024-03-05T06:30 becomes "3, 5, 2024" and "6, 30, 0".
  return std::make_pair(std::to_string(month) + ", " + std::to_string(day) + ", " + std::to_string(year),
                        std::to_string(hours) + ", " + std::to_string(minutes) + ", " + formatted(seconds));
}

// The options that a mission cannot take together, or that need another.
std::string conflictOf(const NewMissionRequest& r) {
  // The first conflict found is the one reported. These tests run before any field is set, so the
  // setters below need not ask which of two options wins.
  if (r.elements && (r.altitude || r.inclination || r.sunSynchronous))
    return "--elements gives the whole orbit: give it without --altitude, --inclination and --sun-synchronous";
  if (r.sunSynchronous && r.inclination) return "--sun-synchronous sets the inclination: give it without --inclination";
  // The plane turns with the Sun by the field's J2, which a field below degree 2 leaves out of the run.
  if (r.sunSynchronous && r.degree && *r.degree < 2)
    return "--sun-synchronous needs the J2 of the field in the run: give it with --degree=2 or more";
  // Both would go into the same field: setRun writes the count of --every into printStepMinutes
  // when there is an event.
  if (r.event && r.step)
    return "--step is the print step of fixed steps; in event mode --every=N reports every N-th event";
  if (!r.event && (r.threshold || r.every || r.searchStep))
    return "--threshold, --every and --search-step shape an event search: give --event too";
  return {};
}

// The gravity file of the mission and its J2, as the set-up reads it.
struct Gravity {
  // load.error and load.file have to be looked at before j2() is used; j2() itself returns
  // whatever the field holds.
  GravityLoad load;
  double j2() const { return load.field.j2; }
};

// Used both for --sun-synchronous and for reading the mission back, so the inclination and the
// check rest on the same way of finding the file.
Gravity gravityOf(const RunSettings& settings) { return {loadGravityModel(settings, programDataPath())}; }

// Makes one mission: text_ starts as the template, the setters write the options over its fields,
// and readBack tests the finished bytes. Fields stay set, so an object serves for one make(). The
// request is held by reference and must outlive it.
class MissionMaker {
 public:
  MissionMaker(const NewMissionRequest& request, std::string name)
      : r_(request), name_(std::move(name)), stem_(toUpperAscii(missionStem(name_))) {}

  NewMission make() {
    NewMission made;
    made.name = name_;
    made.error = conflictOf(r_);
    // The steps stop at the first that fails. The comma runs setForcesAndOutputs, which cannot
    // fail by result, before readBack, which must come last because it takes the bytes of the
    // finished text.
    if (made.error.empty() && setRun(made.error) && setOrbit(made) && (setForcesAndOutputs(), readBack(made)))
      return made;
    // A failure that set no status is one of the arguments, 2. setOrbit and readBack set 1
    // themselves when the mission cannot be made or would be refused.
    if (made.status == 0) made.status = 2;
    return made;
  }

 private:
  void set(const char* field, const std::string& value) {
    // The field name must be one that findMissionField knows, since its result is used at once. A
    // value that the text does not take is thrown, not returned.
    if (auto problem = text_.set(*findMissionField(field), value))
      throw std::logic_error("the new mission's " + std::string(field) + ": " + *problem);
  }

  // Reads the text as it stands at the moment of the call: the template's value until set() has
  // replaced it.
  std::string value(int line) const { return std::string(trimBlanks(text_.line(line))); }

  // Options that were not given leave the template's values in place, so each block here writes
  // only what was asked for.
  bool setRun(std::string& error) {
    if (r_.epoch) {
      const auto lines = epochLines(*r_.epoch);
      if (!lines) {
        error = "tavo new: --epoch=" + *r_.epoch + " is not a date YYYY-MM-DD with an optional THH:MM or THH:MM:SS";
        return false;
      }
      set("epochDate", lines->first);
      set("epochTimeOfDay", lines->second);
    }
    if (r_.days) set("durationDays", *r_.days);
    if (r_.step) set("printStepMinutes", *r_.step);
    // In event mode the print step field counts events instead of minutes: --every=3 writes 3, and
    // without --every it is 1, a row at each event.
    if (r_.event) {
      set("printMode", "EVENT");
      set("eventCode", std::to_string(*r_.event));
      set("printStepMinutes", std::to_string(r_.every.value_or(1)));
    }
    if (r_.threshold) set("eventThreshold", *r_.threshold);
    if (r_.searchStep) set("searchStep", *r_.searchStep);
    if (r_.site) {
      set("siteLatitude", formatted((*r_.site)[0]));
      set("siteLongitude", formatted((*r_.site)[1]));
      // Without a third number the altitude of the template's site stays.
      if (r_.site->size() > 2) set("siteAltitude", formatted((*r_.site)[2]));
    }
    return true;
  }

  // False with made's error and status when the orbit asked for cannot be made.
  bool setOrbit(NewMission& made) {
    // Order and degree are set alike, so the field is square: --degree=4 gives 4 x 4.
    if (r_.degree) {
      set("gravityMaxDegree", std::to_string(*r_.degree));
      set("gravityMaxOrder", std::to_string(*r_.degree));
    }
    // Mean elements are turned into osculating ones with J2, which a field
    // below degree 2 does not have.
    const bool mean = !r_.osculating && r_.degree.value_or(2) >= 2;
    set("initialElementsKind", mean ? "MEAN" : "OSCULATING");
    if (r_.elements) {
      // The names follow the order of --elements, A,E,I,W,RAAN,NU; numberList has made sure that
      // there are six numbers. Changing one order without the other would put values into the
      // wrong fields.
      const char* names[] = {"semimajorAxis", "eccentricity", "inclination", "argumentOfPerigee", "raan", "trueAnomaly"};
      for (std::size_t k = 0; k < 6; ++k) set(names[k], formatted((*r_.elements)[k]));
      return true;
    }
    const double earthRadius = *parseNumber(value(L::earthRadius));
    // With a radius of 6378.137 km in the text, --altitude=700 gives 7078.137 km. Without the
    // option the template's own height is taken, so its semimajor axis comes out again.
    const double a = earthRadius + r_.altitude.value_or(*parseNumber(value(L::semimajorAxis)) - earthRadius);
    set("semimajorAxis", formatted(a));
    if (r_.inclination) set("inclination", formatted(*r_.inclination));
    if (!r_.sunSynchronous) return true;
    RunSettings settings;
    // The gravity file named in the template is the one that the new mission will use, so J2 is
    // taken from there.
    settings.gravityFileName = value(L::gravityFileName);
    const Gravity gravity = gravityOf(settings);
    // Set ahead for the two refusals below, which are no faults of the command line's form; it
    // goes back to 0 once the inclination is found.
    made.status = 1;
    // The negated comparison refuses a J2 of zero, a negative one and a NaN alike.
    if (!gravity.load.file || gravity.load.error || !(gravity.j2() > 0.0)) {
      made.error = "tavo new: --sun-synchronous needs the J2 of the gravity file " + shownFileName(settings.gravityFileName) +
              ", which is found neither here nor in the data folders";
      return false;
    }
    const std::optional<double> inclination =
        sunSynchronousInclination(a, 0.0, *parseNumber(value(L::mu)), earthRadius, gravity.j2());
    if (!inclination) {
      made.error = "tavo new: no inclination makes an orbit at " + formatted(a - earthRadius) +
              " km sun-synchronous: J2 turns the plane of so high an orbit too slowly";
      return false;
    }
    set("inclination", formatted(*inclination * radiansToDegrees, "%.4f"));
    // make() returns the mission as it is when every step succeeds, so a 1 left here would make
    // runNew report a failure.
    made.status = 0;
    return true;
  }

  void setForcesAndOutputs() {
    if (r_.forces) {
      auto on = [this](const char* force) {
        // The list elements are strings, so this compares the letters, not the pointers.
        return std::find(r_.forces->begin(), r_.forces->end(), force) != r_.forces->end();
      };
      set("dragEnabled", yesNo(on("DRAG")));
      set("srpEnabled", yesNo(on("SRP")));
      set("sunGravityEnabled", yesNo(on("SUN")));
      set("moonGravityEnabled", yesNo(on("MOON")));
    }
    // Copied, since the table of the event may be added to the default below.
    std::vector<int> tables = r_.tables.value_or(std::vector<int>{1, 2});
    if (!r_.tables && r_.event) {
      // The table whose rows carry the texts of the event (rise, set, entrance, exit).
      const EventGeometry geometry = eventKind(eventCodeOf(static_cast<std::int16_t>(*r_.event))).geometry;
      // A table that is in the list already may be added again; the loop below only asks whether a
      // number occurs.
      for (OutputTable table : outputTables)
        if (geometry != EventGeometry::none && outputTableKind(table).geometry == geometry)
          tables.push_back(tableNumber(table));
    }
    // Every table's field is written, NO as well as YES, so nothing of the template's own choice
    // remains.
    for (int k = 1; k <= outputTableCount; ++k) {
      const bool on = std::find(tables.begin(), tables.end(), k) != tables.end();
      set(("outputFile" + std::to_string(k) + "Enabled").c_str(), yesNo(on));
    }
    if (r_.plot) {
      set("plotsEnabled", "YES");
      set("plotQuantity", std::to_string(*r_.plot));
    }
  }

  // The mission read as a run reads it: the reader from memory, the gravity
  // file, the initial orbit; and what tavo check would warn of.
  bool readBack(NewMission& made) {
    // The bytes read back here are the very ones that runNew writes, so the file holds what was
    // tested.
    made.bytes = text_.bytes();
    const std::string& bytes = made.bytes;
    MissionCheck check;
    MissionReadResult read = readMissionText(name_, bytes, check.settings);
    std::optional<Gravity> gravity;
    // The gravity file is loaded for a text that the reader took, and its error goes into
    // read.error, so that one test below covers all three stages.
    if (read.ok()) {
      gravity = gravityOf(check.settings);
      read.error = gravity->load.error;
    }
    // ok() is asked again because the gravity load may have set an error. When it holds, gravity
    // has been filled, which makes the dereference valid.
    if (read.ok()) read.error = setInitialOrbit(check.settings, gravity->j2(), check.osculating);
    if (read.error) {
      made.error = "tavo new: the mission would be refused: " + read.error->message() + "; nothing was written";
      made.status = 1;
      return false;
    }
    check.name = name_;
    check.text = text_;
    check.j2 = gravity->j2();
    check.gravityFile = gravity->load.file;
    const BatchReadings readings;
    check.atmosphereFile = readings.atmosphereFile();
    // The false stands for a field kept in memory from an earlier mission, which this command does
    // not have.
    check.dataNotes = missingDataNotes(check.settings, gravity->load.file.has_value(), false, readings.atmosphere());
    const MissionPlan plan =
        planMission(name_, check.settings, runModelsOf(check.settings, check.j2).intervalCount(), true, {});
    // Faults of the planned output files refuse the mission now instead of in its run; the first
    // is the one told.
    if (const std::vector<std::string> faults = plannedFileFaults(plan); !faults.empty()) {
      made.error = "tavo new: the mission's run would fail: " + faults.front() + "; nothing was written";
      made.status = 1;
      return false;
    }
    check.numberedPlots = plan.numberedPlots;
    made.warnings = missionCheckWarnings(check);
    return true;
  }

  // Static because the initialiser of text_ calls it while the object is still being built. The
  // arguments are joined on a single header line, which relies on parseNewArguments having refused
  // control characters.
  static std::vector<std::string> headerOf(const NewMissionRequest& r, const std::string& name) {
    std::string command = "tavo new";
    for (const std::string& a : r.arguments) command += " " + a;
    return {"TAVO mission " + name + ", written by tavo new:",
            command,
            "",
            "The values stand at fixed lines (10, 14, 17, ..., 218); every other line is free text.",
            "tavo check " + name + " says what each value means and what the run makes of it;",
            "docs/MISSION-FILE.md describes every line."};
  }

  // Members are initialised in the order they are declared: text_ is built from r_, name_ and
  // stem_ and has to stay behind them.
  const NewMissionRequest& r_;
  std::string name_, stem_;
  MissionText text_ = newMissionText(headerOf(r_, name_), stem_);
};

}  // namespace

bool parseNewArguments(const std::vector<std::string>& arguments, NewMissionRequest& request, std::string& error) {
  bool optionsEnded = false;
  std::vector<std::string> names;
  for (const std::string& a : arguments) {
    // The arguments are copied into the mission's header, where a line break would push the values
    // off their fixed lines. The cast keeps bytes above 0x7f from counting as negative and so as
    // control characters.
    if (std::any_of(a.begin(), a.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
      error = "tavo new: expected arguments without control characters, found " + quotedForMessage(a, 100);
      return false;
    }
    // Recorded before it is interpreted, so the header shows the command in full, with the mission
    // name and a "--".
    request.arguments.push_back(a);
    // Behind "--" everything is a name, which lets a name begin with a dash; a second "--" is then
    // a name too.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and an empty argument count as names, not as options.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      names.push_back(a);
      continue;
    }
    const std::size_t equals = a.find('=');
    // Without an "=" equals is npos and substr takes the whole argument.
    const std::string name = a.substr(0, equals);
    const auto option = std::find_if(std::begin(newOptions), std::end(newOptions),
                                     [&](const NewOption& o) { return name == o.name; });
    if (option == std::end(newOptions)) {
      error = "tavo new: unknown option " + name + " (try tavo new --help)";
      return false;
    }
    // The two must agree: --days without a value and --force=1 are both refused. --days= counts as
    // having a value, the empty text, which is left to apply.
    if (option->takesValue != (equals != std::string::npos)) {
      error = "tavo new: " + name + (option->takesValue ? " needs a value: " + name + "=VALUE" : " takes no value");
      return false;
    }
    // The cut is at the first "=", so any later one belongs to the value.
    const std::string value = equals == std::string::npos ? std::string() : a.substr(equals + 1);
    if (const std::string why = option->apply(request, value); !why.empty()) {
      error = "tavo new: " + a + " " + why;
      return false;
    }
  }
  // Checked after the loop, so a bad option is reported before a missing or a second name.
  if (names.size() != 1) {
    error = "tavo new: expected one mission name: tavo new [--force] NAME.IN [OPTIONS]";
    return false;
  }
  request.name = names[0];
  return true;
}

// Works in memory and writes no file. A refused name comes back as given, with status 2 and the
// reason from sweepMissionName.
NewMission makeNewMission(const NewMissionRequest& request) {
  std::string problem;
  const std::string name = sweepMissionName(request.name, problem);
  if (name.empty())
    return {request.name, {}, {}, "tavo new: the mission name " + quotedForMessage(request.name) + " " + problem, 2};
  return MissionMaker(request, name).make();
}

namespace {

// Where the mission goes: a new file, or (--force) the mission of that name
// in any letter case; never through a symbolic link, which leads elsewhere.
// Empty with the refusal in why when it cannot go there.
std::string destinationOf(const std::string& name, bool force, std::string& why) {
  const DosFolderIndex folder;
  std::error_code ec;
  // symlink_status looks at the link itself, where status would follow it. The test comes before
  // the one for --force, which therefore does not open the way through a link.
  if (const auto entry = folder.findName(name); entry && fs::is_symlink(fs::symlink_status(*entry, ec))) {
    why = shownFileName(entry->string()) + " is a symbolic link; tavo new writes a file of its own, never through a link";
    return {};
  }
  const auto existing = folder.findEntry(name);
  if (!existing) return name;
  const std::string shown = shownFileName(existing->string());
  // Filled by the reading and then dropped: the file is read to learn whether it is a mission at
  // all.
  RunSettings settings;
  if (!force) {
    why = shown + " exists already; tavo new --force replaces it";
  } else if (!readMissionFile(existing->string(), settings).ok()) {
    why = shown + " exists and is not a mission that the reader takes; tavo new --force replaces missions only";
  } else {
    // The name as the folder has it, so that a new LEO.IN replaces an existing leo.in instead of
    // standing beside it.
    return existing->string();
  }
  return {};
}

// Writes bytes whole into a temporary beside path and puts it in place.
ReplacementFault writeWhole(const std::string& path, const std::string& bytes) {
  ReplacedFile file(path);
  ReplacementFault fault = file.open();
  // Cleared so that a value left by an earlier call is not taken for the reason of a short write.
  errno = 0;
  // Nothing is written when open() failed. A count below the size means that the bytes did not all
  // go out.
  const bool whole = !fault && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) == bytes.size();
  // Saved before finish(), whose own calls may change errno.
  const int writeError = errno;  // the system's reason (a full disk, the file size limit)
  if (!fault) {
    // Called after a short write as well, but the write's failure is then the one reported, with
    // EIO when the system gave no reason.
    const ReplacementFault finished = file.finish();
    fault = whole ? finished
                  : ReplacementFault{ReplacementFault::What::system, FileKind::regular,
                                     writeError != 0 ? writeError : EIO, "written"};
  }
  // The commit is reached only by a temporary that was opened, written and finished without a
  // fault.
  return fault ? fault : file.commit();
}

}  // namespace

// The mission is made and tested in memory before a destination is looked for, so a refused one
// writes nothing. Status 2 also covers a destination that is taken or is a link.
int runNew(const NewMissionRequest& request, std::ostream& out, std::ostream& err) {
  const NewMission made = makeNewMission(request);
  if (made.status != 0) {
    err << made.error << '\n';
    return made.status;
  }
  std::string why;
  const std::string path = destinationOf(made.name, request.force, why);
  if (path.empty()) {
    err << "tavo new: " << why << "; nothing was written\n";
    return 2;
  }
  if (const ReplacementFault fault = writeWhole(path, made.bytes)) {
    std::string text = replacementFaultText(fault);
    // The full stop goes because the sentence continues with "; nothing was written".
    if (!text.empty() && text.back() == '.') text.pop_back();
    err << "tavo new: " << shownFileName(path) << " " << text << "; nothing was written\n";
    return 1;
  }
  // Warnings are given once the file is in place and do not change the status. They go to err,
  // which leaves out with the one line that names the file.
  for (const std::string& warning : made.warnings) err << shownFileName(made.name) << ": warning: " << warning << '\n';
  out << "wrote " << path << '\n' << std::flush;
  // The flush above brings a failed output to light: status 3 says that the message was lost,
  // though the mission is written.
  return out ? 0 : 3;
}

int runNewCommand(const std::vector<std::string>& arguments) {
  // Help is recognised as the first argument only; further on, --help is an unknown option like
  // any other.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << newUsageText << std::flush;
    return std::cout ? 0 : 3;
  }
  NewMissionRequest request;
  std::string error;
  if (!parseNewArguments(arguments, request, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  try {
    return runNew(request, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "tavo new: out of memory; nothing was written\n";
  }
  return 1;
}

}  // namespace tavo
