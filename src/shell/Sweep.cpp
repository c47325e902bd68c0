// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/Sweep.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>

#include "dosfiles/DosFiles.hpp"
#include "input/InputFields.hpp"
#include "input/MissionFile.hpp"
#include "mission/MissionLoading.hpp"
#include "outputs/ReplacedFile.hpp"
#include "shell/BatchSignals.hpp"
#include "shell/MissionReading.hpp"
#include "shell/SweepCheck.hpp"
#include "shell/SweepColumns.hpp"
#include "shell/SweepCsv.hpp"
#include "shell/SweepFiles.hpp"

namespace tavo {

namespace {

namespace fs = std::filesystem;

const std::string noneWritten = "; no mission was written";

// A row's mission as the check found it, for the writing.
struct PlannedMission {
  std::string path;        // where it is written: the name, or the mission it replaces
  std::size_t digest = 0;  // of its text: the table did not change between the readings
};

class Sweep {
 public:
  // The request and both streams are held by reference and must outlive the object.
  Sweep(const SweepRequest& request, std::ostream& out, std::ostream& err)
      : request_(request), out_(out), err_(err), csvShown_(shownFileName(request.tableName)) {}

  int run() {
    if (int status = readTemplate()) return status;
    std::ifstream table;
    if (int status = openTable(table)) return status;
    // The table is read three times: first for its form and its number of
    // rows (which numbered names are padded to); then row by row, every
    // mission made, checked and compared with the others before any is
    // written; then made again and written aside. Nothing is held but the
    // names, so a table of any length fits.
    std::size_t rows = 0;
    if (int status = countRows(table, rows)) return status;
    digits_ = std::to_string(rows).size();
    if (int status = eachRow(table, rows, &Sweep::planRow)) return status;
    if (int status = eachRow(table, rows, &Sweep::stageRow)) return status;
    return commit();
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
    std::ifstream in(*read.missionFile, std::ios::binary);
    const std::optional<InputError> error =
        in ? template_.read(request_.templateName, in) : InputError{request_.templateName, 0, "the file cannot be read"};
    if (error) return refuse(sweepInputRefused, "template " + error->message());
    templateStem_ = fs::path(request_.templateName).filename().replace_extension().string();
    check_.claims().claimReadPath(*read.missionFile, "the template " + shownFileName(request_.templateName));
    // What every run of the sweep reads besides its gravity file: ATMOS76.DAT
    // and PRINTER.DAT, where they are found and in the current folder, where
    // a file of that name would be found first.
    for (const FileRead& file : filesReadByMission(request_.templateName, settings, read)) {
      check_.claims().claimReadPath(file.path, file.role);
      check_.claims().claimReadName(file.path.filename().string(), file.role);
    }
    return 0;
  }

  int openTable(std::ifstream& table) {
    const std::optional<fs::path> path = findDosFile(request_.tableName);
    if (!path) {
      const auto entry = findDosEntry(request_.tableName);
      return refuse(sweepInputRefused, csvShown_ + (entry ? ": the file is " + entryKindWords(*entry) + ", not a regular file"
                                                          : std::string(": the file cannot be found")));
    }
    table.open(*path, std::ios::binary);
    if (!table) return refuse(sweepInputRefused, csvShown_ + ": the file cannot be read");
    check_.claims().claimReadPath(*path, "the table " + csvShown_);
    return 0;
  }

  int countRows(std::istream& table, std::size_t& rows) {
    CsvReader csv(table);
    const std::optional<CsvRecord> header = csv.next();
    if (header) {
      if (auto fault = readSweepHeader(*header, columns_)) return refuse(sweepInputRefused, atLine(header->lineNumber) + *fault);
    }
    for (std::optional<CsvRecord> record; header && (record = csv.next()); ++rows) {
      if (record->fields.size() != columns_.count)
        return refuse(sweepInputRefused, atLine(record->lineNumber) + "expected " + std::to_string(columns_.count) +
                                             " fields as in the header, found " + std::to_string(record->fields.size()));
    }
    if (const auto& fault = csv.fault())
      return refuse(sweepInputRefused, (fault->lineNumber > 0 ? atLine(fault->lineNumber) : csvShown_ + ": ") + fault->problem);
    if (!header) return refuse(sweepInputRefused, csvShown_ + ": the table is empty; its first line names the fields");
    if (rows == 0)
      return refuse(sweepInputRefused, csvShown_ + ": the table has a header but no rows; each row makes one mission");
    return 0;
  }

