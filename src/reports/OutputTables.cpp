#include "reports/OutputTables.hpp"

#include <cerrno>
#include <cstdio>
#include <cmath>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "astro/AngleHelpers.hpp"
#include "astro/Calendar.hpp"
#include "dosfiles/DosNames.hpp"
#include "orbit/ElementConversions.hpp"
#include "input/InputError.hpp"
#include "dosfiles/DosFiles.hpp"
#include "outputs/TableFileOpening.hpp"
#include "reports/Picture.hpp"

namespace tavo {

namespace {

constexpr const char* lineEnd = "\r\n";
constexpr std::size_t listEntryWidth = 12;  // a name of the file selection grid, 8.3 plus blanks

constexpr const char* osculatingTitle = "  ***** Osculating Orbital Elements *****";
constexpr const char* meanTitle = "  ***** Mean Orbital Elements *****";

constexpr const char* elementsPicture = "###.########";  // angles in degrees
constexpr const char* kilometresPicture = "######.######";
constexpr const char* eccentricityPicture = "##.##########";
constexpr const char* exponentPicture = "##.######^^^^";

// Column headings, lines 2 and 3 of each file; the geometry files 4 and 5
// with and without the event column. The spelling is the program's own.
struct Headings {
  const char* line2;
  const char* line3;
};

constexpr Headings elementsHeadings{
    " Calendar   Universal       Time    Semimajor Axis   Eccentricity   Inclination   Arg perigee      RAAN      True anomaly  Arg latitude  Mean anomaly",
    "   Date       Time         (days)       (km)                         (degees)      (degrees)     (degrees)     (degrees)     (degrees)     (degrees)"};
constexpr Headings groundTrackHeadings{
    " Calendar   Universal       Time       Latitude      Longitude       Altitude      H-perigee      H-apogee",
    "   Date       Time         (days)      (degrees)    (degrees E)        (km)          (km)           (km)"};
constexpr Headings stateVectorHeadings{
    " Calendar   Universal       Time           Rx             Ry             Rz            Rmag           Vx             Vy             Vz            Vmag",
    "   Date       Time         (days)         (km)           (km)           (km)           (km)          (kps)          (kps)          (kps)          (kps)"};
constexpr Headings shadowEventHeadings{
    " Calendar   Universal       Time       Penumbra        Umbra      Orbit Plane      Phase       Event",
    "   Date       Time         (days)      (degrees)     (degrees)     (degrees)     (degrees)     Type"};
constexpr Headings shadowHeadings{
    " Calendar   Universal       Time       Penumbra        Umbra      Orbit Plane      Phase",
    "   Date       Time         (days)      (degrees)     (degrees)     (degrees)     (degrees)"};
constexpr Headings siteEventHeadings{
    " Calendar   Universal       Time        Azimuth       Elevation      Range        Range-rate     Event",
    "   Date       Time         (days)      (degrees)      (degrees)       (km)         (km/sec)      Type"};
constexpr Headings siteHeadings{
    " Calendar   Universal       Time        Azimuth       Elevation      Range        Range-rate",
    "   Date       Time         (days)      (degrees)      (degrees)       (km)         (km/sec)"};
constexpr Headings sensorHeadings{
    " Calendar   Universal       Time          Yaw          Pitch      Semidiameter    Distance      Event",
    "   Date       Time         (days)      (degrees)     (degrees)     (degrees)        (km)        Type"};

// Whether table fileNumber has the event-type column of the run's code.
bool eventColumn(int fileNumber, const RunSettings& settings) {
  return settings.eventMode && eventKind(settings.eventCode).eventTable == fileNumber;
}

bool shadowEventColumn(const RunSettings& settings) { return eventColumn(4, settings); }
bool siteEventColumn(const RunSettings& settings) { return eventColumn(5, settings); }

Headings headingsOf(int fileNumber, const RunSettings& settings) {
  switch (fileNumber) {
    case 1: return elementsHeadings;
    case 2: return groundTrackHeadings;
    case 3: return stateVectorHeadings;
    case 4: return shadowEventColumn(settings) ? shadowEventHeadings : shadowHeadings;
    case 5: return siteEventColumn(settings) ? siteEventHeadings : siteHeadings;
    default: return sensorHeadings;
  }
}

// ", " and the value in its picture.
void appendValue(std::string& row, const char* picture, double value) {
  row += ", ";
  row += formatWithPicture(picture, {value});
}

void appendDegrees(std::string& row, double radians) { appendValue(row, elementsPicture, radians * radiansToDegrees); }

// Date, time of day and days since the epoch: " 1/ 5/1994, 12:30:00,     0.0000000".
std::string rowPrefix(const OutputPlan& plan, double t) {
  const ClockLabel label = clockLabelAt(plan, t);
  const CalendarDate& date = label.date;
  std::string row = formatWithPicture("##/##/####", {date.month, date.day, date.year});
  row += ", ";
  row += timeOfDayText(date.secondsOfDay, label.leapSecond);
  row += ", ";
  row += formatWithPicture("#####.#######", {daysSinceEpoch(t, plan.epochTime)});
  return row;
}

std::string systemErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// "Output file 3 "NAME"": how every message names a table.
std::string tableNamed(int fileNumber, const std::string& fileName) {
  return "Output file " + std::to_string(fileNumber) + " \"" + shownFileName(fileName) + "\"";
}

OutputFileError fileError(int fileNumber, const std::string& fileName, const char* what, int error) {
  return {fileNumber, fileName, tableNamed(fileNumber, fileName) + " " + what + ": " + systemErrorText(error)};
}

OutputFileError refusal(std::size_t k, const std::string& fileName, const std::string& why) {
  const int fileNumber = static_cast<int>(k) + 1;
  return {fileNumber, fileName, tableNamed(fileNumber, fileName) + " " + why};
}

// Two enabled files of one mission with the same name (DOS names ignore the
// letter case) would overwrite each other's rows: the second is refused
// before anything is created. The null device takes any number of tables.
std::optional<OutputFileError> sameNameFailure(const RunSettings& settings) {
  for (std::size_t k = 0; k < settings.outputFiles.size(); ++k) {
    if (!settings.outputFiles[k].enabled) continue;
    const std::string path = dosCreationPath(settings.outputFiles[k].fileName);
    if (fileKindOf(path) == FileKind::nullDevice) continue;
    const std::string name = toUpperAscii(path);
    for (std::size_t j = 0; j < k; ++j) {
      if (settings.outputFiles[j].enabled && toUpperAscii(dosCreationPath(settings.outputFiles[j].fileName)) == name) {
        return refusal(k, settings.outputFiles[k].fileName, "has the name of output file " + std::to_string(j + 1));
      }
    }
  }
  return std::nullopt;
}

// The enabled files opened, checked and locked, none of them cut yet.
struct OpenedTables {
  std::array<TableFileOpening, outputFileCount> files;
  std::array<std::string, outputFileCount> paths;

