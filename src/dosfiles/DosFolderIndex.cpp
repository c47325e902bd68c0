// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "dosfiles/DosFolderIndex.hpp"

#include <algorithm>
#include <system_error>

#include "dosfiles/DosNames.hpp"

namespace tavo {

namespace fs = std::filesystem;

namespace {

}  // namespace

DosFolderIndex::DosFolderIndex(fs::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  for (fs::directory_iterator it(folder_.empty() ? fs::path(".") : folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The upper-case key gathers all spellings of one DOS name: "Sample.in" and "SAMPLE.IN" share
    // the list under "SAMPLE.IN".
    entries_[toUpperAscii(name)].push_back(std::move(name));
  }
  // Directory order is arbitrary; sorting here lets find stop at the first entry of the wanted
  // kind.
  for (auto& [key, names] : entries_) std::sort(names.begin(), names.end());
}

std::optional<fs::path> DosFolderIndex::findEntry(std::string_view name) const { return find(name, Wanted::entry); }

std::optional<fs::path> DosFolderIndex::findFile(std::string_view name) const {
  return find(name, Wanted::regularFile);
}

std::optional<fs::path> DosFolderIndex::findName(std::string_view name) const { return find(name, Wanted::name); }

std::optional<fs::path> DosFolderIndex::find(std::string_view name, Wanted wanted) const {
  const auto isWanted = [wanted](const fs::path& entry) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link passes for Wanted::name but
    // fails for the other two.
    const fs::file_status status = wanted == Wanted::name ? fs::symlink_status(entry, ec) : fs::status(entry, ec);
    return !ec && fs::exists(status) && (wanted != Wanted::regularFile || fs::is_regular_file(status));
  };
  // Joined to folder_, these would pass the existence test below, though they mean the folder
  // itself or its parent and not an entry in it.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const fs::path exact = folder_ / std::string(name);
  if (isWanted(exact)) return exact;
  const auto listed = entries_.find(toUpperAscii(name));
  if (listed == entries_.end()) return std::nullopt;
  // Each spelling is checked on disk again, so one that has gone or is of another kind gives way
  // to the next.
  for (const std::string& entry : listed->second)
    if (isWanted(folder_ / entry)) return folder_ / entry;
  return std::nullopt;
}

}  // namespace tavo
