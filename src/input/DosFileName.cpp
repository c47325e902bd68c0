/*
 * Finds files by DOS-style names, with backslashes and any letter case, where the file system may
 * tell case apart. findDosEntry walks the name one part at a time from the root or the base
 * folder, and matchInFolder resolves each part to the entry really there. findDosFile accepts only
 * regular files, and entryKindWords puts the other kinds into words.
 */
#include "input/DosFileName.hpp"

#include <algorithm>
#include <system_error>

#include "input/InputFields.hpp"

namespace tavo {

namespace fs = std::filesystem;

namespace {

// The entry of folder whose name equals part apart from case, if any.
std::optional<fs::path> matchInFolder(const fs::path& folder, const fs::path& part) {
  std::error_code ec;
  const fs::path exact = folder / part;
  // An exact match wins over other spellings. The link itself is tested, so a dangling link
  // matches here and is turned down by the last check in findDosEntry.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;

  const std::string wanted = upperCase(part.string());
  std::optional<std::string> best;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // Among names differing only in case the smallest wins, whatever order the folder lists them
    // in: "Data.txt" comes before "data.txt".
    if (upperCase(entry) == wanted && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

}  // namespace

std::optional<fs::path> findDosEntry(const std::string& name, const fs::path& baseFolder) {
  std::string slashed = name;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  const fs::path wanted(slashed);
  // A name ending in a separator, such as "DATA\", has no file name and is not looked up.
  if (wanted.empty() || !wanted.has_filename()) return std::nullopt;

  fs::path current = wanted.is_absolute() ? wanted.root_path() : baseFolder;
  for (const fs::path& part : wanted.relative_path()) {
    if (part.empty()) continue;
    if (part == "." || part == "..") {
      current /= part;
      continue;
    }
    const auto found = matchInFolder(current, part);
    if (!found) return std::nullopt;
    current = *found;
  }
  std::error_code ec;
  if (!fs::exists(current, ec)) return std::nullopt;
  return current;
}

std::optional<fs::path> findDosFile(const std::string& name, const fs::path& baseFolder) {
  auto entry = findDosEntry(name, baseFolder);
  std::error_code ec;
  // is_regular_file follows links, so a link to a regular file passes.
  if (!entry || !fs::is_regular_file(*entry, ec)) return std::nullopt;
  return entry;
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

}  // namespace tavo
