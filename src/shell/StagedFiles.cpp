/*
 * Puts a group of files in place in two phases, so that a failed write leaves the existing files
 * untouched. Staging writes each file whole beside its target; committing flushes the folders'
 * file systems and then renames in the order staged. One count divides the list: entries before it
 * have their final names, entries from it on are still temporaries that cleanup deletes.
 */
#include "shell/StagedFiles.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

namespace tavo {

namespace {

std::string folderOf(const std::string& path) {
  // "runs/a.txt" gives "runs", "/a.txt" gives "/" and a bare "a.txt" gives ".", so the result can
  // always be opened as a folder.
  const std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

std::string systemError(int error) { return std::error_code(error, std::generic_category()).message(); }

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that arrives before anything is written is no failure, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, and the caller takes its reason from there.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// path renamed onto target; without replace, only when target does not exist
// (on a file system that cannot tell, as rename).
int renamed(const std::string& path, const std::string& target, bool replace) {
  if (!replace) {
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
  }
  return ::rename(path.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

StagedFiles::StagedFiles() {
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives new
  // files mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  newFileMode_ = 0666 & ~mask;
}

StagedFiles::~StagedFiles() { removeTemporaries(); }

void StagedFiles::removeTemporaries() {
  // Entries below renamedCount_ no longer have a temporary: the rename used up that name.
  for (std::size_t k = renamedCount_; k < staged_.size(); ++k) ::unlink(staged_[k].temporary.c_str());
  staged_.resize(renamedCount_);
}

bool StagedFiles::stage(const std::string& path, const std::string& bytes, bool replace, std::string& error) {
  // Being in the target's own folder keeps the later rename within one file system, where it needs
  // no copying.
  std::string temporary = folderOf(path) + "/.tavo-sweep-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    const int failure = errno;
    const std::string folder = folderOf(path);
    error = "cannot be written: no file can be made in " +
            (folder == "." ? std::string("the current folder") : "the folder " + folder) + ": " + systemError(failure);
    return false;
  }
  struct stat replaced {};
  // mkostemp makes the file readable by its owner only, so a mode must be set. The mask 07777
  // drops the file type bits from st_mode.
  const mode_t mode = replace && ::stat(path.c_str(), &replaced) == 0 ? (replaced.st_mode & 07777) : newFileMode_;
  int failure = 0;
  if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes)) failure = errno;
  // Closing can report a late write error, but an earlier failure is kept because it is the cause.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    error = "cannot be written: " + systemError(failure);
    return false;
  }
  staged_.push_back({std::move(temporary), path, replace});
  return true;
}

bool StagedFiles::commit(std::vector<std::string>& renamedPaths, std::string& error) {
  // On the disk before any takes its name: a crash then leaves each file
  // either the old one or the whole new one.
  std::set<std::string> folders;
  for (std::size_t k = renamedCount_; k < staged_.size(); ++k) folders.insert(folderOf(staged_[k].path));
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
  }
  // The member itself is the loop counter, so at a failure removeTemporaries starts with the very
  // file that could not be renamed.
  for (; renamedCount_ < staged_.size(); ++renamedCount_) {
    const Staged& s = staged_[renamedCount_];
    if (const int failure = renamed(s.temporary, s.path, s.replace)) {
      error = s.path + (failure == EEXIST ? " was made by another program while the sweep ran; it was left as it is"
                                          : " cannot be written: " + systemError(failure));
      removeTemporaries();
      return false;
    }
    renamedPaths.push_back(s.path);
  }
  return true;
}

}  // namespace tavo
