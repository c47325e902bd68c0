// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/ByteFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "dosfiles/DosFiles.hpp"

namespace tavo {

std::unique_ptr<DosByteFile> DosByteFile::open(std::string_view name) {
  const auto path = findDosFile(name);
  if (!path) return nullptr;
  // O_NONBLOCK: should the name have become a FIFO since it was found, the
  // open must not wait for a writer; the test below then refuses it.
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<DosByteFile>(new DosByteFile(fd));
}

DosByteFile::~DosByteFile() { ::close(fd_); }

std::size_t DosByteFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const std::uint64_t at = offset + done;
    if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
    const ssize_t n = ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of the file, or a read error: what was read so far counts
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::optional<std::uint64_t> DosByteFile::length() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tavo