  using RowStep = int (Sweep::*)(const CsvRecord&, std::size_t);

  int eachRow(std::istream& table, std::size_t rows, RowStep step) {
    table.clear();
    table.seekg(0);
    CsvReader csv(table);
    csv.next();  // the header
    for (std::size_t r = 1; r <= rows; ++r) {
      if (batchStopRequested()) return refuse(sweepInterrupted, "tavo sweep: stopped by a signal" + noneWritten);
      const std::optional<CsvRecord> record = csv.next();
      if (!record) return refuse(sweepInputRefused, csvShown_ + ": the file changed while the sweep read it" + noneWritten);
      if (int status = (this->*step)(*record, r)) return status;
    }
    return 0;
  }

  // Row r's mission file name and text.
  int makeMission(const CsvRecord& record, std::size_t r, std::string& name, std::string& bytes) {
    MissionText text = template_;
    if (auto fault = setRowValues(columns_, record, text)) return refuse(sweepInputRefused, atLine(record.lineNumber) + *fault);
    std::string given = columns_.mission ? std::string(trimBlanks(record.fields[*columns_.mission])) : std::string();
    const bool numbered = given.empty();
    if (numbered) {
      const std::string number = std::to_string(r);
      given = templateStem_ + "_" + std::string(digits_ - number.size(), '0') + number;
    }
    std::string problem;
    name = sweepMissionName(given, problem);
    if (name.empty())
      return refuse(sweepInputRefused, atLine(record.lineNumber) + "the mission name " + quotedForMessage(given) + " " +
                                           problem + (numbered ? " (it is made from the template's name; name the "
                                                                 "missions in a column \"mission\")" : ""));
    nameTablesAfter(columns_, missionStem(name), text);
    bytes = text.bytes();
    return 0;
  }

  // Row r's mission read back as the batch will read it, its files compared
  // with every other file of the sweep, and the file it will replace.
  int planRow(const CsvRecord& record, std::size_t r) {
    std::string name, bytes;
    if (int status = makeMission(record, r, name, bytes)) return status;
    const SweepCheck::Outcome checked = check_.check(record.lineNumber, name, bytes);
    if (!checked.message.empty()) err_ << atLine(record.lineNumber) << checked.message << '\n';
    if (checked.status != 0) return checked.status;
    PlannedMission plan{name, std::hash<std::string>{}(bytes)};
    if (int status = findReplaced(record.lineNumber, plan)) return status;
    plans_.push_back(std::move(plan));
    return 0;
  }

  // Row r's mission written into a temporary beside it (ReplacedFile): a
  // new file, so no link planted there leads the write elsewhere.
  int stageRow(const CsvRecord& record, std::size_t r) {
    std::string name, bytes;
    if (int status = makeMission(record, r, name, bytes)) return status;
    const PlannedMission& plan = plans_[r - 1];
    if (std::hash<std::string>{}(bytes) != plan.digest)
      return refuse(sweepInputRefused, csvShown_ + ": the file changed while the sweep read it" + noneWritten);
    auto file = std::make_unique<ReplacedFile>(plan.path);
    ReplacementFault fault = file->open();
    const bool whole = !fault && std::fwrite(bytes.data(), 1, bytes.size(), file->stream()) == bytes.size();
    if (!fault) fault = file->finish(false);  // flushed with all the others before the commit
    if (!fault && !whole) fault = {ReplacementFault::What::system, FileKind::regular, EIO, "written"};
    if (fault) return refuse(sweepInputRefused, "tavo sweep: " + faultText(plan.path, fault) + noneWritten);
    staged_.push_back(std::move(file));
    return 0;
  }