  // A refusal: every file is closed as it was, and those that had to be
  // created for the check are removed again.
  void giveBack() {
    for (std::size_t k = 0; k < files.size(); ++k) {
      if (files[k].fd < 0) continue;
      if (files[k].created) ::unlink(paths[k].c_str());
      ::close(files[k].fd);
      files[k].fd = -1;
    }
  }
};

// Opens every enabled file without changing it and refuses what must not be
// written into.
std::optional<OutputFileError> openWithoutChange(OpenedTables& opened, const RunSettings& settings,
                                                 const std::vector<FileRead>& filesRead) {
  std::vector<std::pair<FileKey, std::string>> read;
  for (const FileRead& f : filesRead) {
    if (auto key = existingFileKey(f.path)) read.emplace_back(*key, f.role);
  }
  for (std::size_t k = 0; k < opened.files.size(); ++k) {
    const OutputFile& output = settings.outputFiles[k];
    if (!output.enabled) continue;
    opened.paths[k] = dosCreationPath(output.fileName);
    errno = 0;
    TableFileOpening& file = opened.files[k] = openTableFile(opened.paths[k]);
    if (file.kind == FileKind::pipe || file.kind == FileKind::socket || file.kind == FileKind::device ||
        file.kind == FileKind::brokenLink) {
      return refusal(k, output.fileName,
                     std::string("is ") + fileKindWords(file.kind) +
                         ", not a regular file; tables are written into regular files (or /dev/null)");
    }
    if (file.fd < 0) return fileError(static_cast<int>(k) + 1, output.fileName, "could not be created", file.error);
    if (file.kind == FileKind::nullDevice) continue;  // every table may go there
    for (const auto& [key, role] : read) {
      if (key == file.key) {
        return refusal(k, output.fileName, "is " + role + "; the table would overwrite it");
      }
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (opened.files[j].fd >= 0 && opened.files[j].key == file.key) {
        return refusal(k, output.fileName,
                       "is the same file as " + tableNamed(static_cast<int>(j) + 1, settings.outputFiles[j].fileName));
      }
    }
    if (!lockTableFile(file.fd, file.kind)) {
      return refusal(k, output.fileName, "is in use by another run; it was left as it is");
    }
  }
  return std::nullopt;
}

// Writes text to open file k (0-based) and pushes it to the system. A disk
// that fills up during the write may have taken part of the text: the file
// is cut back to where the text began, so that it ends with a whole row.
std::optional<OutputFileError> writeToFile(OutputTables& tables, std::size_t k, const std::string& text) {
  std::FILE* file = tables.files[k].get();
  // Counted rather than asked for (ftell is a system call on an unbuffered
  // file, one for every row).
  const long long start = tables.bytesWritten[k];
  errno = 0;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  if (ok) {
    tables.bytesWritten[k] += static_cast<long long>(text.size());
    return std::nullopt;
  }
  const int error = errno != 0 ? errno : EIO;
  // A device such as /dev/full cannot be cut (and keeps nothing anyway).
  [[maybe_unused]] const int cut = ::ftruncate(::fileno(file), static_cast<off_t>(start));
  OutputFileError failure = fileError(static_cast<int>(k) + 1, tables.fileNames[k], "could not be written", error);
  failure.writeFailed = true;
  return failure;
}

// After a failure: close everything, keeping the failure that ended the run.
OutputFileError closeAfter(OutputTables& tables, OutputFileError failure) {
  closeOutputFiles(tables);
  return failure;
}

}  // namespace

std::string outputHeaderLines(int fileNumber, const RunSettings& settings) {
  const bool meanTitleWanted = fileNumber <= 3 && settings.outputElementsKind == ElementsKind::mean;
  std::string inputName = settings.inputFileName;
  if (inputName.size() < listEntryWidth) inputName.resize(listEntryWidth, ' ');
  const Headings headings = headingsOf(fileNumber, settings);
  std::string text = meanTitleWanted ? meanTitle : osculatingTitle;
  text += "  Input = ";
  text += inputName;
  text += "  Output = ";
  text += settings.outputFiles[static_cast<std::size_t>(fileNumber - 1)].fileName;
  text += lineEnd;
  text += headings.line2;
  text += lineEnd;
  text += headings.line3;
  text += lineEnd;
  return text;
}

std::string outputDataRow(int fileNumber, const RunSettings& settings, const RunModels& models, double t,
                          const OrbitalElements& elements, const AuxiliaryGeometry& geometry) {
  std::string row = rowPrefix(models.output, t);
  switch (fileNumber) {
    case 1:
      appendValue(row, kilometresPicture, elements.semimajorAxis());
      appendValue(row, eccentricityPicture, elements.eccentricity());
      appendDegrees(row, elements.inclination());
      appendDegrees(row, elements.argumentOfPerigee());
      appendDegrees(row, elements.raan());
      appendDegrees(row, elements.trueAnomaly());
      appendDegrees(row, elements.argumentOfLatitude());
      appendDegrees(row, elements.meanAnomaly());
      break;
    case 2:
      appendDegrees(row, elements.geodeticLatitude());
      appendDegrees(row, elements.eastLongitude());
      appendValue(row, kilometresPicture, elements.geodeticAltitude());
      appendValue(row, kilometresPicture, elements.perigeeAltitude());
      appendValue(row, kilometresPicture, elements.apogeeAltitude());
      break;
    case 3: {
      StateVector state{};
      if (elementsToState(elements, models.forces.earth.orbitConstants(), state) != ElementsResult::closedOrbit) {
        state = StateVector{};
      }
      for (int k = 0; k < 3; ++k) appendValue(row, exponentPicture, state[k]);
      appendValue(row, exponentPicture, std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]));
      for (int k = 3; k < 6; ++k) appendValue(row, exponentPicture, state[k]);
      appendValue(row, exponentPicture, std::sqrt(state[3] * state[3] + state[4] * state[4] + state[5] * state[5]));
      break;
    }
    case 4:
      appendDegrees(row, geometry.shadow.penumbraAngle);
      appendDegrees(row, geometry.shadow.umbraAngle);
      appendDegrees(row, geometry.shadow.sunOrbitPlaneAngle);
      appendDegrees(row, geometry.shadow.phaseAngle);
      if (shadowEventColumn(settings)) row += "," + geometry.shadowEventText;
      break;
    case 5:
      appendDegrees(row, geometry.site.azimuth);
      appendDegrees(row, geometry.site.elevation);
      appendValue(row, exponentPicture, geometry.site.range);
      appendValue(row, exponentPicture, geometry.site.rangeRate);
      if (siteEventColumn(settings)) row += "," + geometry.siteEventText;
      break;
    default:
      appendDegrees(row, geometry.sunMoon.yaw);
      appendDegrees(row, geometry.sunMoon.pitch);
      appendDegrees(row, geometry.sunMoon.semidiameter);
      appendValue(row, exponentPicture, geometry.sunMoon.distance);
      row += ", " + geometry.sensorEventText;
      break;
  }
  row += lineEnd;
  return row;
}

