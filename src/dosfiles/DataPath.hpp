// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the program finds its data files (ATMOS76.DAT, gravity files,
// PRINTER.DAT): the current directory first, then the data folders, in order.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavo {

// The data files the program reads by name, as DOS names: the U.S. 1976
// density table and the printer configuration.
constexpr const char* atmosphereTableFileName = "ATMOS76.DAT";
constexpr const char* printerConfigFileName = "PRINTER.DAT";

struct DataPath {
  // Searched in order after the current directory (or the base folder given).
  std::vector<std::filesystem::path> folders;

  // The regular file of that DOS name (DosFiles.hpp) in the base folder
  // (empty: the current directory), else in the first data folder that holds
  // one; an absolute name only as it stands. Nothing when there is none.
  std::optional<std::filesystem::path> find(std::string_view name,
                                            const std::filesystem::path& baseFolder = {}) const;
};

// The program's data path, worked out once: first the installed data folder,
// found from where the running program lies (share/tavo beside its bin
// folder), so that an install under any prefix, or a package unpacked
// anywhere, finds its own files; then, for a program that runs from the
// build tree, the source tree's data folder.
const DataPath& programDataPath();

// The data path of code that lies in codeFolder (the Python package's
// module): the installed data folder at dataFromCode relative to it, then,
// for code of the build tree, the source tree's data folder.
DataPath dataPathFrom(const std::filesystem::path& codeFolder, const std::filesystem::path& dataFromCode);

}  // namespace tavo
