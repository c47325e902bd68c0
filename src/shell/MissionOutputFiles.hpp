// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The files of one batch mission that are written whole, the plot files and
// the exports: held when the mission starts (before any of its tables is
// cut), written into temporaries beside them while it runs, and put in their
// place when it is over (ReplacedFile). A mission that is refused or fails
// puts nothing in place: every such file is then as it was.
//
// The plot files of a full plot log, which the plan cannot list one by one,
// are made when they are drawn and held only when they are put in place.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outputs/ReplacedFile.hpp"
#include "shell/BatchOutputPlan.hpp"

namespace tavo {

class MissionOutputFiles {
 public:
  // filesRead: the keys of what the batch reads, which none of these files
  // may be put over.
  MissionOutputFiles(const MissionPlan& plan, std::vector<FileKey> filesRead);

  // Holds every export and end-of-run plot file of the plan and makes its
  // temporary. The first fault as the line to say, for example `The
  // ephemeris file "X.oem" is in use by another run; it was left as it is`;
  // nothing is held after one.
  std::optional<std::string> prepare();

  // The temporary of the plan's file of this role (of the end-of-run plot for
  // a plot file); null when the plan has none.
  std::FILE* stream(OutputRole role);
  // The file of that role is whole: it goes in place at the end.
  void markWhole(OutputRole role);
  // Writes the bytes as `file`, whole (a plot file of a full plot log is
  // made here): false, with the failure kept for the end, when it cannot.
  bool writeWhole(const PlannedFile& file, const std::string& bytes);

  // The failures of the files written so far, moved to failures.
  void takeFailures(std::vector<std::string>& failures);
  // Puts every whole file but the run record in place, in the order of the
  // report (the plots in the order they were drawn, the end-of-run plot
  // last, then the exports), and removes the others; written gets each file
  // put in place, failures one line for each that could not be written.
  void putInPlace(std::vector<PlannedFile>& written, std::vector<std::string>& failures);
  // Writes the run record's text and puts it in place: the failure line when
  // it cannot be.
  std::optional<std::string> putRecordInPlace(const std::string& text);
  // Nothing is put in place; every temporary goes.
  void discardAll();

 private:
  struct Entry {
    PlannedFile file;
    std::unique_ptr<ReplacedFile> replacement;
    bool whole = false;
  };
  Entry* entry(OutputRole role);
  std::string failure(const PlannedFile& file, const ReplacementFault& fault) const;

  std::vector<FileKey> filesRead_;
  std::vector<Entry> entries_;  // the plan's files, then those of a full plot log as they are drawn
  std::vector<std::string> failures_;
};

}  // namespace tavo
