// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading the U.S. 1976 density table (ATMOS76.DAT) into the table the drag
// term looks densities up in (dynamics/AtmosphereTable.hpp).

#include <string>

#include "dynamics/AtmosphereTable.hpp"

namespace tavo {

struct AtmosphereTableLoad {
  AtmosphereTable table;  // all zero unless the whole file was read
  bool fileFound = false;
  // Empty when the table was read, or when the file does not exist (which is
  // not an error: the model then gives no drag). Otherwise one line naming the
  // file and the entry that could not be read.
  std::string error;
};

// Reads the 756 numbers of the density file at path (normally
// atmosphereTableFileName), separated by commas, blanks or line ends in any
// layout, each stored in single precision. A number may use "E" or "D" as
// its exponent letter. A DOS end-of-file mark ends the file; anything after
// the 756th number is ignored. A missing file is silent; a file with fewer
// numbers, or with text that is not a number, gives an error and a zero
// table.
AtmosphereTableLoad loadAtmosphereTable(const std::string& path);

}  // namespace tavo
