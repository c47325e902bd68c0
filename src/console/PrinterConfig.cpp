// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/PrinterConfig.hpp"

#include <cctype>
#include <charconv>
#include <limits>

#include "dosfiles/DosText.hpp"
#include "platform/PrinterPorts.hpp"

namespace tavo {

namespace {

// Reads four whole numbers from fixed lines of a text file and replaces the caller's settings only
// when all of them are usable. The overload taking a data path finds the file and passes it to the
// other, which converts each line with wholeNumber, checks ranges, then checks the port and the
// laser density. The first problem met is returned as the message.
constexpr int printerKindLine = 8;
constexpr int printerPortLine = 11;
constexpr int densityLine = 14;
constexpr int orientationLine = 17;

// The whole number on a value line, or nothing.
std::optional<long> wholeNumber(const std::string& line) {
  std::size_t b = 0, e = line.size();
  while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(line[e - 1]))) --e;
  const char* first = line.data() + b;
  // from_chars takes a minus sign but no plus, so a plus is stepped over first.
  if (b < e && line[b] == '+') ++first;
  long value = 0;
  const auto [ptr, ec] = std::from_chars(first, line.data() + e, value);
  // The number must reach the end of the trimmed line, so "12x" is refused, as are a blank line
  // and a number too big for long.
  if (ec != std::errc() || ptr != line.data() + e || first == line.data() + e) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> loadPrinterConfig(PrinterConfig& config, const std::filesystem::path& file,
                                             const std::string& shownName) {
  const auto lines = readDosTextLines(file);
  if (!lines) return shownName + ": cannot be read; the last printer settings are kept";
  if (lines->size() < orientationLine)
    return shownName + " has " + std::to_string(lines->size()) + " lines, needs " +
           std::to_string(orientationLine) + "; the last printer settings are kept";

  PrinterConfig read;
  std::string problem;
  // Once a problem is set, later calls return at once, so the message names the first bad line.
  auto value = [&](int lineNumber, std::int16_t& field, int offset) {
    if (!problem.empty()) return;
    const std::string& text = (*lines)[static_cast<std::size_t>(lineNumber - 1)];
    const auto v = wholeNumber(text);
    if (!v) {
      // Quoting at most 20 characters keeps the message short when the line is long free text.
      std::string shown = text.substr(0, 20);
      problem = shownName + " line " + std::to_string(lineNumber) + ": \"" + shown +
                "\" is not a whole number; printer settings kept";
      return;
    }
    // Both the typed number and the shifted one must fit 16 bits: with offset -1, -32768 would
    // become -32769 and is refused.
    const long stored = *v + offset;
    if (*v < std::numeric_limits<std::int16_t>::min() || *v > std::numeric_limits<std::int16_t>::max() ||
        stored < std::numeric_limits<std::int16_t>::min()) {
      problem = shownName + " line " + std::to_string(lineNumber) + ": " + std::to_string(*v) +
                " is out of range; printer settings kept";
      return;
    }
    field = static_cast<std::int16_t>(stored);
  };
  value(printerKindLine, read.printerKind, 0);
  value(printerPortLine, read.printerPort, 0);
  value(densityLine, read.densityIndex, 0);
  // The file counts orientations from 1 and the field from 0: 1 is stored as 0 (as on the screen),
  // 2 as 1 (turned).
  value(orientationLine, read.printOrientation, -1);
  if (!problem.empty()) return problem;
  // Numbers that name nothing the program can print with: every print would
  // go nowhere, so they are refused as a bad line is.
  const auto unusable = [&](int lineNumber, const std::string& what) {
    return shownName + " line " + std::to_string(lineNumber) + ": " + what + "; printer settings kept";
  };
  if (read.printerPort < 1 || read.printerPort > printerPortCount)
    return unusable(printerPortLine, "no port " + std::to_string(read.printerPort) + " (LPT1 to LPT3)");
  // 0 selects the dot-matrix streams on a laser, as an empty density text does.
  if (read.printerKind == 2 && (read.densityIndex < 0 || read.densityIndex > 4))
    return unusable(densityLine, "no laser density " + std::to_string(read.densityIndex) + " (1 to 4)");
  // The only place config is written; each earlier return leaves the caller's settings as they
  // were.
  config = read;
  return std::nullopt;
}

std::optional<std::string> loadPrinterConfig(PrinterConfig& config, const DataPath& dataPath) {
  const auto path = dataPath.find(printerConfigFileName);
  if (!path) return std::nullopt;
  return loadPrinterConfig(config, *path);
}

std::string densityText(std::int16_t densityIndex) {
  switch (densityIndex) {
    case 1: return "075";
    case 2: return "100";
    case 3: return "150";
    case 4: return "300";
    default: return "";
  }
}

}  // namespace tavo
