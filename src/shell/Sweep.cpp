/*
 * Makes a series of mission files from one template and a CSV table, one per data row. The Sweep
 * class runs fixed stages that hand their results on through its members: read the template, read
 * the table, build the rows in memory, read each one back from a scratch folder, compare the
 * names, then write. A stage that returns a nonzero status ends the run, so a refusal in the
 * stages before the last leaves the current folder as it was. Argument parsing, the field list and
 * the CSV parser stand apart from the class and keep no state.
 */
#include "shell/Sweep.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "dosfiles/DosFiles.hpp"
#include "dosfiles/DosNames.hpp"
#include "shell/FileIdentity.hpp"
#include "input/InputFields.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "input/MissionTemplate.hpp"
#include "dosfiles/DosFiles.hpp"
#include "shell/MissionReading.hpp"

namespace tavo {

const char* const sweepUsageText =
    "  tavo sweep [--force] TEMPLATE.IN PARAMS.csv\n"
    "      Writes one mission file per row of PARAMS.csv into the current folder:\n"
    "      the template with the fields named in the CSV header replaced (an\n"
    "      empty cell keeps the template's value). A column \"mission\" names each\n"
    "      row's file, else row r is TEMPLATE_r.IN. Output tables are renamed\n"
    "      after their mission (MISSION_LEO1.OUT for the template's LEO1.OUT)\n"
    "      unless outputFile1Name .. outputFile6Name columns name them. Every\n"
    "      mission is checked with the mission reader before any is written;\n"
    "      existing mission files are replaced only with --force. Prints the\n"
    "      names written, one a line. tavo sweep --fields lists the field names.\n"
    "      Exit status 0 written, 1 the template, the table or a row refused,\n"
    "      2 bad arguments, names that collide or files that exist.\n";

namespace {

namespace fs = std::filesystem;
namespace L = missionLine;

// Each entry gives the column name, the template line it sets, which comma-separated value of that
// line it is (0 for the whole line), how many values the line has, and the text for the list and
// messages. Sweep keeps pointers into this vector, so it must not change after it is built.
const std::vector<SweepField> fields = [] {
  std::vector<SweepField> f = {
      {"epochDate", L::epochDate, 0, 3, "month, day, year (in quotes: \"1, 5, 1994\")"},
      {"epochMonth", L::epochDate, 1, 3, "month of the epoch"},
      {"epochDay", L::epochDate, 2, 3, "day of the epoch"},
      {"epochYear", L::epochDate, 3, 3, "year of the epoch"},
      {"epochTimeOfDay", L::epochTimeOfDay, 0, 3, "hours, minutes, seconds UT (in quotes)"},
      {"epochHours", L::epochTimeOfDay, 1, 3, "hours of the epoch, UT"},
      {"epochMinutes", L::epochTimeOfDay, 2, 3, "minutes of the epoch"},
      {"epochSeconds", L::epochTimeOfDay, 3, 3, "seconds of the epoch"},
      {"durationDays", L::durationDays, 0, 1, "length of the run, days"},
      {"printMode", L::printMode, 0, 1, "EVENT, or anything else for fixed steps"},
      {"printStepMinutes", L::printStepMinutes, 0, 1, "print step, minutes"},
      {"eventCode", L::eventCode, 0, 1, "event code 1..15"},
      {"eventThreshold", L::eventThreshold, 0, 1, "event threshold (degrees, km or km/s)"},
      {"searchStep", L::searchStep, 0, 1, "event search step, s"},
      {"integrationTolerance", L::integrationTolerance, 0, 1, "integration tolerance"},
      {"rootTolerance", L::rootTolerance, 0, 1, "root-finder tolerance, s"},
      {"siteLatitude", L::siteLatitude, 0, 1, "ground-site geodetic latitude, degrees"},
      {"siteLongitude", L::siteLongitude, 0, 1, "ground-site east longitude, degrees"},
      {"siteAltitude", L::siteAltitude, 0, 1, "ground-site altitude, m"},
      {"initialElementsKind", L::initialElementsKind, 0, 1, "OSCULATING or MEAN"},
      {"outputElementsKind", L::outputElementsKind, 0, 1, "OSCULATING or MEAN"},
      {"semimajorAxis", L::semimajorAxis, 0, 1, "semimajor axis, km"},
      {"eccentricity", L::eccentricity, 0, 1, "eccentricity"},
      {"inclination", L::inclination, 0, 1, "inclination, degrees"},
      {"argumentOfPerigee", L::argumentOfPerigee, 0, 1, "argument of perigee, degrees"},
      {"raan", L::raan, 0, 1, "right ascension of the ascending node, degrees"},
      {"trueAnomaly", L::trueAnomaly, 0, 1, "true anomaly, degrees"},
      {"gravityFileName", L::gravityFileName, 0, 1, "gravity coefficient file"},
      {"gravityMaxDegree", L::gravityMaxDegree, 0, 1, "largest degree of the field"},
      {"gravityMaxOrder", L::gravityMaxOrder, 0, 1, "largest order of the field"},
      {"mu", L::mu, 0, 1, "gravitational parameter, km^3/s^2"},
      {"earthRadius", L::earthRadius, 0, 1, "equatorial radius, km"},
      {"inverseFlattening", L::inverseFlattening, 0, 1, "inverse flattening"},
      {"dragEnabled", L::dragEnabled, 0, 1, "YES turns drag on"},
      {"dragCoefficient", L::dragCoefficient, 0, 1, "drag coefficient"},
      {"dragArea", L::dragArea, 0, 1, "drag area, m^2"},
      {"spacecraftMass", L::spacecraftMass, 0, 1, "mass, kg"},
      {"atmosphereModel", L::atmosphereModel, 0, 1, "1 U.S. 1976, 2 Jacchia 1970"},
      {"solarFlux", L::solarFlux, 0, 1, "solar flux"},
      {"solarFluxAverage", L::solarFluxAverage, 0, 1, "averaged solar flux"},
      {"geomagneticIndex", L::geomagneticIndex, 0, 1, "geomagnetic index"},
      {"srpEnabled", L::srpEnabled, 0, 1, "YES turns radiation pressure on"},
      {"srpCoefficient", L::srpCoefficient, 0, 1, "reflectivity coefficient"},
      {"srpArea", L::srpArea, 0, 1, "exposed area, m^2"},
      {"sunGravityEnabled", L::sunGravityEnabled, 0, 1, "YES turns Sun gravity on"},
      {"moonGravityEnabled", L::moonGravityEnabled, 0, 1, "YES turns Moon gravity on"},
      {"summaryEnabled", L::summaryEnabled, 0, 1, "YES shows summary screens"},
      {"summaryPauseSeconds", L::summaryPauseSeconds, 0, 1, "summary pause, s"},
      {"plotsEnabled", L::plotsEnabled, 0, 1, "YES draws the end-of-run plot"},
      {"plotQuantity", L::plotQuantity, 0, 1, "plot quantity 1..28"},
  };
  static const char* const switches[] = {"outputFile1Enabled", "outputFile2Enabled", "outputFile3Enabled",
                                          "outputFile4Enabled", "outputFile5Enabled", "outputFile6Enabled"};
  static const char* const names[] = {"outputFile1Name", "outputFile2Name", "outputFile3Name",
                                      "outputFile4Name", "outputFile5Name", "outputFile6Name"};
  for (int k = 1; k <= 6; ++k) {
    f.push_back({switches[k - 1], L::outputFileSwitch(k), 0, 1, "YES writes this output table"});
    f.push_back({names[k - 1], L::outputFileName(k), 0, 1, "name of this output table"});
  }
  return f;
}();

constexpr const char* missionColumn = "mission";

// A line of a file with its line end ("\r\n", "\n" or none), kept so that a
// mission keeps the template's bytes everywhere the sweep does not write.
struct RawLine {
  std::string text;
  std::string end;
};

// Splits without losing a byte: "A\r\nB" becomes A with "\r\n" and B with no end, and joinedText
// puts the same bytes together again. A line end at the close of the file adds no empty line after
// it.
std::vector<RawLine> splitRawLines(const std::string& bytes) {
  std::vector<RawLine> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t nl = bytes.find('\n', at);
    RawLine line;
    if (nl == std::string::npos) {
      line.text = bytes.substr(at);
      at = bytes.size();
    } else {
      line.text = bytes.substr(at, nl - at);
      line.end = "\n";
      at = nl + 1;
    }
    // A '\r' counts as part of the line end when a '\n' follows; one at the very end of the file
    // stays in the text.
    if (!line.text.empty() && line.text.back() == '\r' && !line.end.empty()) {
      line.text.pop_back();
      line.end = "\r\n";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Binary mode keeps the line ends as they are on disk. An empty file yields an empty string, while
// one that cannot be opened or read yields nullopt.
std::optional<std::string> readWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// The comparison key of a file name as DOS compares names: letter case and
// the folder separator do not count, nor the way to the current folder.
std::string nameKey(const std::string& name) { return fileIdentity(name); }

// name split at its last folder separator: (folder with the separator, file).
std::pair<std::string, std::string> splitFolderPart(const std::string& name) {
  // Both separators are accepted, so "OUT\LEO1.OUT" splits into "OUT\" and "LEO1.OUT".
  const std::size_t cut = name.find_last_of("/\\");
  if (cut == std::string::npos) return {"", name};
  return {name.substr(0, cut + 1), name.substr(cut + 1)};
}

// file split at its last '.': (stem, extension with the dot).
std::pair<std::string, std::string> splitExtension(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  // A dot in first place starts no extension: ".IN" is all stem.
  if (dot == std::string::npos || dot == 0) return {file, ""};
  return {file.substr(0, dot), file.substr(dot)};
}

// The cast to unsigned keeps bytes from 0x80 up, as in accented letters, from comparing as
// negative and being taken for control characters.
bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The template's value line with field f set to value.
std::string withValue(const std::string& line, const SweepField& f, const std::string& value) {
  // A whole-line field replaces the text outright. Otherwise the line is cut at its commas and one
  // value is exchanged: setting part 2 of "1, 5, 1994" to 7 gives "1, 7, 1994".
  if (f.part == 0) return value;
  std::vector<std::string> parts;
  std::string_view rest = line;
  for (;;) {
    const std::size_t comma = rest.find(',');
    parts.emplace_back(trimBlanks(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // A line with too few values is padded with empty ones up to the field's count, which makes the
  // index below valid; values beyond that count are kept.
  parts.resize(static_cast<std::size_t>(std::max<int>(f.parts, static_cast<int>(parts.size()))));
  parts[static_cast<std::size_t>(f.part - 1)] = value;
  std::string joined;
  for (std::size_t k = 0; k < parts.size(); ++k) joined += (k ? ", " : "") + parts[k];
  return joined;
}

std::string joinedText(const std::vector<RawLine>& lines) {
  std::string text;
  for (const RawLine& line : lines) text += line.text + line.end;
  return text;
}

// One mission of the sweep.
struct SweepRow {
  // The line of the CSV table where the row starts, used in messages; it differs from the row
  // number when the table has blank lines or quoted line breaks.
  int csvLine = 0;
  std::string missionName;
  std::vector<RawLine> lines;
  std::vector<std::string> tableNames;  // the enabled tables, as the mission names them
  // Filled by checkRows from the reader's result, for the name comparison in checkNames.
  std::optional<fs::path> gravityFile;
};

// A temporary folder, removed with what it holds when it goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the X's inside this string with the name it chose. If it fails, path_ stays
    // empty, which is how checkRows notices.
    std::string pattern = (fs::temp_directory_path() / "tavo-sweep-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code form of remove_all reports a failed removal through ec instead of throwing a
    // filesystem error out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Writes text into path through a temporary file beside it, so that a
// failure leaves no half-written mission.
bool writeFileWhole(const fs::path& path, const std::string& text, std::string& error) {
  // The temporary file lies in the target's own folder so that the rename stays within one file
  // system. The process id keeps two sweeps running at once from sharing it; LEO.IN is first
  // written as ".LEO.IN.sweep-" and that number.
  const fs::path temporary = path.parent_path() / ("." + path.filename().string() + ".sweep-" + std::to_string(::getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also sees an error that appears only when the
    // last bytes go out.
    out.close();
    if (!out) {
      error = "cannot be written";
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  // Renaming replaces an existing file of that name in one step; until then the old content stays
  // in place.
  fs::rename(temporary, path, ec);
  if (ec) {
    error = "cannot be written: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

class Sweep {
 public:
  // The request and both streams are held by reference and must outlive the object.
  Sweep(const SweepRequest& request, std::ostream& out, std::ostream& err)
      : request_(request), out_(out), err_(err), csvShown_(shownFileName(request.tableName)) {}

  // Each stage relies on the ones before it: makeRows indexes cells by the columns readTable
  // accepted, and checkNames needs the table and gravity file names that checkRows takes from the
  // reader.
  int run() {
    if (int status = readTemplate()) return status;
    if (int status = readTable()) return status;
    if (int status = makeRows()) return status;
    if (int status = checkRows()) return status;
    if (int status = checkNames()) return status;
    return writeRows();
  }

 private:
  // Prints the message and hands the status back, so a stage can report and leave in one return
  // statement.
  int refuse(int status, const std::string& message) {
    err_ << message << '\n';
    return status;
  }
  std::string atLine(int line) const { return csvShown_ + " line " + std::to_string(line) + ": "; }

  int readTemplate() {
    // The reader names the template's own faults with their line.
    RunSettings settings;
    GravityField gravity;
    OrbitalElements elements;
    const MissionReadResult read =
        readMission(request_.templateName, settings, gravity, elements, programMissionReadOptions());
    if (read.error) return refuse(sweepInputRefused, "template " + read.error->message());
    // The raw bytes are read again from the path the reader found, because the settings it filled
    // in do not hold the text that the missions are to copy.
    templatePath_ = *read.missionFile;
    const std::optional<std::string> bytes = readWholeFile(templatePath_);
    if (!bytes) return refuse(sweepInputRefused, shownFileName(request_.templateName) + ": the file cannot be read");
    templateLines_ = splitRawLines(*bytes);
    // Gives the missions their default name: "runs/LEO.IN" leaves the stem LEO.
    templateStem_ = splitExtension(fs::path(request_.templateName).filename().string()).first;
    return 0;
  }

  int readTable() {
    const std::optional<fs::path> path = findDosFile(request_.tableName);
    // When no regular file is found, a second lookup tells a name that is something else, such as
    // a folder, from one that does not exist.
    if (!path) {
      const auto entry = findDosEntry(request_.tableName);
      return refuse(sweepInputRefused, csvShown_ + (entry ? ": the file is " + entryKindWords(*entry) + ", not a regular file"
                                                          : std::string(": the file cannot be found")));
    }
    tablePath_ = *path;
    const std::optional<std::string> text = readWholeFile(tablePath_);
    if (!text) return refuse(sweepInputRefused, csvShown_ + ": the file cannot be read");
    int errorLine = 0;
    std::string error;
    if (!parseCsv(*text, records_, errorLine, error)) return refuse(sweepInputRefused, atLine(errorLine) + error);
    // Tested before the header is taken, since front() on an empty vector is undefined.
    if (records_.empty()) return refuse(sweepInputRefused, csvShown_ + ": the table is empty; its first line names the fields");
    if (records_.size() == 1)
      return refuse(sweepInputRefused, csvShown_ + ": the table has a header but no rows; each row makes one mission");

    const CsvRecord& header = records_.front();
    std::map<std::string, std::size_t> seen;  // upper-case name -> column
    std::map<int, std::string> lineOwner;      // whole-line field of a template line
    for (std::size_t column = 0; column < header.fields.size(); ++column) {
      const std::string name(trimBlanks(header.fields[column]));
      // Names are compared in upper case, so "Mu" and "MU" are the same column and count as named
      // twice.
      const std::string key = toUpperAscii(name);
      if (name.empty()) return refuse(sweepInputRefused, atLine(header.lineNumber) + "column " + std::to_string(column + 1) + " has no field name");
      if (seen.count(key))
        return refuse(sweepInputRefused, atLine(header.lineNumber) + "the field \"" + name + "\" is named twice");
      seen[key] = column;
      // The mission column names the file and sets no template line, so it is kept apart from
      // columns_.
      if (key == toUpperAscii(missionColumn)) {
        missionColumn_ = column;
        continue;
      }
      const auto f = std::find_if(fields.begin(), fields.end(),
                                  [&](const SweepField& field) { return toUpperAscii(field.name) == key; });
      if (f == fields.end())
        return refuse(sweepInputRefused, atLine(header.lineNumber) + "\"" + name +
                                             "\" is not a field of a mission (tavo sweep --fields lists them)");
      // A whole value line and one of its values cannot both be set.
      const std::string shape = f->part == 0 ? "whole" : "part";
      // Two columns may share a template line only when both set single values of it. epochDay
      // beside epochMonth is accepted; epochDay beside epochDate is refused, because the result
      // would depend on the order of the columns.
      if (auto other = lineOwner.find(f->line); other != lineOwner.end() && (other->second != shape || shape == "whole"))
        return refuse(sweepInputRefused, atLine(header.lineNumber) + "the field \"" + name +
                                             "\" sets line " + std::to_string(f->line) +
                                             " of the mission, which another column sets too");
      lineOwner[f->line] = shape;
      columns_.push_back({column, &*f});
      // The column's presence in the header is what counts. makeRows then leaves that table's name
      // alone in every row, so an empty cell keeps the template's name.
      for (int k = 1; k <= 6; ++k)
        if (f->line == L::outputFileName(k)) tableNamesGiven_[static_cast<std::size_t>(k - 1)] = true;
    }
    // With equal field counts, makeRows can index each record by the header's column numbers
    // without a further check.
    for (std::size_t r = 1; r < records_.size(); ++r) {
      const CsvRecord& record = records_[r];
      if (record.fields.size() != header.fields.size())
        return refuse(sweepInputRefused, atLine(record.lineNumber) + "expected " + std::to_string(header.fields.size()) +
                                             " fields as in the header, found " + std::to_string(record.fields.size()));
    }
    return 0;
  }

  // Builds each mission as a copy of the template's lines with the row's values put in. Nothing is
  // written here; the rows wait in rows_ for the checks.
  int makeRows() {
    const std::size_t count = records_.size() - 1;
    // Numbers are padded to the width of the row count so that the files sort in row order: with
    // 12 rows, row 3 of LEO.IN becomes LEO_03.IN.
    const std::size_t digits = std::to_string(count).size();
    for (std::size_t r = 1; r <= count; ++r) {
      const CsvRecord& record = records_[r];
      SweepRow row;
      row.csvLine = record.lineNumber;
      row.lines = templateLines_;
      for (const auto& [column, f] : columns_) {
        const std::string value(trimBlanks(record.fields[column]));
        if (value.empty()) continue;
        // A quoted cell may contain a line break, which would add a line to the mission and shift
        // every value after it.
        if (hasControlCharacter(value))
          return refuse(sweepInputRefused, atLine(record.lineNumber) + f->name +
                                               ": a value must be one line without control characters");
        // A comma inside a single value would push the later values of the line one place along.
        // Whole-line fields such as epochDate may contain commas.
        if (f->part != 0 && value.find(',') != std::string::npos)
          return refuse(sweepInputRefused, atLine(record.lineNumber) + f->name + ": expected one value, found " +
                                               quotedForMessage(value) + " (" + f->meaning + ")");
        // Template lines are counted from 1, the vector from 0. Two columns for parts of one line
        // work in turn, the second on the text the first left.
        RawLine& line = row.lines[static_cast<std::size_t>(f->line - 1)];
        line.text = withValue(line.text, *f, value);
      }
      std::string name;
      if (missionColumn_) name = std::string(trimBlanks(record.fields[*missionColumn_]));
      if (name.empty()) {
        std::string number = std::to_string(r);
        number.insert(0, digits - number.size(), '0');
        name = templateStem_ + "_" + number + ".IN";
      } else {
        // Missions go into the current folder, and checkRows joins the same name to its scratch
        // folder, so a name with a folder part could lead outside both.
        if (hasControlCharacter(name) || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
          return refuse(sweepInputRefused, atLine(record.lineNumber) + "the mission name " + quotedForMessage(name) +
                                               " must be a file name without a folder or control characters");
        // "LEO" becomes LEO.IN, while "LEO.TXT" keeps its own extension.
        if (splitExtension(name).second.empty()) name += ".IN";
      }
      row.missionName = name;
      // Tables take their mission's name unless the table names them.
      const std::string missionStem = splitExtension(name).first;
      // Runs after the mission name is settled because the new table names are built from it.
      // Disabled tables are renamed as well.
      for (int k = 1; k <= 6; ++k) {
        if (tableNamesGiven_[static_cast<std::size_t>(k - 1)]) continue;
        RawLine& line = row.lines[static_cast<std::size_t>(L::outputFileName(k) - 1)];
        const std::string current(trimBlanks(line.text));
        // An empty table name stays empty and does not turn into a bare mission prefix.
        if (current.empty()) continue;
        const auto [folder, file] = splitFolderPart(current);
        // The prefix goes after the folder: for mission M3.IN, "OUT\LEO1.OUT" becomes
        // "OUT\M3_LEO1.OUT".
        line.text = folder + missionStem + "_" + file;
      }
      rows_.push_back(std::move(row));
    }
    return 0;
  }

  // Every mission read back as the batch will read it.
  int checkRows() {
    // Lives until the method returns, so the candidates are cleaned up on every return path,
    // refusals included.
    ScratchFolder scratch;
    if (scratch.path().empty()) return refuse(sweepInputRefused, "a temporary folder for checking the missions cannot be made");
    const MissionReadOptions options = programMissionReadOptions();
    for (SweepRow& row : rows_) {
      // The candidate has the mission's final name. Two rows with the same name overwrite each
      // other here without harm, since each is read before the next is written; checkNames refuses
      // the pair later.
      const fs::path candidate = scratch.path() / row.missionName;
      std::string error;
      if (!writeFileWhole(candidate, joinedText(row.lines), error))
        return refuse(sweepInputRefused, "a mission for checking " + error + " in " + scratch.path().string());
      // Fresh records for each row keep values read from one mission out of the next.
      RunSettings settings;
      GravityField gravity;
      OrbitalElements elements;
      const MissionReadResult read = readMission(candidate.string(), settings, gravity, elements, options);
      if (read.error) {
        // A fault of the mission itself is said at its line; one of a file it
        // names (its gravity file) names that file.
        const InputError& e = *read.error;
        // The scratch path means nothing to the user, so a fault in the candidate is told by CSV
        // line, mission name and mission line. A fault in another file uses that file's full
        // message.
        const std::string what =
            e.fileName != candidate.string() ? ": " + e.message()
            : e.lineNumber > 0               ? " line " + std::to_string(e.lineNumber) + ": " + e.problem
                                             : ": " + e.problem;
        return refuse(sweepInputRefused, atLine(row.csvLine) + "mission " + shownFileName(row.missionName) + what);
      }
      // This is a warning: the row is kept and the sweep goes on.
      if (read.dateDoesNotExist)
        err_ << atLine(row.csvLine) << "mission " << shownFileName(row.missionName)
             << ": the epoch falls in 1582 October 5..14, days the Gregorian calendar dropped; the run takes it as a "
                "Julian-calendar date\n";
      row.gravityFile = read.gravityFile;
      // Disabled tables are left out, so their names cannot cause a collision in checkNames.
      for (const OutputFile& file : settings.outputFiles)
        if (file.enabled) row.tableNames.push_back(file.fileName);
    }
    return 0;
  }

  // Compares all names the sweep and its missions would use before anything is written. Inputs are
  // entered first, then all missions, then all tables, so a table in the first row that bears the
  // name of the last row's mission is found too.
  int checkNames() {
    // What each name is, by its key: the first that took it.
    std::map<std::string, std::string> taken;
    // Returns nullopt when the key was free and is now taken, or else the description of its first
    // holder, which goes into the message.
    const auto take = [&](const std::string& key, const std::string& what) -> std::optional<std::string> {
      auto [at, fresh] = taken.emplace(key, what);
      if (fresh) return std::nullopt;
      return at->second;
    };
    take(nameKey(templatePath_.string()), "the template " + shownFileName(request_.templateName));
    take(nameKey(tablePath_.string()), "the table " + csvShown_);
    // The results are ignored because many rows normally share one gravity file. Entering it still
    // protects it from a mission or table of the same name.
    for (const SweepRow& row : rows_) {
      if (row.gravityFile) take(nameKey(row.gravityFile->string()), "the gravity file " + shownFileName(row.gravityFile->string()));
    }
    for (const SweepRow& row : rows_) {
      const std::string what = "the mission of line " + std::to_string(row.csvLine);
      if (auto owner = take(nameKey(row.missionName), what))
        return refuse(sweepUsageError, atLine(row.csvLine) + "the mission " + shownFileName(row.missionName) +
                                           " would overwrite " + *owner + "; no mission was written");
    }
    for (const SweepRow& row : rows_) {
      for (const std::string& table : row.tableNames) {
        if (auto owner = take(nameKey(table), "output table " + shownFileName(table) + " of the mission of line " +
                                                  std::to_string(row.csvLine)))
          return refuse(sweepUsageError, atLine(row.csvLine) + "output table " + shownFileName(table) + " of mission " +
                                             shownFileName(row.missionName) + " is also " + *owner +
                                             "; give each row its own table names; no mission was written");
      }
    }
    // One existing name stops the whole sweep. This looks at mission names, not at output tables
    // that already exist.
    if (!request_.force) {
      for (const SweepRow& row : rows_) {
        if (findDosEntry(row.missionName))
          return refuse(sweepUsageError, atLine(row.csvLine) + "the mission " + shownFileName(row.missionName) +
                                             " exists already; tavo sweep --force replaces it; no mission was written");
      }
    }
    return 0;
  }

  // Each name is printed after its file is in place. If a write fails, the missions before it
  // stay, and the names printed so far tell which they are.
  int writeRows() {
    for (const SweepRow& row : rows_) {
      std::string error;
      if (!writeFileWhole(row.missionName, joinedText(row.lines), error))
        return refuse(sweepInputRefused, shownFileName(row.missionName) + " " + error);
      out_ << row.missionName << '\n';
    }
    out_.flush();
    return 0;
  }

  const SweepRequest& request_;
  std::ostream& out_;
  std::ostream& err_;
  std::string csvShown_;
  fs::path templatePath_;
  fs::path tablePath_;
  // The unchanged template; makeRows copies it for each row.
  std::vector<RawLine> templateLines_;
  std::string templateStem_;
  std::vector<CsvRecord> records_;
  // Empty when the header has no mission column; the files are then numbered.
  std::optional<std::size_t> missionColumn_;
  // The CSV column number and the field it sets, in header order.
  std::vector<std::pair<std::size_t, const SweepField*>> columns_;
  // Entry k - 1 stands for output table k and is true when the header has a column for its name.
  std::array<bool, 6> tableNamesGiven_{};
  std::vector<SweepRow> rows_;
};

}  // namespace

const std::vector<SweepField>& sweepFields() { return fields; }

bool parseCsv(const std::string& text, std::vector<CsvRecord>& records, int& errorLine, std::string& error) {
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first field name and
  // make it unknown.
  std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int line = 1;
  records.clear();
  while (at < text.size()) {
    CsvRecord record;
    record.lineNumber = line;
    std::string field;
    bool recordEnded = false;
    while (!recordEnded) {
      if (at < text.size() && text[at] == '"') {
        // An unclosed quote swallows the rest of the text, so the error points to the line where
        // it opened and not to the end of the file.
        const int quoteLine = line;
        ++at;
        for (;;) {
          if (at >= text.size()) {
            errorLine = quoteLine;
            error = "a quoted field is not closed";
            return false;
          }
          const char c = text[at++];
          // A doubled quote stands for one quote character and a single one closes the field: the
          // cell "a ""b""" reads as a "b".
          if (c == '"') {
            if (at < text.size() && text[at] == '"') {
              field += '"';
              ++at;
              continue;
            }
            break;
          }
          // Line breaks inside quotes belong to the value but still count, so later records report
          // their true line in the file.
          if (c == '\n') ++line;
          field += c;
        }
        // After a closing quote, only a comma, a line end or the end of the text may follow; a
        // blank there is refused too.
        if (at < text.size() && text[at] != ',' && text[at] != '\n' && text.compare(at, 2, "\r\n") != 0) {
          errorLine = line;
          error = "text follows the closing quote of a field";
          return false;
        }
      } else {
        // A quote in the middle of an unquoted field is an ordinary character, and so is a '\r'
        // without a '\n' after it.
        while (at < text.size() && text[at] != ',' && text[at] != '\n' && text.compare(at, 2, "\r\n") != 0)
          field += text[at++];
      }
      record.fields.push_back(std::move(field));
      field.clear();
      // A comma promises another field, even at the end of the text: "5," gives two fields, the
      // second empty.
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      // The loops above stop at a '\r' only when a '\n' follows, so two bytes can be skipped for
      // it.
      if (at < text.size()) at += text[at] == '\r' ? 2 : 1;
      ++line;
      recordEnded = true;
    }
    // Blank lines are dropped but have been counted. A line of commas alone has several empty
    // fields and is kept as a record.
    const bool blank = record.fields.size() == 1 && trimBlanks(record.fields[0]).empty();
    if (!blank) records.push_back(std::move(record));
  }
  return true;
}

// Options may stand before, between or after the two names. After "--" everything is a name, which
// allows file names that begin with '-'; a single "-" is a name as well.
bool parseSweepArguments(const std::vector<std::string>& arguments, SweepRequest& request, std::string& error) {
  std::vector<std::string> names;
  bool options = true;
  for (const std::string& a : arguments) {
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--force") {
      request.force = true;
    } else if (options && a == "--fields") {
      request.listFields = true;
    } else if (options && a.size() > 1 && a[0] == '-') {
      error = "tavo sweep: unknown option '" + a + "' (try tavo --help)";
      return false;
    } else {
      names.push_back(a);
    }
  }
  // The field list needs no files. Given with two names it is accepted as well, and runSweep then
  // lists the fields and makes no missions.
  if (request.listFields && names.empty()) return true;
  if (names.size() != 2) {
    error = "tavo sweep: expected a template mission and a CSV table: tavo sweep [--force] TEMPLATE.IN PARAMS.csv";
    return false;
  }
  request.templateName = names[0];
  request.tableName = names[1];
  return true;
}

int runSweep(const SweepRequest& request, std::ostream& out, std::ostream& err) {
  if (request.listFields) {
    // The mission column is not in the field table because it sets no line, so it is listed by
    // hand.
    out << "mission                 file name of the row's mission (.IN added)\n";
    for (const SweepField& f : fields) {
      std::string name = f.name;
      // Names are padded to 24 characters, and a longer one still gets a blank before the line
      // number.
      name.resize(std::max<std::size_t>(name.size() + 1, 24), ' ');
      // Two blanks after a two-digit line number and one after a three-digit number keep the
      // meanings in one column.
      out << name << "line " << f.line << (f.line < 100 ? "  " : " ") << f.meaning << '\n';
    }
    return sweepSucceeded;
  }
  return Sweep(request, out, err).run();
}

int runSweepCommand(const std::vector<std::string>& arguments) {
  // Help is recognised as the first argument only; further along, these words are refused as
  // unknown options.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << sweepUsageText;
    return 0;
  }
  SweepRequest request;
  std::string error;
  if (!parseSweepArguments(arguments, request, error)) {
    std::cerr << error << '\n';
    return sweepUsageError;
  }
  return runSweep(request, std::cout, std::cerr);
}

}  // namespace tavo
