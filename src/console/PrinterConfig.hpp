// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which printer is attached and how graphics screens are printed, from the
// text file PRINTER.DAT (read again before every main-menu display).
//
// PRINTER.DAT: at least 17 lines; lines 8, 11, 14 and 17 each hold one whole
// number (leading and trailing blanks allowed, nothing else); every other
// line is free text. Lines after 17 are not read. The port must be 1..3, and
// a laser's density 0..4 (0: the dot-matrix streams); other numbers name
// nothing to print with and are refused as a bad line is.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "dosfiles/DataPath.hpp"

namespace tavo {

struct PrinterConfig {
  std::int16_t printerKind = 0;       // 2: laser (raster graphics); other: dot matrix
  std::int16_t printerPort = 0;       // n of LPTn (1..3); 0 names no port
  std::int16_t densityIndex = 0;      // laser dots per inch: 1 = 75, 2 = 100, 3 = 150, 4 = 300
  std::int16_t printOrientation = 0;  // 0: as on the screen; other: turned by 90 degrees
  friend bool operator==(const PrinterConfig&, const PrinterConfig&) = default;
};

// Reads a printer configuration file into config. The file is read into a
// temporary and copied only when every value line is good, so a faulty file
// keeps the last good configuration. Returns nothing when the file was read
// or does not exist (config unchanged), else a one-line message naming the
// file and the line, e.g. PRINTER.DAT line 8: "abc" is not a whole number,
// PRINTER.DAT line 11: no port 5 (LPT1 to LPT3).
std::optional<std::string> loadPrinterConfig(PrinterConfig& config, const std::filesystem::path& file,
                                             const std::string& shownName = printerConfigFileName);

// The same for PRINTER.DAT, looked up on the data path (current directory
// first, any case).
std::optional<std::string> loadPrinterConfig(PrinterConfig& config, const DataPath& dataPath = programDataPath());

// The laser density text of densityIndex: "075", "100", "150", "300"; empty
// for 0 or any other value (which selects the dot-matrix byte streams).
std::string densityText(std::int16_t densityIndex);

}  // namespace tavo
