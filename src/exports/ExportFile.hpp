// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A text file that an export writes while the run goes (LF line ends), with
// the first failure kept as a sentence that names the file and the
// system's error.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace tavo {

class ExportFile {
 public:
  // what: how the messages name the file ("The ephemeris file").
  ExportFile(std::string path, std::string what);
  // Writes into `file` instead of creating path: the temporary that the
  // batch made beside path and puts in its place when the run is over. The
  // file stays the caller's: close() flushes it and leaves it open.
  void writeInto(std::FILE* file) { sink_ = file; }
  // Creates (or empties) the file, or takes the one given to writeInto; the
  // failure when it cannot.
  std::optional<std::string> open();
  bool isOpen() const { return file_ != nullptr; }
  // Appends text; the failure when the system refuses it.
  std::optional<std::string> write(const std::string& text);
  // The offset of the next byte written.
  long offset() const;
  // Writes text at an earlier offset, then goes on at the end.
  std::optional<std::string> overwriteAt(long offset, const std::string& text);
  // Flushes and closes; the failure when the last bytes could not be written.
  std::optional<std::string> close();
  const std::string& path() const { return path_; }

 private:
  std::string failure(const char* doing, int error) const;
  std::string path_, what_;
  std::FILE* sink_ = nullptr;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

}  // namespace tavo
