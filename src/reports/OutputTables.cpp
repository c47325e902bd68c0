// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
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

// Whether the rows of the table carry the event-type column in this run.
bool eventColumnOf(const OutputTableKind& table, const EventPlan& events) {
  return hasEventColumn(table, events.eventMode, events.code);
}

// ", " and the value in its picture.
void appendValue(std::string& row, std::string_view picture, double value) {
  row += ", ";
  row += formatWithPicture(picture, {value});
}

// Date, time of day and days since the epoch: " 1/ 5/1994, 12:30:00,     0.0000000".
std::string rowPrefix(const OutputPlan& plan, double t) {
  const ClockLabel label = clockLabelAt(plan, t);
  const CalendarDate& date = label.date;
  std::string row = formatWithPicture("##/##/####", {date.month, date.day, date.year});
  row += ", ";
  row += timeOfDayText(date.secondsOfDay, label.leapSecond);
  row += ", ";
  row += formatWithPicture(timeColumn.picture, {daysSinceEpoch(t, plan.epochTime)});
  return row;
}

std::string systemErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// "Output file 3 "NAME"": how every message names a table.
std::string tableNamed(OutputTable table, const std::string& fileName) {
  return "Output file " + std::to_string(tableNumber(table)) + " \"" + shownFileName(fileName) + "\"";
}

OutputFileError fileError(OutputTable table, const std::string& fileName, const char* what, int error) {
  return {tableNumber(table), fileName, tableNamed(table, fileName) + " " + what + ": " + systemErrorText(error)};
}

OutputFileError refusal(OutputTable table, const std::string& fileName, const std::string& why) {
  return {tableNumber(table), fileName, tableNamed(table, fileName) + " " + why};
}

