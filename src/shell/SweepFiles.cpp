// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/SweepFiles.hpp"

#include <algorithm>

#include "dosfiles/DosNames.hpp"
#include "input/InputError.hpp"
#include "shell/FileIdentity.hpp"

namespace tavo {

namespace {

// Builds the names of missions and their tables, and tells when two names mean one file. Each name
// is turned into a key, and one map holds the first claim made on each key. A later claim on the
// same key is a conflict as soon as either of the two is a write, and the caller gets the earlier
// claim in words. Since the first claim stays, the order of the calls decides which file is named
// as the owner.
constexpr std::string_view missionExtension = ".IN";

// The name must be longer than the extension: ".IN" alone has no stem, does not count, and becomes
// ".IN.IN" as a mission name.
bool endsInMissionExtension(const std::string& name) {
  return name.size() > missionExtension.size() &&
         equalIgnoringCase(std::string_view(name).substr(name.size() - missionExtension.size()), missionExtension);
}

// Letters, digits, . _ - + @ % and the bytes of UTF-8 letters: nothing that a
// shell splits words at or expands.
bool isNameCharacter(char c) {
  // Where char is signed, UTF-8 bytes are negative and would fail the comparison with 0x80.
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || u >= 0x80 ||
         std::string_view("._-+@%").find(c) != std::string_view::npos;
}

}  // namespace

std::string sweepMissionName(const std::string& given, std::string& problem) {
  problem.clear();
  // The two dot names need their own test, as their characters are all allowed; a folder separator
  // fails the character test. The test for empty comes first because front() needs a character.
  if (given.empty() || given == "." || given == ".." || given.front() == '-' ||
      !std::all_of(given.begin(), given.end(), isNameCharacter)) {
    problem = "must be a file name without a folder, of letters, digits and . _ - + @ % and not starting with -, "
              "so that the list of missions is safe on a command line";
    return {};
  }
  return endsInMissionExtension(given) ? given : given + std::string(missionExtension);
}

std::string missionStem(const std::string& missionName) {
  return endsInMissionExtension(missionName) ? missionName.substr(0, missionName.size() - missionExtension.size())
                                             : missionName;
}

std::string tableNamedAfter(const std::string& table, const std::string& stem) {
  const FileKind kind = fileKindOf(withSlashes(table));
  if (table.empty() || (kind != FileKind::regular && kind != FileKind::missing)) return table;
  // Either slash ends the folder part: with the stem M7, "out/LEO1.OUT" is cut after position 3
  // and becomes "out/M7_LEO1.OUT".
  const std::size_t cut = table.find_last_of("/\\");
  const std::size_t file = cut == std::string::npos ? 0 : cut + 1;
  return table.substr(0, file) + stem + "_" + table.substr(file);
}

// The file a name means, as tableFileKey gives it; for a folder that does not
// exist, its name: nothing can be made there, and two such names are still
// told apart as DOS would.
FileKey SweepFileClaims::keyOfName(const std::string& name) const {
  if (name.find_first_of("/\\") == std::string::npos) {
    // The listing gives the spelling on disk, so that a name typed in another letter case still
    // leads to the existing file.
    const std::filesystem::path path = current_.findFile(name).value_or(std::filesystem::path(name));
    if (auto key = existingFileKey(path)) return *key;
    // A file not yet made has no inode, so the folder's key with the upper-case name stands for
    // it: "m1.in" and "M1.IN" collide before either exists.
    if (auto key = existingFileKey(".")) {
      key->name = toUpperAscii(name);
      return *key;
    }
  }
  if (auto key = tableFileKey(name)) return *key;
  return FileKey{0, 0, fileIdentity(name)};
}

FileKind SweepFileClaims::kindOfName(const std::string& name) const {
  // A name in the listing counts as a regular file without a look at the disk under the typed
  // spelling.
  if (name.find_first_of("/\\") == std::string::npos && current_.findFile(name)) return FileKind::regular;
  return fileKindOf(withSlashes(name));
}

std::optional<std::string> SweepFileClaims::claimReadPath(const std::filesystem::path& path,
                                                          const std::string& role) {
  const std::optional<FileKey> key = existingFileKey(path);
  // A path with no file behind it claims nothing and so cannot conflict.
  if (!key) return std::nullopt;
  return claim(*key, Claim{false, 0, 0, role});
}

std::optional<std::string> SweepFileClaims::claimReadName(const std::string& name, const std::string& role) {
  return claim(keyOfName(name), Claim{false, 0, 0, role});
}

std::optional<std::string> SweepFileClaims::claimWritten(const std::string& name, int table, int csvLine) {
  // Only a table keeps its name; a mission is described by its CSV line alone.
  return claim(keyOfName(name), Claim{true, table, csvLine, table > 0 ? name : std::string()});
}

std::optional<std::string> SweepFileClaims::claim(const FileKey& key, Claim claim) {
  // Saved first, because the claim is moved from in the next statement.
  const bool written = claim.written;
  // emplace leaves an existing entry as it is, so a second reader of a file does not replace the
  // first one's role.
  const auto [at, fresh] = claims_.emplace(key, std::move(claim));
  // Files that are only read may be read by many; a file written may be
  // nothing else.
  if (fresh || (!written && !at->second.written)) return std::nullopt;
  return described(at->second);
}

std::string SweepFileClaims::described(const Claim& claim) {
  if (!claim.written) return claim.text;
  const std::string row = "the mission of line " + std::to_string(claim.csvLine);
  if (claim.table == 0) return row;
  return "output table " + shownFileName(claim.text) + " of " + row;
}

}  // namespace tavo