std::optional<OutputFileError> openOutputFiles(OutputTables& tables, const RunSettings& settings,
                                               const RunModels& models, double t,
                                               const OrbitalElements& osculating,
                                               const OrbitalElements& mean,
                                               const AuxiliaryGeometry& geometry,
                                               const std::vector<FileRead>& filesRead) {
  closeOutputFiles(tables);
  if (auto failure = sameNameFailure(settings)) return failure;
  OpenedTables opened;
  if (auto failure = openWithoutChange(opened, settings, filesRead)) {
    opened.giveBack();
    return failure;
  }
  // Every file may be written: now each is cut and gets its header.
  for (std::size_t k = 0; k < tables.files.size(); ++k) {
    const OutputFile& output = settings.outputFiles[k];
    if (!output.enabled) continue;
    const int fileNumber = static_cast<int>(k) + 1;
    const int fd = std::exchange(opened.files[k].fd, -1);
    // The null device cannot be cut and holds nothing anyway.
    if (opened.files[k].kind == FileKind::regular && ::ftruncate(fd, 0) != 0) {
      const int error = errno;
      ::close(fd);
      opened.giveBack();
      return closeAfter(tables, fileError(fileNumber, output.fileName, "could not be created", error));
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      const int error = errno != 0 ? errno : EIO;
      ::close(fd);
      opened.giveBack();
      return closeAfter(tables, fileError(fileNumber, output.fileName, "could not be created", error));
    }
    // Unbuffered: every row goes to the system whole as it is written (one
    // write per row), and nothing is left in a buffer after a failed write
    // that closing could add behind a row that was taken back.
    std::setvbuf(file, nullptr, _IONBF, 0);
    tables.files[k].reset(file);
    tables.fileNames[k] = output.fileName;
    tables.bytesWritten[k] = 0;
    if (auto failure = writeToFile(tables, k, outputHeaderLines(fileNumber, settings))) {
      opened.giveBack();
      return closeAfter(tables, *failure);
    }
  }
  if (!settings.eventMode) {
    const OrbitalElements& output = settings.outputElementsKind == ElementsKind::mean ? mean : osculating;
    return writeDataRows(tables, settings, models, t, output, geometry);
  }
  return std::nullopt;
}

