// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosFiles.hpp"

#include <algorithm>
#include <system_error>

#include "dosfiles/DosNames.hpp"

namespace tavo {

namespace fs = std::filesystem;

namespace {

enum class Wanted { anyEntry, regularFile, folder };

// A link that leads nowhere fails here, because its target's status is "not found"; a status that
// cannot be read also counts as no match.
bool isWanted(const fs::path& entry, Wanted wanted) {
  std::error_code ec;
  const fs::file_status status = fs::status(entry, ec);  // links followed
  if (ec || !fs::exists(status)) return false;
  switch (wanted) {
    case Wanted::regularFile: return fs::is_regular_file(status);
    case Wanted::folder: return fs::is_directory(status);
    case Wanted::anyEntry: break;
  }
  return true;
}

// The entry of folder that part means under the tie rule, if any.
std::optional<fs::path> matchInFolder(const fs::path& folder, const std::string& part, Wanted wanted) {
  // The exact spelling is tested without listing the folder. An exact entry of the wrong kind does
  // not end the search: with a folder "A.IN" and a file "a.in", a search for the file "A.IN" goes
  // on to find "a.in".
  const fs::path exact = folder / part;
  if (isWanted(exact, wanted)) return exact;
  std::optional<std::string> best;
  std::error_code ec;
  // An empty path cannot be listed, so "." stands in for it here only; the result is still built
  // on folder and so stays relative.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // The comparisons in memory come first, so that the file system is asked only about names that
    // could replace best.
    if ((!best || entry < *best) && equalIgnoringCase(entry, part) && isWanted(folder / entry, wanted))
      best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

// Walks the parts of name from baseFolder (or from the root for an absolute
// name): each part but the last must be a folder, the last of kind last.
// An empty name, or one without a last part, means the folder it starts
// from when last is a folder, and nothing otherwise.
std::optional<fs::path> walk(std::string_view name, const fs::path& baseFolder, Wanted last) {
  const fs::path wanted(withSlashes(name));
  // A name ending in a slash, such as "DATA\", has no last part and so cannot mean a file.
  if (last != Wanted::folder && (wanted.empty() || !wanted.has_filename())) return std::nullopt;
  fs::path current = wanted.is_absolute() ? wanted.root_path() : baseFolder;
  std::vector<std::string> parts;
  for (const fs::path& part : wanted.relative_path())
    if (!part.empty()) parts.push_back(part.string());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // These are appended unmatched, since a directory listing leaves them out; the file system
    // resolves them when the path is used.
    if (parts[k] == "." || parts[k] == "..") {
      current /= parts[k];
      continue;
    }
    const auto found = matchInFolder(current, parts[k], k + 1 == parts.size() ? last : Wanted::folder);
    if (!found) return std::nullopt;
    current = *found;
  }
  if (current.empty()) current = ".";
  // Needed for paths that matchInFolder did not check at their end: those without parts, or ending
  // in "." or "..".
  if (!isWanted(current, last)) return std::nullopt;
  return current;
}

}  // namespace

std::optional<fs::path> findDosFile(std::string_view name, const fs::path& baseFolder) {
  return walk(name, baseFolder, Wanted::regularFile);
}

bool dosFileExists(std::string_view name) { return findDosFile(name).has_value(); }

std::optional<fs::path> findDosEntry(std::string_view name, const fs::path& baseFolder) {
  return walk(name, baseFolder, Wanted::anyEntry);
}

std::string entryKindWords(const fs::path& entry) {
  std::error_code ec;
  switch (fs::status(entry, ec).type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a pipe (FIFO)";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a regular file";
  }
}

std::vector<std::string> findDosFiles(std::string_view mask) {
  std::vector<std::string> names;
  const auto cut = mask.find_last_of("/\\");
  // The separator stays with the folder part: "\*.IN" gives "\", which walk takes as the root,
  // while an empty part would mean the current directory.
  const std::string_view folderPart = cut == std::string_view::npos ? std::string_view() : mask.substr(0, cut + 1);
  const std::string_view pattern = cut == std::string_view::npos ? mask : mask.substr(cut + 1);
  const auto folder = walk(folderPart, {}, Wanted::folder);
  if (!folder || pattern.empty()) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (matchesDosMask(n, pattern) && isWanted(it->path(), Wanted::regularFile)) names.push_back(n);
  }
  // Names equal but for letter case fall back to byte order; without that their order would be
  // left to the sort.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = toUpperAscii(a), ub = toUpperAscii(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

}  // namespace tavo
