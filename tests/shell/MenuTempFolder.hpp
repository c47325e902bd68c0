/*
 * Gives a test an empty directory of its own as the current directory, then restores the old one
 * and deletes the new. The current directory belongs to the whole process, so objects alive
 * together must be nested.
 */
#pragma once
// A fresh temporary folder made the current directory for one test.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tavo::testing {

class MenuTempFolder {
 public:
  MenuTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so pattern must be writable.
    path_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~MenuTempFolder() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  MenuTempFolder(const MenuTempFolder&) = delete;
  MenuTempFolder& operator=(const MenuTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, const std::string& content = "x") const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace tavo::testing
