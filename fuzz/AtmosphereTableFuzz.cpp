// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the ATMOS76.DAT reader, through a file in a scratch folder
// (the reader takes a path, as start-up calls it).
//
// Promises checked: a file that is not taken whole gives a message naming the
// file and leaves the table zero; a table that is taken holds finite
// densities, and the lookup then gives finite densities at every height.

#include <cmath>
#include <string>

#include "FuzzScratch.hpp"
#include "input/AtmosphereFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static const testing::ScratchFolder folder;
  const std::string path = folder.write("ATMOS76.DAT", fuzz::asText(data, size)).string();
  const AtmosphereTableLoad load = loadAtmosphereTable(path);
  fuzz::require(load.fileFound, "an existing file is found");
  if (!load.error.empty()) {
    fuzz::require(load.error.find(path) != std::string::npos, "the message names the file",
                  load.error);
    for (float entry : load.table.entries)
      fuzz::require(entry == 0.0f, "a refused table stays zero", load.error);
    return 0;
  }
  for (int k = 1; k <= atmosphereTableSize; ++k)
    fuzz::require(std::isfinite(load.table.entries[static_cast<std::size_t>(k)]),
                  "an accepted table holds finite densities");
  for (double h : {-2.0, -0.5, 0.0, 25.1, 49.99, 75.3, 199.9, 300.0, 499.99, 999.999, 1000.0, 1e4})
    fuzz::require(std::isfinite(us1976Density(load.table, h)), "the lookup gives finite densities");
  return 0;
}
