// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "outputs/TableFileOpening.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "dosfiles/DosFiles.hpp"
#include "dosfiles/DosNames.hpp"

namespace tavo {

namespace fs = std::filesystem;

namespace {

bool isNullDevice(const struct stat& info) {
  if (!S_ISCHR(info.st_mode)) return false;
  struct stat null {};
  return ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == info.st_rdev;
}

FileKind kindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return FileKind::regular;
  if (S_ISDIR(info.st_mode)) return FileKind::folder;
  if (S_ISFIFO(info.st_mode)) return FileKind::pipe;
  if (S_ISSOCK(info.st_mode)) return FileKind::socket;
  return isNullDevice(info) ? FileKind::nullDevice : FileKind::device;
}

FileKey keyOf(const struct stat& info) {
  return FileKey{static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino), {}};
}

}  // namespace

std::string dosCreationPath(std::string_view name) {
  if (auto existing = findDosFile(name)) return existing->string();
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

FileKind fileKindOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return kindOf(info);
  if (errno == ELOOP) return FileKind::brokenLink;
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return FileKind::brokenLink;
  return FileKind::missing;
}

bool writableKind(FileKind kind) {
  return kind == FileKind::regular || kind == FileKind::nullDevice || kind == FileKind::missing;
}

const char* fileKindWords(FileKind kind) {
  switch (kind) {
    case FileKind::folder: return "a folder";
    case FileKind::pipe: return "a pipe (FIFO)";
    case FileKind::socket: return "a socket";
    case FileKind::device: return "a device";
    case FileKind::nullDevice: return "the null device";
    case FileKind::regular: return "a regular file";
    case FileKind::brokenLink: return "a symbolic link that leads to no file";
    case FileKind::missing: break;
  }
  return "missing";
}

std::optional<FileKey> existingFileKey(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return keyOf(info);
}

std::optional<FileKey> tableFileKey(std::string_view dosName) { return outputFileKey(dosCreationPath(dosName)); }

std::optional<FileKey> outputFileKey(const fs::path& path) {
  if (auto key = existingFileKey(path)) return key;
  // A new file: its folder (which links may reach by several paths) and the
  // name in it, which DOS compares without regard to case.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  auto key = existingFileKey(folder);
  if (!key) return std::nullopt;
  key->name = toUpperAscii(path.filename().string());
  return key;
}

TableFileOpening openTableFile(const std::string& path) {
  TableFileOpening opening;
  // The kind first: opening a pipe for writing waits for a reader, and a
  // device is no place for a table. O_NONBLOCK keeps a pipe put there since
  // from making the open wait; it changes nothing for a regular file. A
  // link that leads to no file is not followed to create one where it points.
  const FileKind before = fileKindOf(path);
  if (before == FileKind::pipe || before == FileKind::socket || before == FileKind::device ||
      before == FileKind::brokenLink) {
    opening.kind = before;
    return opening;
  }
  constexpr int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    opening.created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags);
  }
  if (fd < 0) {
    opening.error = errno != 0 ? errno : EIO;
    if (opening.error == ENXIO) opening.kind = fileKindOf(path);  // a pipe or socket after all
    return opening;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    opening.error = errno != 0 ? errno : EIO;
    ::close(fd);
    return opening;
  }
  opening.kind = kindOf(info);
  opening.key = keyOf(info);
  if (opening.kind != FileKind::regular && opening.kind != FileKind::nullDevice) {
    ::close(fd);
    return opening;
  }
  // Back to blocking writes: a row is written whole or fails.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  opening.fd = fd;
  return opening;
}

bool lockTableFile(int fd, FileKind kind) {
  if (kind != FileKind::regular) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  // A file system without locks (ENOLCK, EOPNOTSUPP): the table is written
  // as it was before there were locks.
  return errno != EWOULDBLOCK;
}

}  // namespace tavo
