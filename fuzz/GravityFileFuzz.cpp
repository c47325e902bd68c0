// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the gravity coefficient file reader, fed the whole file as text.
//
// Promises checked besides "no crash, no sanitizer report": reading it as a
// stream gives the same answer as reading the whole text; a refused file
// leaves the tables as they were and names the file and a line that exists;
// an accepted file changes only entries of degree and order 0..40 (the
// tables cannot hold more) and stores finite values.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "FuzzScratch.hpp"
#include "input/GravityFile.hpp"

namespace {

constexpr double untouched = 1234.5;  // a value no record in the seeds holds

tavo::GravityTables markedTables() {
  tavo::GravityTables t;
  for (auto& row : t.c) row.fill(untouched);
  for (auto& row : t.s) row.fill(-untouched);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static const GravityTables before = markedTables();
  const std::string_view text = fuzz::asText(data, size);
  GravityTables tables = before;
  const std::optional<InputError> error = readGravityRecords(text, "FUZZ.GRV", tables);
  // A file is read as a stream, a block at a time: the same answer as the
  // whole text at once, also where a field or a record straddles two blocks.
  // Blanks before the first field change nothing, so a run of them moves the
  // end of the first 64 KiB block to a place inside the input (for one input
  // in eight: skipping the blanks costs more than the rest of the check).
  {
    constexpr std::size_t block = 1 << 16;
    const std::size_t into = size == 0 ? 0 : (data[0] * 131u + size) % (size + 1);
    const bool straddle = size > 0 && data[size - 1] % 8 == 0;
    std::istringstream stream{std::string(straddle ? block - into : 0, ' ') + std::string(text)};
    GravityTables streamed = before;
    const std::optional<InputError> streamError = readGravityRecords(stream, "FUZZ.GRV", streamed);
    fuzz::require(error.has_value() == streamError.has_value() &&
                      (!error || error->message() == streamError->message()) &&
                      std::memcmp(&tables, &streamed, sizeof tables) == 0,
                  "reading as a stream gives what reading the text gives",
                  error ? error->message() : std::string("accepted"));
  }
  if (error) {
    fuzz::require(std::memcmp(&tables, &before, sizeof tables) == 0,
                  "a refused gravity file changes no table entry");
    const std::string message = error->message();
    fuzz::require(message.rfind("FUZZ.GRV", 0) == 0, "the message names the file", message);
    const long lines = 1 + std::count(text.begin(), text.end(), '\n');
    fuzz::require(error->lineNumber >= 1 && error->lineNumber <= lines,
                  "the message names a line of the file", message);
    return 0;
  }
  for (int n = 0; n <= gravityTableMaxDegree; ++n)
    for (int m = 0; m <= gravityTableMaxDegree; ++m)
      fuzz::require(std::isfinite(tables.c[n][m]) && std::isfinite(tables.s[n][m]),
                    "an accepted gravity file stores finite coefficients");
  return 0;
}
