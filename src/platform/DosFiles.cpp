/*
 * Finds files on a case-sensitive disk by DOS names and masks. A name is split into folder and
 * last component, the folder is resolved component by component, and the last component is then
 * tried as written before the directory is scanned for a match without case. Mask searches share
 * the folder step, and data files go through the same lookup once for the current directory and
 * once for each data folder. File system queries report through error codes, so a failure reads as
 * no match.
 */
#include "platform/DosFiles.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace tavo {

namespace fs = std::filesystem;

std::string toUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && toUpperAscii(a) == toUpperAscii(b);
}

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Splits a DOS name into its folder part and its last component.
std::pair<std::string, std::string> splitFolder(std::string_view name) {
  // The separator stays with the folder, so "\A.DAT" gives "\" (the root), which differs from the
  // empty folder of a plain "A.DAT".
  const auto pos = name.find_last_of("/\\");
  if (pos == std::string_view::npos) return {std::string(), std::string(name)};
  return {std::string(name.substr(0, pos + 1)), std::string(name.substr(pos + 1))};
}

// The folder on disk for a DOS folder part ("" = current directory),
// resolving each component case-insensitively.
std::optional<fs::path> resolveFolder(std::string_view folder) {
  fs::path result;
  std::string part;
  std::size_t i = 0;
  if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) {
    result = "/";
    i = 1;
  }
  // Extends result by one component, trying the exact spelling first; false when no such directory
  // exists.
  auto step = [&](const std::string& comp) -> bool {
    // Doubled or trailing separators give empty components, which change nothing.
    if (comp.empty() || comp == ".") return true;
    if (comp == "..") {
      result /= "..";
      return true;
    }
    std::error_code ec;
    const fs::path base = result.empty() ? fs::path(".") : result;
    if (fs::is_directory(base / comp, ec)) {
      result /= comp;
      return true;
    }
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      if (equalNoCase(it->path().filename().string(), comp) && fs::is_directory(it->path(), ec)) {
        result /= it->path().filename();
        return true;
      }
    }
    return false;
  };
  for (; i < folder.size(); ++i) {
    const char c = folder[i];
    if (c == '/' || c == '\\') {
      if (!step(part)) return std::nullopt;
      part.clear();
    } else {
      part += c;
    }
  }
  // The text after the last separator has not been stepped through yet; it is empty when the
  // folder ends in one.
  if (!step(part)) return std::nullopt;
  if (result.empty()) result = ".";
  return result;
}

// Matches one part (base or extension) with DOS '*' and '?' rules.
bool matchPart(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // Tries each length for the star, from nothing to the whole rest, until the remaining pattern
    // fits.
    for (std::size_t k = 0; k <= name.size(); ++k)
      if (matchPart(name.substr(k), pattern.substr(1))) return true;
    return false;
  }
  if (pattern[0] == '?') {
    // '?' matches one character, or nothing once the name part has ended.
    if (name.empty()) return matchPart(name, pattern.substr(1));
    return matchPart(name.substr(1), pattern.substr(1));
  }
  if (name.empty()) return false;
  if (std::toupper(static_cast<unsigned char>(name[0])) != std::toupper(static_cast<unsigned char>(pattern[0])))
    return false;
  return matchPart(name.substr(1), pattern.substr(1));
}

std::pair<std::string_view, std::string_view> splitExtension(std::string_view s) {
  const auto pos = s.find_last_of('.');
  if (pos == std::string_view::npos) return {s, std::string_view()};
  return {s.substr(0, pos), s.substr(pos + 1)};
}

}  // namespace

// EGM96.GRV fits *.G?V?: the star takes EGM96, the first '?' takes R and the last takes nothing.
// README fits *.* because a missing extension is an empty part, which a star accepts.
bool matchesDosMask(std::string_view name, std::string_view mask) {
  if (mask == "*") return true;
  const auto [nb, ne] = splitExtension(name);
  const auto [mb, me] = splitExtension(mask);
  return matchPart(nb, mb) && matchPart(ne, me);
}

std::optional<fs::path> resolveDosPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto [folderPart, file] = splitFolder(name);
  if (file.empty()) return std::nullopt;
  const auto folder = resolveFolder(folderPart);
  if (!folder) return std::nullopt;
  // A name without a folder part stays bare, with no "./" in front, here and in the scan below.
  const fs::path exact = (folderPart.empty() ? fs::path() : *folder) / file;
  if (isRegularFile(exact)) return exact;
  std::error_code ec;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (equalNoCase(it->path().filename().string(), file) && isRegularFile(it->path()))
      return folderPart.empty() ? it->path().filename() : *folder / it->path().filename();
  }
  return std::nullopt;
}

bool dosFileExists(std::string_view name) { return resolveDosPath(name).has_value(); }

std::vector<std::string> findDosFiles(std::string_view mask) {
  std::vector<std::string> names;
  const auto [folderPart, pattern] = splitFolder(mask);
  const auto folder = resolveFolder(folderPart);
  // A mask that ends in a separator names no files, so it finds none.
  if (!folder || pattern.empty()) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (matchesDosMask(n, pattern) && isRegularFile(it->path())) names.push_back(n);
  }
  // Names that differ only in case, such as a.dat and A.DAT, tie in upper case; comparing the raw
  // names then fixes their order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = toUpperAscii(a), ub = toUpperAscii(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

namespace {

// The folder that holds the running program, its links resolved; empty when
// the system does not tell.
fs::path programFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// True when folder lies inside (or is) tree.
bool isWithin(const fs::path& folder, const fs::path& tree) {
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path t = fs::weakly_canonical(tree, ec);
  if (ec) return false;
  // Compares whole path components, so /src/build2 is not inside /src/build as a plain text prefix
  // test would have it. Both paths have their links resolved first.
  return std::mismatch(t.begin(), t.end(), f.begin(), f.end()).first == t.end();
}

std::vector<fs::path> searchedDataFolders() {
  std::vector<fs::path> folders;
  const fs::path program = programFolder();
#ifdef TAVO_DATA_DIR_FROM_BIN
  if (!program.empty()) folders.push_back((program / TAVO_DATA_DIR_FROM_BIN).lexically_normal());
#endif
#if defined(TAVO_SOURCE_DATA_DIR) && defined(TAVO_BUILD_TREE)
  // Only for the build tree: an installed program must not depend on where
  // it happened to be built.
  if (!program.empty() && isWithin(program, TAVO_BUILD_TREE)) folders.emplace_back(TAVO_SOURCE_DATA_DIR);
#endif
  return folders;
}

}  // namespace

const std::vector<fs::path>& dataFolders() {
  static const std::vector<fs::path> folders = searchedDataFolders();
  return folders;
}

std::optional<fs::path> findDataFile(std::string_view name) {
  if (auto p = resolveDosPath(name)) return p;
  // Joining the empty path adds the trailing separator, so the name can be appended as text and
  // any folder part of its own is resolved without case too.
  for (const fs::path& folder : dataFolders())
    if (auto p = resolveDosPath((folder / "").string() + std::string(name))) return p;
  return std::nullopt;
}

std::optional<std::vector<std::string>> readDosTextLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  // A final line end adds no empty line: "A", CR LF, CR LF gives "A" and "". An empty file gives
  // an empty list, not a failure.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Reaching the end also sets the fail state, so only bad() tells a read error from a normal
  // finish.
  if (in.bad()) return std::nullopt;
  return lines;
}

}  // namespace tavo
