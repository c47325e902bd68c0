// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Byte-addressed reads of a file: a stretch of a given length at a given
// offset, so that a reader can hold a window of a file instead of all of it.
//
// The file may change while it is open (a run still writing a table): its
// length is asked again whenever the reader wants it, and a read simply gets
// what is there at that moment.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace tavo {

class ByteFile {
 public:
  virtual ~ByteFile() = default;
  // Reads up to into.size() bytes from `offset` into the front of `into`;
  // returns how many were read: fewer at the end of the file, 0 past it and
  // 0 when the read fails.
  virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
  // The file's length in bytes now; nothing when it cannot be asked.
  virtual std::optional<std::uint64_t> length() = 0;
};

// A regular file named as DOS names it (case-insensitive, see
// dosfiles/DosFiles.hpp), opened read-only; closed when destroyed.
class DosByteFile final : public ByteFile {
 public:
  // Nothing when no regular file of that name exists or it cannot be opened.
  static std::unique_ptr<DosByteFile> open(std::string_view name);
  ~DosByteFile() override;
  DosByteFile(const DosByteFile&) = delete;
  DosByteFile& operator=(const DosByteFile&) = delete;

  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override;
  std::optional<std::uint64_t> length() override;

 private:
  explicit DosByteFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace tavo
