// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the plotter's reading of an output data file, through a file
// in a scratch folder.
//
// The first input byte repeats the rest of the input up to 64 times, so that
// files cross the reader's 64 KiB blocks. Promises checked: the lines
// streamed from the file are those of a model that splits the whole file in
// memory (line ends CR LF, LF or CR, Ctrl+Z ends the file, a line cut at
// maxTableLineLength and marked); no line held is longer than that; line 2
// names a table the plotter reads, or none; a row taken for any plottable
// table holds finite numbers only, and a row refused leaves the buffer as it
// was.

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

// Every file the plotter reads: each table it knows, with and without the
// event column where the table can have one.
std::vector<tavo::PlotterFile> plottableFiles() {
  using namespace tavo;
  std::vector<PlotterFile> files;
  for (OutputTable t : outputTables) {
    const OutputTableKind& table = outputTableKind(t);
    if (table.plotterKeyword.empty()) continue;
    files.push_back({&table, false});
    if (table.eventColumn != EventColumn::never) files.push_back({&table, true});
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static const testing::ScratchFolder folder;
  if (size == 0) return 0;
  const int copies = 1 + data[0] % 64;
  const std::string_view once = fuzz::asText(data + 1, size - 1);
  std::string bytes;
  for (int k = 0; k < copies; ++k) bytes += once;
  const auto path = folder.write("FUZZ.OUT", bytes);

  const std::vector<ModelLine> expected = modelLines(bytes);
  DosTextReader reader(tableTextOptions);
  fuzz::require(reader.open(path.string()), "a file just written can be opened", reader.failure());
  DosLine read;
  std::size_t n = 0;
  static const std::vector<PlotterFile> files = plottableFiles();
  std::vector<PlotterRow> rows(files.size());
  while (reader.nextLine(read)) {
    const std::string& line = read.text;
    fuzz::require(n < expected.size(), "no more lines than the file holds");
    fuzz::require(line == expected[n].text && read.tooLong == expected[n].cut,
                  "each line as the whole file splits", line);
    fuzz::require(line.size() <= maxTableLineLength, "no line longer than the bound");
    fuzz::require(reader.lineNumber() == static_cast<long long>(n + 1), "lines are counted from 1");
    if (n == 1) {
      const PlotterFile file = plotterFileOf(line);
      fuzz::require(!file.table || !file.table->plotterKeyword.empty(), "the table is one the plotter reads");
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
      PlotterRow& row = rows[k];
      const PlotterRow before = row;
      if (parsePlotterRow(line, files[k], row) == RowFault::none) {
        for (int c = 1; c <= plotterColumnCount(files[k]); ++c)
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