std::optional<OutputFileError> writeDataRows(OutputTables& tables, const RunSettings& settings,
                                             const RunModels& models, double t,
                                             const OrbitalElements& elements,
                                             const AuxiliaryGeometry& geometry) {
  // Every row of the output point first: a value without a finite number
  // (the pictures show it as %NAN, %INF or %-INF) ends the run before any of
  // them is written, so that the tables hold numbers only and stay in step.
  std::array<std::string, outputFileCount> rows;
  for (std::size_t k = 0; k < tables.files.size(); ++k) {
    if (!tables.files[k]) continue;
    const int fileNumber = static_cast<int>(k) + 1;
    rows[k] = outputDataRow(fileNumber, settings, models, t, elements, geometry);
    if (rows[k].find("%NAN") != std::string::npos || rows[k].find("%INF") != std::string::npos ||
        rows[k].find("%-INF") != std::string::npos) {
      char days[32];
      std::snprintf(days, sizeof days, "%.7f", daysSinceEpoch(t, models.output.epochTime));
      return closeAfter(tables, OutputFileError{fileNumber, tables.fileNames[k],
                                                tableNamed(fileNumber, tables.fileNames[k]) +
                                                    " has no finite values at " + days +
                                                    " days after the epoch; the run ends there."});
    }
  }
  for (std::size_t k = 0; k < tables.files.size(); ++k) {
    if (!tables.files[k]) continue;
    if (auto failure = writeToFile(tables, k, rows[k])) return closeAfter(tables, *failure);
  }
  return std::nullopt;
}

std::optional<OutputFileError> closeOutputFiles(OutputTables& tables) {
  std::optional<OutputFileError> first;
  for (std::size_t k = 0; k < tables.files.size(); ++k) {
    std::FILE* file = tables.files[k].release();
    if (file == nullptr) continue;
    errno = 0;
    if (std::fclose(file) != 0 && !first) {
      first = fileError(static_cast<int>(k) + 1, tables.fileNames[k], "could not be closed",
                        errno != 0 ? errno : EIO);
      first->writeFailed = true;
    }
  }
  return first;
}

}  // namespace tavo
