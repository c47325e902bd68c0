// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The names of a sweep's files: the missions it writes, the tables their runs
// will write, and the files that it and the runs read; and which of them are
// one file on disk.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "dosfiles/DosFolderIndex.hpp"
#include "outputs/TableFileOpening.hpp"

namespace tavo {

// The file name of a row's mission from the name its row (or the template)
// gives: ".IN" added unless it ends in it (in any letter case), so that a
// sweep writes nothing but missions. Empty with the reason in problem when
// the name cannot be one: a name with a folder or a control character, or
// with a character other than letters, digits and . _ - + @ % (a blank or a
// wild card would split or expand the list of missions on a command line),
// or one that starts with - (it would be taken as an option).
std::string sweepMissionName(const std::string& given, std::string& problem);

// The name of a mission without its ".IN": what its tables are named after.
std::string missionStem(const std::string& missionName);

// The template's table renamed after a mission: "MISSION_LEO1.OUT" for
// "LEO1.OUT", in the template's folder for the table. Only a regular file or
// a free name is renamed: an empty name, the null device and what is no
// file (a device, a folder, a pipe) stay as they are, and are said as what
// they are (SweepFileClaims::kindOfName), not turned into a new file beside
// them (in /dev).
std::string tableNamedAfter(const std::string& table, const std::string& stem);

// Which file each name of a sweep is: a file that exists by its device and
// inode (links, hard links and other paths lead to the same), a file to be
// made by its folder's and its name without regard to letter case, as DOS
// compares names.
class SweepFileClaims {
 public:
  // Names without a folder are looked up in current, the listing of the
  // current folder (which the sweep does not change while it claims).
  explicit SweepFileClaims(const DosFolderIndex& current) : current_(current) {}

  // A file that the sweep or the runs read, by its path or by its name (a
  // name that a run would find in the current folder); role names it ("the
  // template LEO40.IN"). What it already is when the sweep writes it (a
  // mission or a table of an earlier row), else nothing.
  std::optional<std::string> claimReadPath(const std::filesystem::path& path, const std::string& role);
  std::optional<std::string> claimReadName(const std::string& name, const std::string& role);

  // The mission (table 0) or output table k (1..6) named name of the row on
  // csvLine. What the file already is (a file read, a mission or table of
  // this or an earlier row), else nothing.
  std::optional<std::string> claimWritten(const std::string& name, int table, int csvLine);

  // What a file that a run would write under name is now (links followed):
  // missing, a regular file, the null device, a folder, a pipe, ...
  FileKind kindOfName(const std::string& name) const;

 private:
  struct Claim {
    bool written = false;
    int table = 0;
    int csvLine = 0;
    std::string text;  // a read file's role; a table's name
  };
  FileKey keyOfName(const std::string& name) const;
  std::optional<std::string> claim(const FileKey& key, Claim claim);
  static std::string described(const Claim& claim);

  const DosFolderIndex& current_;
  std::map<FileKey, Claim> claims_;
};

}  // namespace tavo
