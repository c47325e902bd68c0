// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// DOS text on Linux: lines that end in CR LF (or a bare LF, as an editor on
// Linux leaves them), and the DOS end-of-file mark 0x1A.
//
// The DOS files the program reads go through one reader, DosTextReader: the
// mission and gravity files, the atmosphere table, the printer
// configuration and the tables the plotter reads back. It reads a file a
// block at a time (a table of several hundred megabytes needs no more memory
// than a small one), or text already in memory, or a stream; the readers of
// fields take its characters, the readers of lines its lines.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

constexpr char dosEndOfFileMark = '\x1a';

// text without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view text);

// The length of the number field at the start of run, as the data files
// separate their numbers: up to a blank, a tab, a comma, a line end or the
// end-of-file mark (the whole of run if none comes).
inline std::size_t numberFieldLength(std::string_view run) {
  std::size_t length = 0;
  for (; length < run.size(); ++length) {
    const char ch = run[length];
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ',' || ch == dosEndOfFileMark) break;
  }
  return length;
}

struct DosTextOptions {
  // A 0x1A ends the text; otherwise it is a character like any other.
  bool endOfFileMark = false;
  // How lines end. false: at a LF, one CR before it dropped; a CR elsewhere
  // stays in the line (a file whose lines end in CR alone reads as one line
  // holding them). true: at CR LF, LF or a CR alone (DOS, Unix and old Mac
  // files read alike).
  bool carriageReturnEndsLine = false;
  // Characters of one line at most: a longer line keeps its first maxLength
  // characters and is marked tooLong; the rest of it is skipped.
  std::size_t maxLineLength = std::numeric_limits<std::size_t>::max();
};

struct DosLine {
  std::string text;            // without its line end
  bool tooLong = false;        // more than maxLineLength characters: text holds the first of them
  bool endOfFileMark = false;  // the line ended at a 0x1A: the text ends here
  // How the line ended, for a copy that keeps the text's bytes: at a LF
  // (else at the end of the text or at the mark), and with a CR before that
  // end (of a CR LF, a CR alone that ends a line, one CR at the end of the
  // text). A line without a mark or a cut is its text and ending().
  bool lineFeed = false;
  bool carriageReturn = false;
  // The bytes of that line end: "\r\n", "\n", "\r" or "".
  std::string_view ending() const {
    return std::string_view("\r\n").substr(carriageReturn ? 0 : 1, std::size_t{carriageReturn} + lineFeed);
  }
};

class DosTextReader {
 public:
  explicit DosTextReader(DosTextOptions options = {}) : options_(options) {}
  ~DosTextReader() { closeFile(); }
  DosTextReader(const DosTextReader&) = delete;
  DosTextReader& operator=(const DosTextReader&) = delete;

  // Opens a file; false (with the system's reason in failure()) when it
  // cannot be opened.
  bool open(const std::filesystem::path& path);
  // The text in memory (not copied: it must outlive the reading).
  void openText(std::string_view text);
  // The rest of a stream (which must outlive the reading).
  void openStream(std::istream& in);

  // The next line into line; false at the end of the text (a last line
  // without a line end still counts; an end-of-file mark at the start of a
  // line ends the text without a line). A read error ends the text as well
  // and leaves its reason in failure().
  bool nextLine(DosLine& line);

  // The characters one at a time, for readers that split fields themselves
  // (line ends included): whether one is left, the next one, and moving past
  // it. The end-of-file mark, when it counts, is where the characters end.
  bool more() { return (pos_ < length_ || fill()) && !atMark(); }
  char peek() const { return block_[pos_]; }
  void advance() { ++pos_; }
  // The characters in memory from the next one on (ask more() first), to
  // the end of the block read, for a reader that takes a run of them at once
  // and then moves past the run with advance(count). An end-of-file mark
  // may stand among them: such a reader stops at it (more() then says the
  // text has ended).
  std::string_view inMemory() const { return {block_ + pos_, length_ - pos_}; }
  void advance(std::size_t count) { pos_ += count; }

  // Lines returned so far: the number of the last one (the first line is 1).
  long long lineNumber() const { return lineNumber_; }
  // The system's reason when a read error ended the text; empty otherwise.
  const std::string& failure() const { return failure_; }
  // The text ended at an end-of-file mark.
  bool endOfFileMarkSeen() const { return markSeen_; }

 private:
  bool fill();
  bool atMark() {
    if (!options_.endOfFileMark || block_[pos_] != dosEndOfFileMark) return false;
    markSeen_ = true;
    return true;
  }
  void reset();

  // The room for a block: sized to a regular file (a few kilobytes for a
  // mission, not 64 KiB) and never cleared, since a read fills what is used.
  void reserve(std::size_t size);
  void closeFile();

  DosTextOptions options_;
  int fd_ = -1;
  std::istream* stream_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferSize_ = 0;
  const char* block_ = nullptr;
  std::size_t pos_ = 0, length_ = 0;
  bool markSeen_ = false;
  long long lineNumber_ = 0;
  std::string failure_;
};

// Reads a text file into lines without their line ends (CR LF, or a bare LF).
// A last line without a line end still counts. Nothing when it cannot be read.
std::optional<std::vector<std::string>> readDosTextLines(const std::filesystem::path& path);

}  // namespace tavo
