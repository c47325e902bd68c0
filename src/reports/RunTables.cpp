// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "reports/RunTables.hpp"

namespace tavo {

// Takes one run's output tables from opening to closing and tracks which can be reported as
// written. open notes the numbers of the tables that were opened, write and writeHeld pass rows
// on, and a failed file write leaves its table number behind, which written uses to drop that
// name. endHeld must come before close, which settles the one failure to report.
std::optional<std::string> RunTables::failed(const OutputFileError& error) {
  if (error.writeFailed) failedFile_ = error.fileNumber;
  return error.message;
}

std::optional<std::string> RunTables::open(const RunPoint& epoch, const std::vector<FileRead>& filesRead,
                                           bool holdRows) {
  if (!anyOutputFile(plan_.files)) return std::nullopt;
  if (auto error = openOutputFiles(tables_, plan_, models_, epoch.t, epoch.osculating, epoch.mean, epoch.geometry,
                                   filesRead)) {
    return error->message;
  }
  for (int k = 1; k <= outputFileCount; ++k) {
    if (tables_.files[static_cast<std::size_t>(k - 1)]) opened_.push_back(k);
  }
  tables_.holdRows = holdRows;
  return std::nullopt;
}

std::optional<std::string> RunTables::write(const RunPoint& point) {
  if (!anyOutputFile(plan_.files)) return std::nullopt;
  if (auto error = writeDataRows(tables_, models_, point.t, point.elements, point.geometry)) return failed(*error);
  return std::nullopt;
}

std::optional<std::string> RunTables::writeHeld() {
  if (auto error = writeHeldRows(tables_)) return failed(*error);
  return std::nullopt;
}

void RunTables::endHeld() { endFailure_ = writeHeldRows(tables_); }

void RunTables::close(RunEnd end) {
  std::optional<OutputFileError> error = std::move(endFailure_);
  // The tables are closed even when endHeld kept a failure, and that earlier failure wins over one
  // from the closing.
  if (auto closing = closeOutputFiles(tables_); !error) error = closing;
  if (error && end != RunEnd::failed) {
    closeFailure_ = error->message;
    failedFile_ = error->fileNumber;
  }
}

std::vector<std::string> RunTables::written() const {
  std::vector<std::string> names;
  for (int k : opened_) {
    // Table numbers start at 1 and plan_.files at 0, so table 3 is entry 2; a failedFile_ of 0
    // matches no table.
    if (k != failedFile_) names.push_back(plan_.files[static_cast<std::size_t>(k - 1)].fileName);
  }
  return names;
}

}  // namespace tavo
