// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "outputs/ReplacedFile.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavo {

namespace {

constexpr int openFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
// The part of the file's name that its temporary's name repeats, so that the
// temporary of a long name still fits the folder's names (255 bytes).
constexpr std::size_t shownNameBytes = 200;

ReplacementFault systemFault(const char* doing, int error) {
  ReplacementFault fault;
  fault.what = ReplacementFault::What::system;
  fault.error = error != 0 ? error : EIO;
  fault.doing = doing;
  return fault;
}

ReplacementFault kindFault(FileKind kind) {
  ReplacementFault fault;
  fault.what = ReplacementFault::What::notWritable;
  fault.kind = kind;
  return fault;
}

// Takes the lock of an open file: false when another run holds it. A file
// system without locks (ENOLCK, EOPNOTSUPP) lets the file be written as
// before there were locks.
bool lockOrBusy(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

std::string folderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

std::string replacementFaultText(const ReplacementFault& fault) {
  switch (fault.what) {
    case ReplacementFault::What::none: return {};
    case ReplacementFault::What::notWritable:
      return std::string("is ") + fileKindWords(fault.kind) + ", not a regular file";
    case ReplacementFault::What::inUse: return "is in use by another run; it was left as it is";
    case ReplacementFault::What::readByRun: return "is a file that the run reads; it was left as it is";
    case ReplacementFault::What::system: break;
  }
  return std::string("cannot be ") + fault.doing + ": " +
         std::error_code(fault.error, std::generic_category()).message() + ".";
}

ReplacedFile::ReplacedFile(std::string path) : path_(std::move(path)) {}

ReplacedFile::~ReplacedFile() { discard(); }

ReplacementFault ReplacedFile::hold() {
  if (holdFd_ >= 0 || nullDevice_) return {};
  // A name taken by another process between the look and the creation is
  // looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool retry = false;
    ReplacementFault fault = holdOnce(retry);
    if (!retry) return fault;
  }
  return systemFault("created", EEXIST);
}

ReplacementFault ReplacedFile::holdOnce(bool& retry) {
  const FileKind kind = fileKindOf(path_);
  if (kind == FileKind::nullDevice) {
    nullDevice_ = true;
    return {};
  }
  if (!writableKind(kind)) return kindFault(kind);
  int fd = -1;
  if (kind == FileKind::regular) {
    char resolved[PATH_MAX];
    if (::realpath(path_.c_str(), resolved) == nullptr) return systemFault("created", errno);
    resolved_ = resolved;
    // Not through a link put there since: the resolved path has none.
    fd = ::open(resolved_.c_str(), openFlags | O_NOFOLLOW);
    if (fd < 0) {
      retry = errno == ENOENT || errno == ELOOP;
      return systemFault("created", errno);
    }
  } else {
    resolved_ = path_;
    fd = ::open(path_.c_str(), openFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) {
      retry = errno == EEXIST;
      return systemFault("created", errno);
    }
    created_ = true;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    if (created_) return systemFault("created", error);
    return kindFault(fileKindOf(resolved_));
  }
  holdFd_ = fd;
  heldDevice_ = info.st_dev;
  heldInode_ = info.st_ino;
  heldMode_ = info.st_mode & 07777;
  for (const FileKey& key : refused_) {
    if (key == heldKey()) {
      letGoOfName();
      ReplacementFault fault;
      fault.what = ReplacementFault::What::readByRun;
      return fault;
    }
  }
  if (!lockOrBusy(fd)) {
    // Another run holds it; an empty file made here a moment ago is then
    // that run's, not ours to remove.
    created_ = false;
    letGoOfName();
    ReplacementFault fault;
    fault.what = ReplacementFault::What::inUse;
    return fault;
  }
  return {};
}

ReplacementFault ReplacedFile::open() {
  if (stream_) return {};
  if (holdFd_ < 0 && !nullDevice_) {
    // Not held: the kind and the place of the file are found now; its lock
    // is taken when it is put in place.
    const FileKind kind = fileKindOf(path_);
    if (kind == FileKind::nullDevice) nullDevice_ = true;
    else if (!writableKind(kind)) return kindFault(kind);
    char resolved[PATH_MAX];
    resolved_ = kind == FileKind::regular && ::realpath(path_.c_str(), resolved) ? std::string(resolved) : path_;
  }
  if (nullDevice_) {
    stream_ = std::fopen("/dev/null", "wb");
    return stream_ ? ReplacementFault{} : systemFault("created", errno);
  }
  const std::string name = std::filesystem::path(resolved_).filename().string();
  std::string pattern = folderOf(resolved_) + "/." + name.substr(0, shownNameBytes) + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return systemFault("created", errno);
  tempFd_ = fd;
  tempPath_ = pattern;
  lockOrBusy(fd);
  const int writing = ::dup(fd);
  stream_ = writing >= 0 ? ::fdopen(writing, "wb") : nullptr;
  if (!stream_) {
    const int error = errno;
    if (writing >= 0) ::close(writing);
    discard();
    return systemFault("created", error);
  }
  return {};
}

ReplacementFault ReplacedFile::finish(bool toDisk) {
  if (!stream_) return {};
  errno = 0;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = errno;
  if (ok && toDisk && !nullDevice_ && ::fdatasync(::fileno(stream_)) != 0 && errno != EINVAL) {
    ok = false;
    error = errno;
  }
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  stream_ = nullptr;
  if (!ok) return systemFault("written", error);
  if (holdFd_ < 0 && tempFd_ >= 0) {
    ::close(tempFd_);
    tempFd_ = -1;
  }
  return {};
}

bool ReplacedFile::stillHeld() const {
  struct stat info {};
  return holdFd_ >= 0 && ::stat(resolved_.c_str(), &info) == 0 && info.st_dev == heldDevice_ &&
         info.st_ino == heldInode_;
}

ReplacementFault ReplacedFile::commit() {
  if (committed_) return {};
  if (auto fault = finish()) return fault;
  if (nullDevice_) {
    committed_ = true;
    return {};
  }
  if (tempPath_.empty()) return systemFault("written", EBADF);
  if (!stillHeld()) {
    // Never held, or the name was given to another file during the run:
    // take it now, with that file's lock.
    if (holdFd_ >= 0) {
      created_ = false;
      letGoOfName();
    }
    if (auto fault = hold()) return fault;
  }
  const int modeSet = tempFd_ >= 0 ? ::fchmod(tempFd_, heldMode_) : ::chmod(tempPath_.c_str(), heldMode_);
  if (modeSet != 0 || ::rename(tempPath_.c_str(), resolved_.c_str()) != 0) return systemFault("written", errno);
  tempPath_.clear();
  created_ = false;  // the empty file is replaced
  committed_ = true;
  letGo();
  return {};
}

void ReplacedFile::discard() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  letGo();
}

void ReplacedFile::letGoOfName() {
  if (created_ && stillHeld()) {
    struct stat info {};
    if (::fstat(holdFd_, &info) == 0 && info.st_size == 0) ::unlink(resolved_.c_str());
  }
  created_ = false;
  if (holdFd_ >= 0) ::close(holdFd_);
  holdFd_ = -1;
}

void ReplacedFile::letGo() {
  letGoOfName();
  if (tempFd_ >= 0) ::close(tempFd_);
  tempFd_ = -1;
}

}  // namespace tavo
