#pragma once
// DOS text on Linux: lines that end in CR LF (or a bare LF, as an editor on
// Linux leaves them), and the DOS end-of-file mark 0x1A.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

constexpr char dosEndOfFileMark = '\x1a';

struct DosLineOptions {
  // Characters of one line at most; a longer line is cut here (tooLong).
  std::size_t maxLength = std::numeric_limits<std::size_t>::max();
  // A 0x1A ends the file: the line is cut at it (endOfFileMark), and the
  // caller reads no further.
  bool endOfFileMark = false;
};

struct DosLine {
  // Without its line end: up to the LF, cut at the end-of-file mark, then one
  // CR before the end dropped. A CR elsewhere stays (a file whose lines end
  // in CR alone reads as one line holding them).
  std::string text;
  bool tooLong = false;         // more than maxLength characters: text holds the first maxLength
  bool endOfFileMark = false;   // the line ended at a 0x1A: the file ends here
  // How the line ended, for a copy that keeps the file's bytes: at a LF
  // (else at the end of the stream, the mark or the cut), and with a CR
  // before its end that was dropped.
  bool lineFeed = false;
  bool carriageReturn = false;
};

// The next line of in, or nothing at the end of the stream. A last line
// without a line end still counts. After a line that is too long, the rest
// of it is not read.
std::optional<DosLine> readDosLine(std::istream& in, const DosLineOptions& options = {});

// Reads a text file into lines without their line ends (CR LF, or a bare LF).
// A last line without a line end still counts. Nothing when it cannot be read.
std::optional<std::vector<std::string>> readDosTextLines(const std::filesystem::path& path);

}  // namespace tavo
