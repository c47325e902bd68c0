// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A row's mission of a sweep read back as the batch will read it (the
// reader, its gravity file, its initial orbit), and its files compared with
// every other file of the sweep.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "dosfiles/DosFolderIndex.hpp"
#include "input/InputError.hpp"
#include "input/RunSettings.hpp"
#include "shell/SweepFiles.hpp"

namespace tavo {

class SweepCheck {
 public:
  // currentFolder: the listing of the current folder, which nothing changes
  // while the rows are checked.
  explicit SweepCheck(const DosFolderIndex& currentFolder) : claims_(currentFolder) {}

  // The files read by every mission (the template, the table, the data
  // files), claimed before the rows.
  SweepFileClaims& claims() { return claims_; }

  struct Outcome {
    int status = 0;       // an exit status of Sweep.hpp; 0: the mission is good
    std::string message;  // what is wrong, or (status 0) a note to say; to follow "P.csv line N: "
  };
  // The mission name of the row on csvLine, with the text bytes.
  Outcome check(int csvLine, const std::string& name, const std::string& bytes);

 private:
  // The gravity file of that name as the set-up finds and reads it, once for
  // every row that names it.
  struct GravityCheck {
    std::optional<InputError> error;
    std::optional<std::filesystem::path> file;
    double j2 = 0.0;
  };
  const GravityCheck& gravityOf(const RunSettings& settings);
  Outcome claimFiles(int csvLine, const std::string& name, const RunSettings& settings, const GravityCheck& gravity);

  SweepFileClaims claims_;
  std::map<std::string, GravityCheck> gravityChecks_;  // by the name a mission gives
};

}  // namespace tavo