// Two enabled files of one mission with the same name (DOS names ignore the
// letter case) would overwrite each other's rows: the second is refused
// before anything is created. The null device takes any number of tables.
std::optional<OutputFileError> sameNameFailure(const OutputFiles& files) {
  for (OutputTable table : outputTables) {
    const OutputFile& file = outputFileOf(files, table);
    if (!file.enabled) continue;
    const std::string path = dosCreationPath(file.fileName);
    if (fileKindOf(path) == FileKind::nullDevice) continue;
    const std::string name = toUpperAscii(path);
    for (OutputTable earlier : outputTables) {
      if (earlier == table) break;
      const OutputFile& other = outputFileOf(files, earlier);
      if (other.enabled && toUpperAscii(dosCreationPath(other.fileName)) == name) {
        return refusal(table, file.fileName, "has the name of output file " + std::to_string(tableNumber(earlier)));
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
std::optional<OutputFileError> openWithoutChange(OpenedTables& opened, const OutputFiles& files,
                                                 const std::vector<FileRead>& filesRead) {
  std::vector<std::pair<FileKey, std::string>> read;
  for (const FileRead& f : filesRead) {
    if (auto key = existingFileKey(f.path)) read.emplace_back(*key, f.role);
  }
  for (OutputTable table : outputTables) {
    const std::size_t k = tableIndex(table);
    const OutputFile& output = outputFileOf(files, table);
    if (!output.enabled) continue;
    opened.paths[k] = dosCreationPath(output.fileName);
    errno = 0;
    TableFileOpening& file = opened.files[k] = openTableFile(opened.paths[k]);
    if (file.kind == FileKind::pipe || file.kind == FileKind::socket || file.kind == FileKind::device ||
        file.kind == FileKind::brokenLink) {
      return refusal(table, output.fileName,
                     std::string("is ") + fileKindWords(file.kind) +
                         ", not a regular file; tables are written into regular files (or /dev/null)");
    }
    if (file.fd < 0) return fileError(table, output.fileName, "could not be created", file.error);
    if (file.kind == FileKind::nullDevice) continue;  // every table may go there
    for (const auto& [key, role] : read) {
      if (key == file.key) {
        return refusal(table, output.fileName, "is " + role + "; the table would overwrite it");
      }
    }
    for (OutputTable earlier : outputTables) {
      if (earlier == table) break;
      const TableFileOpening& other = opened.files[tableIndex(earlier)];
      if (other.fd >= 0 && other.key == file.key) {
        return refusal(table, output.fileName,
                       "is the same file as " + tableNamed(earlier, outputFileOf(files, earlier).fileName));
      }
    }
    if (!lockTableFile(file.fd, file.kind)) {
      return refusal(table, output.fileName, "is in use by another run; it was left as it is");
    }
  }
  return std::nullopt;
}

// Cuts the file back to `size` bytes and writes on from there (a device
// such as /dev/full cannot be cut, and keeps nothing anyway).
void cutBack(std::FILE* file, long long size) {
  [[maybe_unused]] const int cut = ::ftruncate(::fileno(file), static_cast<off_t>(size));
  std::clearerr(file);
  [[maybe_unused]] const int moved = ::fseeko(file, static_cast<off_t>(size), SEEK_SET);
}

// Writes text to open file k (0-based) and pushes it to the system. A disk
// that fills up during the write may have taken part of the text: the file
// is cut back to where the text began, so that it ends with a whole row.
std::optional<OutputFileError> writeToFile(OutputTables& tables, OutputTable table, const std::string& text) {
  const std::size_t k = tableIndex(table);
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
  cutBack(file, start);
  OutputFileError failure = fileError(table, tables.fileNames[k], "could not be written", error);
  failure.writeFailed = true;
  return failure;
}

// After a failure: close everything, keeping the failure that ended the run
// (and writing no held row more).
OutputFileError closeAfter(OutputTables& tables, OutputFileError failure) {
  for (std::string& text : tables.heldText) text.clear();
  tables.heldPointEnds.clear();
  closeOutputFiles(tables);
  return failure;
}

// The held rows, a file's held text in one write each. A failure takes every
// file back to where its held rows began and writes them again a point at a
// time, a row at a time, until the first row that fails (cut back in its
// turn): what writing them at once would have left.
std::optional<OutputFileError> writeHeld(OutputTables& tables) {
  if (tables.heldPointEnds.empty()) return std::nullopt;
  const std::array<long long, outputFileCount> start = tables.bytesWritten;
  std::optional<OutputFileError> failure;
  for (std::size_t k = 0; k < tables.files.size() && !failure; ++k) {
    if (tables.files[k]) failure = writeToFile(tables, outputTables[k], tables.heldText[k]);
  }
  if (failure) {
    failure.reset();
    for (std::size_t k = 0; k < tables.files.size(); ++k) {
      if (!tables.files[k] || tables.bytesWritten[k] == start[k]) continue;
      cutBack(tables.files[k].get(), start[k]);
      tables.bytesWritten[k] = start[k];
    }
    std::array<std::size_t, outputFileCount> from{};
    for (const auto& ends : tables.heldPointEnds) {
      for (std::size_t k = 0; k < tables.files.size() && !failure; ++k) {
        if (!tables.files[k]) continue;
        failure = writeToFile(tables, outputTables[k], tables.heldText[k].substr(from[k], ends[k] - from[k]));
      }
      if (failure) break;
      from = ends;
    }
  }
  for (std::string& text : tables.heldText) text.clear();
  tables.heldPointEnds.clear();
  return failure;
}

}  // namespace

std::string outputHeaderLines(OutputTable table, const TablePlan& plan, const RunModels& models) {
  const OutputTableKind& kind = outputTableKind(table);
  const bool meanTitleWanted = kind.elementsTitle && models.output.meanElements;
  std::string inputName = plan.inputFileName;
  if (inputName.size() < listEntryWidth) inputName.resize(listEntryWidth, ' ');
  const TableHeadings& headings = headingsOf(kind, eventColumnOf(kind, models.events));
  std::string text = meanTitleWanted ? meanTitle : osculatingTitle;
  text += "  Input = ";
  text += inputName;
  text += "  Output = ";
  text += outputFileOf(plan.files, table).fileName;
  text += lineEnd;
  text += headings.line2;
  text += lineEnd;
  text += headings.line3;
  text += lineEnd;
  return text;
}

std::vector<double> outputColumnValues(OutputTable table, const RunModels& models, const OrbitalElements& elements,
                                       const AuxiliaryGeometry& geometry) {
  const OutputTableKind& kind = outputTableKind(table);
  StateVector state{};
  if (kind.stateColumns &&
      elementsToState(elements, models.forces.earth.orbitConstants(), state) != ElementsResult::closedOrbit) {
    state = StateVector{};
  }
  const QuantitySources sources{state, elements, geometry};
  std::vector<double> values;
  values.reserve(kind.columns.size());
  for (const TableColumn& column : kind.columns) values.push_back(column.value(sources));
  return values;
}

std::string outputDataRow(OutputTable table, const RunModels& models, double t, const OrbitalElements& elements,
                          const AuxiliaryGeometry& geometry) {
  const OutputTableKind& kind = outputTableKind(table);
  const std::vector<double> values = outputColumnValues(table, models, elements, geometry);
  std::string row = rowPrefix(models.output, t);
  for (std::size_t k = 0; k < values.size(); ++k) appendValue(row, kind.columns[k].picture, values[k]);
  if (eventColumnOf(kind, models.events)) {
    row += kind.eventSeparator;
    row += kind.eventText(geometry);
  }
  row += lineEnd;
  return row;
}

std::optional<OutputFileError> openOutputFiles(OutputTables& tables, const TablePlan& plan, const RunModels& models,
                                               double t, const OrbitalElements& osculating,
                                               const OrbitalElements& mean, const AuxiliaryGeometry& geometry,
                                               const std::vector<FileRead>& filesRead) {
  closeOutputFiles(tables);
  if (auto failure = sameNameFailure(plan.files)) return failure;
  OpenedTables opened;
  if (auto failure = openWithoutChange(opened, plan.files, filesRead)) {
    opened.giveBack();
    return failure;
  }
  // Every file may be written: now each is cut and gets its header.
  for (OutputTable table : outputTables) {
    const std::size_t k = tableIndex(table);
    const OutputFile& output = outputFileOf(plan.files, table);
    if (!output.enabled) continue;
    const int fd = std::exchange(opened.files[k].fd, -1);
    // The null device cannot be cut and holds nothing anyway.
    if (opened.files[k].kind == FileKind::regular && ::ftruncate(fd, 0) != 0) {
      const int error = errno;
      ::close(fd);
      opened.giveBack();
      return closeAfter(tables, fileError(table, output.fileName, "could not be created", error));
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      const int error = errno != 0 ? errno : EIO;
      ::close(fd);
      opened.giveBack();
      return closeAfter(tables, fileError(table, output.fileName, "could not be created", error));
    }
    // Unbuffered: every row goes to the system whole as it is written (one
    // write per row), and nothing is left in a buffer after a failed write
    // that closing could add behind a row that was taken back.
    std::setvbuf(file, nullptr, _IONBF, 0);
    tables.files[k].reset(file);
    tables.fileNames[k] = output.fileName;
    tables.bytesWritten[k] = 0;
    if (auto failure = writeToFile(tables, table, outputHeaderLines(table, plan, models))) {
      opened.giveBack();
      return closeAfter(tables, *failure);
    }
  }
  if (!models.events.eventMode) {
    const OrbitalElements& output = models.output.meanElements ? mean : osculating;
    return writeDataRows(tables, models, t, output, geometry);
  }
  return std::nullopt;
}

std::optional<OutputFileError> writeDataRows(OutputTables& tables, const RunModels& models, double t,
                                             const OrbitalElements& elements, const AuxiliaryGeometry& geometry) {
  // Every row of the output point first: a value without a finite number
  // (the pictures show it as %NAN, %INF or %-INF) ends the run before any of
  // them is written, so that the tables hold numbers only and stay in step.
  std::array<std::string, outputFileCount> rows;
  for (OutputTable table : outputTables) {
    const std::size_t k = tableIndex(table);
    if (!tables.files[k]) continue;
    rows[k] = outputDataRow(table, models, t, elements, geometry);
    if (rows[k].find("%NAN") != std::string::npos || rows[k].find("%INF") != std::string::npos ||
        rows[k].find("%-INF") != std::string::npos) {
      char days[32];
      std::snprintf(days, sizeof days, "%.7f", daysSinceEpoch(t, models.output.epochTime));
      return closeAfter(tables, OutputFileError{tableNumber(table), tables.fileNames[k],
                                                tableNamed(table, tables.fileNames[k]) +
                                                    " has no finite values at " + days +
                                                    " days after the epoch; the run ends there."});
    }
  }
  if (tables.holdRows) {
    std::array<std::size_t, outputFileCount> ends{};
    bool full = false;
    for (std::size_t k = 0; k < tables.files.size(); ++k) {
      tables.heldText[k] += rows[k];
      ends[k] = tables.heldText[k].size();
      full = full || ends[k] >= tableHoldBytes;
    }
    const auto now = std::chrono::steady_clock::now();
    if (tables.heldPointEnds.empty()) tables.firstHeld = now;
    tables.heldPointEnds.push_back(ends);
    // A reader of the table (the browser, tail -f) sees it a second late at most.
    if (full || now - tables.firstHeld >= std::chrono::seconds(1)) return writeHeldRows(tables);
    return std::nullopt;
  }
  for (OutputTable table : outputTables) {
    if (!tables.files[tableIndex(table)]) continue;
    if (auto failure = writeToFile(tables, table, rows[tableIndex(table)])) return closeAfter(tables, *failure);
  }
  return std::nullopt;
}

std::optional<OutputFileError> writeHeldRows(OutputTables& tables) {
  if (auto failure = writeHeld(tables)) return closeAfter(tables, *failure);
  return std::nullopt;
}

std::optional<OutputFileError> closeOutputFiles(OutputTables& tables) {
  std::optional<OutputFileError> first = writeHeld(tables);
  for (std::size_t k = 0; k < tables.files.size(); ++k) {
    std::FILE* file = tables.files[k].release();
    if (file == nullptr) continue;
    errno = 0;
    if (std::fclose(file) != 0 && !first) {
      first = fileError(outputTables[k], tables.fileNames[k], "could not be closed", errno != 0 ? errno : EIO);
      first->writeFailed = true;
    }
  }
  return first;
}

}  // namespace tavo
