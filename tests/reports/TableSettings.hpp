// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run settings the table tests write with: 5 January 1994 from 12:30:00
// UT, the six files named OUT1.OUT .. OUT6.OUT, read from TEST.IN.

#include <string>

#include "astro/Calendar.hpp"
#include "input/RunSettings.hpp"
#include "mission/MissionSetup.hpp"
#include "reports/OutputTables.hpp"

namespace tavo::testing {

inline RunSettings tableSettings() {
  RunSettings s;
  s.inputFileName = "TEST.IN";
  s.epochMonth = 1;
  s.epochDay = 5;
  s.epochYear = 1994;
  s.epochHours = 12;  // 45000 s after 0 h UT
  s.epochMinutes = 30;
  s.mu = 398600.4415;
  s.earthRadius = 6378.1363;
  s.inverseFlattening = 298.257;
  for (int k = 0; k < outputFileCount; ++k) {
    s.outputFiles[static_cast<std::size_t>(k)] = {true, "OUT" + std::to_string(k + 1) + ".OUT"};
  }
  return s;
}

// The run's model records of tableSettings (no gravity field read).
inline RunModels tableModels(const RunSettings& s = tableSettings()) { return runModelsOf(s, 0.0); }

// Table k (1..6) of the settings as a run writes it: its header lines and one row.
inline std::string tableHeader(int k, const RunSettings& s) {
  return outputHeaderLines(outputTables[static_cast<std::size_t>(k - 1)], tablePlanOf(s), tableModels(s));
}
inline std::string tableRow(int k, const RunSettings& s, double t, const OrbitalElements& e,
                            const AuxiliaryGeometry& g) {
  return outputDataRow(outputTables[static_cast<std::size_t>(k - 1)], tableModels(s), t, e, g);
}

}  // namespace tavo::testing
