// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DataPath.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "dosfiles/DosFiles.hpp"

namespace tavo {

namespace fs = std::filesystem;

std::optional<fs::path> DataPath::find(std::string_view name, const fs::path& baseFolder) const {
  if (auto found = findDosFile(name, baseFolder)) return found;
  if (fs::path(std::string(name)).is_absolute()) return std::nullopt;
  for (const fs::path& folder : folders)
    if (auto found = findDosFile(name, folder)) return found;
  return std::nullopt;
}

namespace {

// The folder that holds the running program, its links resolved; empty when
// the system does not tell.
[[maybe_unused]] fs::path programFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// True when folder lies inside (or is) tree.
[[maybe_unused]] bool isWithin(const fs::path& folder, const fs::path& tree) {
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path t = fs::weakly_canonical(tree, ec);
  if (ec) return false;
  return std::mismatch(t.begin(), t.end(), f.begin(), f.end()).first == t.end();
}

}  // namespace

DataPath dataPathFrom(const fs::path& codeFolder, const fs::path& dataFromCode) {
  DataPath path;
  if (codeFolder.empty()) return path;
  path.folders.push_back((codeFolder / dataFromCode).lexically_normal());
#if defined(TAVO_SOURCE_DATA_DIR) && defined(TAVO_BUILD_TREE)
  // Only for the build tree: an installed program must not depend on where
  // it happened to be built.
  if (isWithin(codeFolder, TAVO_BUILD_TREE)) path.folders.emplace_back(TAVO_SOURCE_DATA_DIR);
#endif
  return path;
}

const DataPath& programDataPath() {
#ifdef TAVO_DATA_DIR_FROM_BIN
  static const DataPath path = dataPathFrom(programFolder(), TAVO_DATA_DIR_FROM_BIN);
#else
  static const DataPath path;  // a build that installs no data folder (the fuzz targets)
#endif
  return path;
}

}  // namespace tavo
