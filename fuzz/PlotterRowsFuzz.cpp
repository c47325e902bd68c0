// Fuzz target: the plotter's reading of an output data file, through a file
// in a scratch folder.
//
// The first input byte repeats the rest of the input up to 64 times, so that
// files cross the reader's 64 KiB blocks. Promises checked: the lines
// streamed from the file are those of a model that splits the whole file in
// memory (line ends CR LF, LF or CR, Ctrl+Z ends the file, a line cut at
// maxTableLineLength and marked); no line held is longer than that; the kind
// of line 2 is one of the eight; a row taken by any kind holds finite numbers
// only, and a row refused leaves the buffer as it was.

#include <cmath>
#include <string>
#include <vector>

#include "FuzzScratch.hpp"
#include "plotter/PlotterDataFile.hpp"

namespace {

struct ModelLine {
  std::string text;
  bool cut = false;
};

std::vector<ModelLine> modelLines(const std::string& bytes) {
  std::vector<ModelLine> lines;
  std::size_t end = bytes.find('\x1A');
  if (end == std::string::npos) end = bytes.size();
  std::size_t i = 0;
  while (i < end) {
    ModelLine line;
    while (i < end && bytes[i] != '\r' && bytes[i] != '\n') {
      if (line.text.size() < tavo::maxTableLineLength) line.text += bytes[i];
      else line.cut = true;
      ++i;
    }
    if (i < end && bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n') ++i;
    if (i < end) ++i;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static const fuzz::ScratchFolder folder;
  if (size == 0) return 0;
  const int copies = 1 + data[0] % 64;
  const std::string_view once = fuzz::asText(data + 1, size - 1);
  std::string bytes;
  for (int k = 0; k < copies; ++k) bytes += once;
  const auto path = folder.write("FUZZ.OUT", bytes);

  const std::vector<ModelLine> expected = modelLines(bytes);
  TableLineReader reader;
  fuzz::require(reader.open(path.string()), "a file just written can be opened", reader.failure());
  std::string line;
  std::size_t n = 0;
  std::array<PlotterRow, maxPlotterFileKind + 1> rows{};
  while (reader.nextLine(line)) {
    fuzz::require(n < expected.size(), "no more lines than the file holds");
    fuzz::require(line == expected[n].text && reader.lastLineCut() == expected[n].cut,
                  "each line as the whole file splits", line);
    fuzz::require(line.size() <= maxTableLineLength, "no line longer than the bound");
    fuzz::require(reader.lineNumber() == static_cast<long long>(n + 1), "lines are counted from 1");
    if (n == 1) {
      const int kind = plotterFileKind(line);
      fuzz::require(kind >= 0 && kind <= maxPlotterFileKind, "the kind is one of the eight");
    }
    for (int kind = 1; kind <= maxPlotterFileKind; ++kind) {
      PlotterRow& row = rows[static_cast<std::size_t>(kind)];
      const PlotterRow before = row;
      if (parsePlotterRow(line, kind, row) == RowFault::none) {
        for (int c = 1; c <= plotterColumnCount(kind); ++c)
          fuzz::require(std::isfinite(row[static_cast<std::size_t>(c + 2)]), "a row taken holds finite numbers", line);
      } else {
        fuzz::require(row == before, "a row refused leaves the buffer", line);
      }
    }
    ++n;
  }
  fuzz::require(n == expected.size(), "every line of the file is read", std::to_string(n));
  fuzz::require(reader.failure().empty(), "a regular file reads without error", reader.failure());
  return 0;
}
