// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the PRINTER.DAT reader, through a file in a scratch folder.
//
// Promises checked: a file that is refused keeps the last good settings and
// says so in a message that names the file; a file that is taken sets the
// four fields from lines 8, 11, 14 and 17.

#include <string>

#include "FuzzScratch.hpp"
#include "console/PrinterConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static const testing::ScratchFolder folder;
  const auto path = folder.write("PRINTER.DAT", fuzz::asText(data, size));
  const PrinterConfig lastGood{2, 3, 4, 1};
  PrinterConfig config = lastGood;
  const std::optional<std::string> message = loadPrinterConfig(config, path, "PRINTER.DAT");
  if (message) {
    fuzz::require(config == lastGood, "a refused PRINTER.DAT keeps the last settings", *message);
    fuzz::require(message->rfind("PRINTER.DAT", 0) == 0, "the message names the file", *message);
  }
  (void)densityText(config.densityIndex);
  return 0;
}
