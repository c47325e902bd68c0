// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// SHA-256 (FIPS 180-4) of a byte string or a file, as 64 lower-case hex digits.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

class Sha256 {
 public:
  Sha256();
  void update(const void* data, std::size_t size);
  // The digest of everything given so far, as hex; the object is spent.
  std::string finishHex();

 private:
  void block(const std::uint8_t* p);
  std::uint32_t h_[8];
  std::uint8_t buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes
};

std::string sha256Hex(std::string_view bytes);

// The digest of a file's bytes and its size; none when it cannot be read.
struct FileDigest {
  std::string sha256;
  std::uintmax_t bytes = 0;
};
std::optional<FileDigest> fileDigest(const std::filesystem::path& path);

}  // namespace tavo
