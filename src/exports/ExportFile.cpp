// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/ExportFile.hpp"

#include <cerrno>
#include <cstring>

namespace tavo {

// Keeps one stdio stream behind an owning pointer and turns a failed call into a sentence, an
// empty optional meaning success. open() must come first: before it, and after close(), writing
// and closing do nothing and report no error. The pointer's deleter settles whether close() ends
// the stream or only lets go of one the caller lent.
ExportFile::ExportFile(std::string path, std::string what)
    : path_(std::move(path)), what_(std::move(what)), file_(nullptr, &std::fclose) {}

std::string ExportFile::failure(const char* doing, int error) const {
  return what_ + " \"" + path_ + "\" cannot be " + doing + ": " + std::strerror(error) + ".";
}

std::optional<std::string> ExportFile::open() {
  if (sink_) {
    // The deleter does nothing and returns 0, so close() reads it as success and the lent stream
    // stays open.
    file_ = std::unique_ptr<std::FILE, int (*)(std::FILE*)>(sink_, [](std::FILE*) { return 0; });
    return std::nullopt;
  }
  errno = 0;
  file_.reset(std::fopen(path_.c_str(), "wb"));
  // stdio need not set errno, so a value still zero falls back to EIO.
  if (!file_) return failure("created", errno ? errno : EIO);
  return std::nullopt;
}

std::optional<std::string> ExportFile::write(const std::string& text) {
  if (!file_) return std::nullopt;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) {
    return failure("written", errno ? errno : EIO);
  }
  return std::nullopt;
}

long ExportFile::offset() const { return file_ ? std::ftell(file_.get()) : 0; }

std::optional<std::string> ExportFile::overwriteAt(long offset, const std::string& text) {
  if (!file_) return std::nullopt;
  errno = 0;
  if (std::fseek(file_.get(), offset, SEEK_SET) != 0) return failure("written", errno ? errno : EIO);
  auto error = write(text);
  // Runs even when the write failed, so later writes append; the earlier error is the one kept.
  if (std::fseek(file_.get(), 0, SEEK_END) != 0 && !error) error = failure("written", errno ? errno : EIO);
  return error;
}

std::optional<std::string> ExportFile::close() {
  if (!file_) return std::nullopt;
  errno = 0;
  const bool flushed = std::fflush(file_.get()) == 0;
  const int flushError = errno;
  const auto closeFile = file_.get_deleter();
  // Called by hand because unique_ptr would discard fclose's result.
  const bool closed = closeFile(file_.release()) == 0;
  if (!flushed || !closed) return failure("written", flushError ? flushError : (errno ? errno : EIO));
  return std::nullopt;
}

}  // namespace tavo
