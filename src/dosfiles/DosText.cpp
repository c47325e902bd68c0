// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosText.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavo {

namespace {

constexpr std::size_t blockSize = 65536;
constexpr std::size_t pageSize = 4096;

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

void DosTextReader::reserve(std::size_t size) {
  if (bufferSize_ >= size) return;
  buffer_.reset(new char[size]);
  bufferSize_ = size;
}

void DosTextReader::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void DosTextReader::reset() {
  closeFile();
  stream_ = nullptr;
  block_ = nullptr;
  pos_ = length_ = 0;
  markSeen_ = false;
  lineNumber_ = 0;
  failure_.clear();
}

bool DosTextReader::open(const std::filesystem::path& path) {
  reset();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    failure_ = std::strerror(errno);
    return false;
  }
  // A regular file whole in one block where it fits (the pages it spans:
  // one more read then finds its end); anything else a block at a time.
  struct stat st {};
  std::size_t size = blockSize;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0)
    size = std::clamp((static_cast<std::size_t>(st.st_size) / pageSize + 1) * pageSize, pageSize, blockSize);
  reserve(size);
  return true;
}

void DosTextReader::openText(std::string_view text) {
  reset();
  block_ = text.data();
  length_ = text.size();
}

void DosTextReader::openStream(std::istream& in) {
  reset();
  stream_ = &in;
  reserve(blockSize);
}

bool DosTextReader::fill() {
  std::size_t got = 0;
  if (fd_ >= 0) {
    ssize_t n = 0;
    do {
      n = ::read(fd_, buffer_.get(), bufferSize_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) failure_ = std::strerror(errno);
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (got == 0) closeFile();
  } else if (stream_) {
    if (*stream_) {
      stream_->read(buffer_.get(), static_cast<std::streamsize>(bufferSize_));
      got = static_cast<std::size_t>(stream_->gcount());
    }
    if (got == 0) {
      if (stream_->bad()) failure_ = "the stream could not be read";
      stream_ = nullptr;
    }
  }
  if (got == 0) return false;
  block_ = buffer_.get();
  pos_ = 0;
  length_ = got;
  return true;
}

bool DosTextReader::nextLine(DosLine& line) {
  line.text.clear();
  line.tooLong = false;
  line.endOfFileMark = false;
  line.lineFeed = line.carriageReturn = false;
  if (!more()) return false;
  const auto append = [&](char c) {
    if (line.text.size() < options_.maxLineLength) {
      line.text += c;
    } else {
      line.tooLong = true;
    }
  };
  while (pos_ < length_ || fill()) {
    if (atMark()) {
      line.endOfFileMark = true;
      break;
    }
    const char c = block_[pos_++];
    if (c == '\n') {
      line.lineFeed = true;
      break;
    }
    if (c != '\r') {
      append(c);
      continue;
    }
    // A CR: the line end when a LF follows it (taken with it) or when CR
    // alone ends lines; one CR at the end of the text is dropped as well.
    const bool next = more();
    if (next && peek() != '\n' && !options_.carriageReturnEndsLine) {
      append(c);
      continue;
    }
    line.carriageReturn = true;
    if (!next) continue;  // the end of the text or the mark, as above
    line.lineFeed = peek() == '\n';
    if (line.lineFeed) advance();
    break;
  }
  ++lineNumber_;
  return true;
}

std::optional<std::vector<std::string>> readDosTextLines(const std::filesystem::path& path) {
  DosTextReader reader;
  if (!reader.open(path)) return std::nullopt;
  std::vector<std::string> lines;
  for (DosLine line; reader.nextLine(line);) lines.push_back(std::move(line.text));
  if (!reader.failure().empty()) return std::nullopt;
  return lines;
}

}  // namespace tavo
