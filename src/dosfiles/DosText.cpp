#include "dosfiles/DosText.hpp"

#include <cerrno>
#include <cstring>

namespace tavo {

namespace {

constexpr std::size_t blockSize = 65536;

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

void DosTextReader::reset() {
  file_.reset();
  stream_ = nullptr;
  block_ = nullptr;
  pos_ = length_ = 0;
  markSeen_ = false;
  lineNumber_ = 0;
  failure_.clear();
}

bool DosTextReader::open(const std::filesystem::path& path) {
  reset();
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) {
    failure_ = std::strerror(errno);
    return false;
  }
  buffer_.resize(blockSize);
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
  buffer_.resize(blockSize);
}

bool DosTextReader::fill() {
  std::size_t got = 0;
  if (file_) {
    got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (got == 0) {
      if (std::ferror(file_.get())) failure_ = std::strerror(errno);
      file_.reset();
    }
  } else if (stream_) {
    if (*stream_) {
      stream_->read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
      got = static_cast<std::size_t>(stream_->gcount());
    }
    if (got == 0) {
      if (stream_->bad()) failure_ = "the stream could not be read";
      stream_ = nullptr;
    }
  }
  if (got == 0) return false;
  block_ = buffer_.data();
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
