#pragma once
// Files written whole and all together: each into a temporary of its own in
// its folder, made by mkstemp (a new file, so that no link planted there
// leads the write elsewhere and no file is cut), and only once every one is
// written, each renamed onto its name (a link of that name is replaced, not
// followed). A temporary that was not renamed is removed when this goes: a
// failure, an exception or a stop leaves no part of a file behind.

#include <string>
#include <sys/types.h>
#include <vector>

namespace tavo {

class StagedFiles {
 public:
  StagedFiles();
  ~StagedFiles();  // removes the temporaries not renamed
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Writes bytes into a new temporary for path. replace: path is a file that
  // the rename will replace (its permissions are kept); else path must not
  // exist then. False with the system's error in error.
  bool stage(const std::string& path, const std::string& bytes, bool replace, std::string& error);

  // Flushes the temporaries to the disk and renames each onto its path, in
  // the order staged; the paths renamed go into renamed. False at the first
  // that fails, with the path and the system's error in error: the paths
  // before it are in place, the temporaries after it removed.
  bool commit(std::vector<std::string>& renamed, std::string& error);

  std::size_t size() const { return staged_.size(); }

 private:
  struct Staged {
    std::string temporary;
    std::string path;
    bool replace = false;
  };
  void removeTemporaries();

  mode_t newFileMode_;  // 0666 without the umask, as a file the program creates
  std::vector<Staged> staged_;
  std::size_t renamedCount_ = 0;
};

}  // namespace tavo
