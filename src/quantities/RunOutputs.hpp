// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a run writes besides its state: which tables under which names, and
// what it plots. The mission record holds these as the file gives them; the
// set-up hands them to the table writers and the plots, which see nothing
// else of the mission.

#include <array>
#include <string>

#include "quantities/OutputTableKinds.hpp"
#include "quantities/PlotQuantities.hpp"

namespace tavo {

struct OutputFile {
  bool enabled = false;
  std::string fileName;  // as written in the mission
};

// The six tables at tableIndex(table).
using OutputFiles = std::array<OutputFile, outputTableCount>;

inline const OutputFile& outputFileOf(const OutputFiles& files, OutputTable table) {
  return files[tableIndex(table)];
}

// Whether any table is written.
inline bool anyOutputFile(const OutputFiles& files) {
  for (const OutputFile& f : files)
    if (f.enabled) return true;
  return false;
}

// The tables of a run.
struct TablePlan {
  // The mission file's name as the file selection returned it: the headers name it.
  std::string inputFileName;
  OutputFiles files;
};

// The end-of-run plot of a run.
struct PlotPlan {
  bool enabled = false;
  PlotQuantity quantity{};
  bool meanElements = false;  // the elements of its quantities 1..10 and 20 are mean
};

}  // namespace tavo
