// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The output tables of one run as its observers write them: opened (checked,
// locked, cut and headed) when the run opens its outputs, a row at every
// output point, held rows written when the run is to wait for the user,
// closed when it ends. The program's run driver and a script's run written
// after it (scripting/) both write their tables so.

#include <optional>
#include <string>
#include <vector>

#include "propagation/Propagation.hpp"
#include "quantities/RunOutputs.hpp"
#include "reports/OutputTables.hpp"

namespace tavo {

class RunTables {
 public:
  // plan and models must outlive the tables.
  RunTables(const TablePlan& plan, const RunModels& models) : plan_(plan), models_(models) {}

  // At the opening of the run's outputs: every table of the plan opened,
  // with the first row at the epoch outside event mode (openOutputFiles);
  // with holdRows the rows are then held and written a buffer at a time.
  // The refusal's message, if any; nothing when the plan has no table.
  std::optional<std::string> open(const RunPoint& epoch, const std::vector<FileRead>& filesRead, bool holdRows);
  // A row of every open table at an output point; the failure's message.
  std::optional<std::string> write(const RunPoint& point);
  // The held rows written now; the failure's message.
  std::optional<std::string> writeHeld();
  // At the end of the run, before anything waits for the user: the held
  // rows written (a failure is kept for close).
  void endHeld();
  // Closes every table. The first failure of endHeld or of the closing is
  // the run's (closeFailure) unless the run had failed already.
  void close(RunEnd end);

  // The tables written in the order 1..6, without one whose write failed.
  std::vector<std::string> written() const;
  const std::string& closeFailure() const { return closeFailure_; }

 private:
  std::optional<std::string> failed(const OutputFileError& error);

  const TablePlan& plan_;
  const RunModels& models_;
  OutputTables tables_;
  std::vector<int> opened_;  // the numbers of the tables of this run
  int failedFile_ = 0;       // 1..6: the table whose write failed; 0: none
  std::optional<OutputFileError> endFailure_;
  std::string closeFailure_;
};

}  // namespace tavo
