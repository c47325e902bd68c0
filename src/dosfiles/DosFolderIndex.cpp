#include "dosfiles/DosFolderIndex.hpp"

#include <algorithm>
#include <system_error>

#include "dosfiles/DosNames.hpp"

namespace tavo {

namespace fs = std::filesystem;

namespace {

bool isWanted(const fs::path& entry, bool regularOnly) {
  std::error_code ec;
  const fs::file_status status = fs::status(entry, ec);  // links followed
  if (ec || !fs::exists(status)) return false;
  return !regularOnly || fs::is_regular_file(status);
}

}  // namespace

DosFolderIndex::DosFolderIndex(fs::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  for (fs::directory_iterator it(folder_.empty() ? fs::path(".") : folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    entries_[toUpperAscii(name)].push_back(std::move(name));
  }
  for (auto& [key, names] : entries_) std::sort(names.begin(), names.end());
}

std::optional<fs::path> DosFolderIndex::findEntry(std::string_view name) const { return find(name, false); }

std::optional<fs::path> DosFolderIndex::findFile(std::string_view name) const { return find(name, true); }

std::optional<fs::path> DosFolderIndex::find(std::string_view name, bool regularOnly) const {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const fs::path exact = folder_ / std::string(name);
  if (isWanted(exact, regularOnly)) return exact;
  const auto listed = entries_.find(toUpperAscii(name));
  if (listed == entries_.end()) return std::nullopt;
  for (const std::string& entry : listed->second)
    if (isWanted(folder_ / entry, regularOnly)) return folder_ / entry;
  return std::nullopt;
}

}  // namespace tavo
