// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A file written whole or not at all: its bytes go into a temporary file
// beside it (created new with O_EXCL, so never through a link planted in its
// place), and only a finished temporary takes the file's name, in one
// rename. Whatever happens before that (a failure, a stop, the program
// killed), the file under the name is the previous one, whole.
//
// What is locked while the temporary is written (advisory flock, the lock a
// table holds while its run writes it):
//   - a file that exists under the name: that file, opened without being
//     cut, from hold() until the temporary has replaced it;
//   - a name that is free: an empty file created there (O_EXCL, not through
//     a link) and locked, as a table is created when its run opens it; it is
//     removed again when nothing is put in its place. (After SIGKILL an
//     empty file may stay there; never a part of the new one.)
// So another run that writes the name (a table of its own, an export of
// another batch) finds it in use and refuses before it cuts anything, and
// this one refuses a name that another run holds. The temporary is locked
// as well, so the new file is held until the replacement is closed.
//
// A name that leads through symbolic links to a regular file is that file:
// the temporary is made in its folder and renamed over it, so the links stay.
// The null device is written directly (it takes any number of writers).

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "outputs/TableFileOpening.hpp"

namespace tavo {

struct ReplacementFault {
  enum class What {
    none,
    notWritable,  // the name leads to something that is no regular file: see kind
    inUse,        // another run holds its lock
    readByRun,    // the name leads to a file that the run reads (see refuseFiles)
    system,       // the system refused: see error and doing
  };
  What what = What::none;
  FileKind kind = FileKind::missing;
  int error = 0;
  const char* doing = "created";  // "created" or "written"
  explicit operator bool() const { return what != What::none; }
};

// "is a pipe (FIFO), not a regular file", "is in use by another run; it was
// left as it is", "cannot be created: No such file or directory."; empty for
// no fault.
std::string replacementFaultText(const ReplacementFault& fault);

class ReplacedFile {
 public:
  explicit ReplacedFile(std::string path);
  ~ReplacedFile();  // discards what was not put in place
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Files that the name must not lead to (the run's inputs): holding one is
  // refused, whenever the name is taken.
  void refuseFiles(std::vector<FileKey> keys) { refused_ = std::move(keys); }
  // Takes the name and its lock (see above).
  ReplacementFault hold();
  // Creates the temporary and opens it for writing.
  ReplacementFault open();
  // Where the bytes go between open() and finish(); null otherwise.
  std::FILE* stream() const { return stream_; }
  // Flushes the bytes to the disk and closes the stream; the temporary waits
  // for commit(). A name that was not held gives up its temporary's
  // descriptor here, so that many such files need no descriptors meanwhile.
  // toDisk false: the bytes are left to the caller to flush, which then
  // flushes many files at once (syncfs) before any of them is committed.
  ReplacementFault finish(bool toDisk = true);
  // Puts the finished temporary in place of the file (taking the name and
  // its lock first when hold() was not called, or when the name has been
  // given to another file since): the rename, then the locks are let go.
  ReplacementFault commit();
  // Removes the temporary, and the empty file that held a free name.
  void discard();

  const std::string& path() const { return path_; }
  bool committed() const { return committed_; }
  // The file under the name while it is held (device and inode); a
  // replacement must not be put over a file that the run reads.
  FileKey heldKey() const { return FileKey{heldDevice_, heldInode_, {}}; }
  bool held() const { return holdFd_ >= 0; }

 private:
  ReplacementFault holdOnce(bool& retry);
  void letGoOfName();  // the file under the name (an empty one made for a free name removed)
  void letGo();        // that and the temporary's descriptor
  bool stillHeld() const;

  std::string path_;      // as given
  std::string resolved_;  // the file the name leads to (links resolved), renamed over at the end
  std::string tempPath_;  // the temporary, while there is one
  int holdFd_ = -1;       // the file under the name, locked
  int tempFd_ = -1;
  std::FILE* stream_ = nullptr;
  bool nullDevice_ = false;
  bool created_ = false;  // holdFd_ is the empty file made for a free name
  bool committed_ = false;
  dev_t heldDevice_ = 0;
  ino_t heldInode_ = 0;
  mode_t heldMode_ = 0666;
  std::vector<FileKey> refused_;
};

}  // namespace tavo
