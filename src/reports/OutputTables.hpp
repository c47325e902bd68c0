// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The six output data files of a run: orbital elements, ground track, state
// vector, shadow geometry, ground-site geometry, Sun/Moon sensor geometry.
//
// Each file has three header lines and one row per output point; every row
// starts with the date, the time of day and the days since the epoch, then
// the values of its kind, each after ", " and written through its picture
// (reports/Picture.hpp). Lines end in CR LF. The layout is read back by the
// output file browser and the interactive plotter, so it is a file format.
//
// The tables, their columns and pictures are those of the output catalogue
// (quantities/OutputTableKinds.hpp). Times are SimTime seconds; angles in
// the records are radians and are written in degrees (x 57.29577951308238).

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/AuxiliaryGeometry.hpp"
#include "orbit/OrbitalElements.hpp"
#include "propagation/RunPlan.hpp"
#include "quantities/RunOutputs.hpp"

namespace tavo {

constexpr int outputFileCount = outputTableCount;

// A file that could not be created, written or closed.
struct OutputFileError {
  int fileNumber = 0;     // 1..6
  std::string fileName;   // as the mission file gives it
  std::string message;    // whole sentence for the user, naming the file and the system's error
  // The file itself failed (a write or the closing): it does not hold the
  // rows of the run up to its end, unlike the other tables.
  bool writeFailed = false;
};

// A file that the run reads (or that its batch reads): no table may be
// written into it. role names it in messages: "the mission file TEST.IN".
struct FileRead {
  std::string role;
  std::filesystem::path path;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The open files of one run: an entry is empty for a disabled file and after
// closeOutputFiles. Closing happens also when the record is destroyed, so a
// file is never left open, but only closeOutputFiles reports a failure.
//
// With holdRows (the run driver sets it) the rows of the output points are
// held and each file gets them in one system write when a held text reaches
// tableHoldBytes, when the oldest held point is a second old, at
// writeHeldRows and at closing; otherwise every row is written at once. A
// write of held rows that fails is taken back in every file and the rows
// written again one at a time, as without holding, so a full disk leaves the
// files as it would have then: whole rows, in step to one output point.
struct OutputTables {
  std::array<std::unique_ptr<std::FILE, FileCloser>, outputFileCount> files;
  std::array<std::string, outputFileCount> fileNames;
  // Bytes written to each file so far: where a row that fails is cut back to.
  std::array<long long, outputFileCount> bytesWritten{};

  bool holdRows = false;
  std::array<std::string, outputFileCount> heldText;
  // The end of each held output point's row in each held text.
  std::vector<std::array<std::size_t, outputFileCount>> heldPointEnds;
  std::chrono::steady_clock::time_point firstHeld{};
};

// bytes: the held text of a file that is written at once.
constexpr std::size_t tableHoldBytes = std::size_t{1} << 16;

// The three header lines of the table, each ended by CR LF. Line 1: the
// title (the mean title for the element tables 1..3 when models.output
// reports mean elements, else the osculating one), "  Input = ",
// plan.inputFileName blank-filled to the 12 characters of the file
// selection's list entry (a longer name is kept whole), "  Output = " and
// the table's own name. Lines 2 and 3: the column headings; files 4 and 5
// carry the "Event Type" heading exactly when their rows carry the event
// column (event mode with codes 11, 12 for file 4, code 13 for file 5);
// file 6 always.
std::string outputHeaderLines(OutputTable table, const TablePlan& plan, const RunModels& models);

// One data row of the table at time t (s) for the output elements
// (osculating or mean, as the run writes), ended by CR LF. Its date and days
// since the epoch come from models.output; the state vector of file 3 is
// elementsToState of those elements with the Earth of models.forces.earth; elements that do not
// describe a closed orbit give a zero state. Files 4..6 read geometry.
std::string outputDataRow(OutputTable table, const RunModels& models, double t, const OrbitalElements& elements,
                          const AuxiliaryGeometry& geometry);

// The values of the table's own columns (after the days) that such a row
// prints, in the table's units, in the order of its columns.
std::vector<double> outputColumnValues(OutputTable table, const RunModels& models, const OrbitalElements& elements,
                                       const AuxiliaryGeometry& geometry);

// Creates every enabled file of the plan in the order 1..6 (an existing file
// of that name, matched case-insensitively as DOS does, is replaced) and
// writes its header; then, outside event mode, the first row at t with the
// output elements (mean when models.output reports mean elements).
// On the first failure every file is closed, keeping what was written, and
// the failure is returned; tables is then empty.
//
// Before any file changes, every enabled one is opened and checked, and any
// refusal leaves every file as it was (one that had to be created is removed
// again): two enabled files with the same name (letter case ignored) or that
// are one file on disk (links, other paths); a file that is one of
// filesRead; a pipe, socket or device other than the null device; a file
// that another run is writing (each table holds an advisory lock while it
// is open).
std::optional<OutputFileError> openOutputFiles(OutputTables& tables, const TablePlan& plan, const RunModels& models,
                                               double t, const OrbitalElements& osculating,
                                               const OrbitalElements& mean, const AuxiliaryGeometry& geometry,
                                               const std::vector<FileRead>& filesRead = {});

// Appends one row at t to every open file, in the order 1..6, each pushed to
// the file at once (or held, with tables.holdRows) so that the rows written
// are complete whatever happens to the run. On the first failure every file
// is closed and the failure is returned. A value without a finite number in any row of the point is such
// a failure, found before any row of the point is written: the tables hold
// numbers only.
std::optional<OutputFileError> writeDataRows(OutputTables& tables, const RunModels& models, double t,
                                             const OrbitalElements& elements, const AuxiliaryGeometry& geometry);

// Writes the held rows now (where a reader is to see them: before the run
// waits for the user). On a failure every file is closed and the failure
// returned.
std::optional<OutputFileError> writeHeldRows(OutputTables& tables);

// Writes the held rows, then closes every open file in the order 1..6;
// returns the first failure (all files are closed regardless).
std::optional<OutputFileError> closeOutputFiles(OutputTables& tables);

}  // namespace tavo
