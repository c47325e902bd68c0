// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The entries of one folder listed once, for many lookups of DOS names in it
// under the one tie rule of DosFiles.hpp (the name as written wins; else,
// among the entries of the kind looked for that differ in letter case only,
// the first in byte order). A lookup then costs a few checks of the entries
// it names instead of a reading of the whole folder, which matters for a
// folder of many thousand files looked into as often.
//
// Entries made in the folder after the listing are seen only under the name
// as written; an entry listed that has gone since is passed over.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavo {

class DosFolderIndex {
 public:
  // Lists folder (empty: the current directory; the paths found are then
  // relative, as findDosFile gives them). A folder that cannot be read
  // holds nothing.
  explicit DosFolderIndex(std::filesystem::path folder = {});

  // The entry that name (a name without a folder part) means: of any kind
  // (as findDosEntry), or a regular file (as findDosFile).
  std::optional<std::filesystem::path> findEntry(std::string_view name) const;
  std::optional<std::filesystem::path> findFile(std::string_view name) const;
  // The same among the entries as they are, links not followed (a link that
  // leads nowhere is one too).
  std::optional<std::filesystem::path> findName(std::string_view name) const;

 private:
  enum class Wanted { name, entry, regularFile };
  std::optional<std::filesystem::path> find(std::string_view name, Wanted wanted) const;

  std::filesystem::path folder_;
  std::unordered_map<std::string, std::vector<std::string>> entries_;  // upper-case name -> names, in byte order
};

}  // namespace tavo