  static std::string faultText(const std::string& path, const ReplacementFault& fault) {
    std::string text = shownFileName(path) + " " + replacementFaultText(fault);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  // Where the mission goes: a new file, or (--force) the mission of that
  // name in any letter case, which only a mission may be; never through a
  // symbolic link, which would lead the mission into another file.
  int findReplaced(int csvLine, PlannedMission& plan) {
    std::error_code ec;
    if (const auto entry = currentFolder_.findName(plan.path); entry && fs::is_symlink(fs::symlink_status(*entry, ec)))
      return refuse(sweepUsageError, atLine(csvLine) + shownFileName(entry->string()) + " is a symbolic link; a sweep "
                                         "writes each mission as a file of its own, never through a link" + noneWritten);
    const std::optional<fs::path> existing = currentFolder_.findEntry(plan.path);
    if (!existing) return 0;
    const std::string shown = shownFileName(existing->string());
    if (!request_.force)
      return refuse(sweepUsageError, atLine(csvLine) + "the mission " + shown +
                                         " exists already; tavo sweep --force replaces it" + noneWritten);
    RunSettings settings;
    if (!readMissionFile(existing->string(), settings).ok())
      return refuse(sweepUsageError, atLine(csvLine) + shown + " exists and is not a mission that the reader takes; "
                                         "tavo sweep --force replaces mission files only" + noneWritten);
    plan.path = existing->string();
    return 0;
  }

  // Every mission in place, in the order of the rows; a failure leaves the
  // ones before it in place (and says so) and the others as they were.
  int commit() {
    // Every mission on the disk before any takes its name, in one flush: a
    // crash then leaves each name the old file or the whole new one.
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int flushed = folder >= 0 && ::syncfs(folder) == 0 ? 0 : errno;
    if (folder >= 0) ::close(folder);
    if (flushed != 0)
      return refuse(sweepInputRefused, "tavo sweep: the missions cannot be flushed to the disk: " +
                                           std::error_code(flushed, std::generic_category()).message() + noneWritten);
    std::size_t done = 0;
    ReplacementFault fault;
    for (; done < staged_.size() && !(fault = staged_[done]->commit()); ++done) out_ << staged_[done]->path() << '\n';
    out_.flush();
    if (!fault && !out_)
      return refuse(sweepListLost, "tavo sweep: the list of missions could not be written to standard output; "
                                   "the missions were written");
    if (!fault) return sweepSucceeded;
    return refuse(sweepInputRefused, "tavo sweep: " + faultText(staged_[done]->path(), fault) +
                                         (done == 0 ? noneWritten : "; the missions before it were written"));
  }

  const SweepRequest& request_;
  std::ostream& out_;
  std::ostream& err_;
  std::string csvShown_;
  MissionText template_;
  std::string templateStem_;
  SweepColumns columns_;
  std::size_t digits_ = 1;  // of a numbered mission's number
  DosFolderIndex currentFolder_;  // listed before anything is written
  SweepCheck check_{currentFolder_};
  std::vector<PlannedMission> plans_;
  std::vector<std::unique_ptr<ReplacedFile>> staged_;  // written whole, waiting for every other
};

}  // namespace

int runSweep(const SweepRequest& request, std::ostream& out, std::ostream& err) {
  if (request.listFields) {
    listSweepFields(out);
    return sweepSucceeded;
  }
  // Whatever goes wrong is one line; the temporaries went with the sweep.
  try {
    return Sweep(request, out, err).run();
  } catch (const std::bad_alloc&) {
    err << "tavo sweep: out of memory" << noneWritten << '\n';
  } catch (const std::exception& e) {
    err << "tavo sweep: " << e.what() << noneWritten << '\n';
  }
  return sweepInputRefused;
}

}  // namespace tavo
