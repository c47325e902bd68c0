// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finding what a DOS file name means on Linux.
//
// Mission files were written on DOS, where names are not case-sensitive and
// folders are separated by backslashes. Here a name is matched the same way:
// '\' is read as '/', and each part of the name is matched against the
// entries of its folder without regard to letter case ("DATA\EGM96.GRV"
// finds "data/egm96.grv"). A relative name is taken from the given base
// folder; with an empty base, from the current directory, as DOS did, and
// the path found is then relative as well.
//
// The one tie rule, for every search below: the entry written exactly as the
// name wins; else, among the entries that differ from it in letter case only
// and are of the kind looked for (a folder for every part before the last,
// a regular file for findDosFile), the first in byte order of the entry
// names ("SAMPLE.IN" before "Sample.in" before "sample.in"). Links are
// followed. Hidden (dot) files are included, as DOS includes hidden and
// system files in these searches. A folder that cannot be read counts as
// holding nothing; nothing is thrown.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// The path of the regular file that name means, or nothing when there is none.
std::optional<std::filesystem::path> findDosFile(std::string_view name,
                                                 const std::filesystem::path& baseFolder = {});

// True when a regular file of that name exists.
bool dosFileExists(std::string_view name);

// The same search for an entry of any kind (a folder, a pipe, a device: what
// findDosFile passes over); nothing when there is none.
std::optional<std::filesystem::path> findDosEntry(std::string_view name,
                                                  const std::filesystem::path& baseFolder = {});

// What an entry that is not a regular file is, for messages: "a folder", "a
// pipe (FIFO)", "a socket", "a device"; "not a regular file" for any other.
std::string entryKindWords(const std::filesystem::path& entry);

// The names (as the directory gives them, without folder) of the regular
// files matching mask (DosNames.hpp; it may hold a folder part), sorted by
// name case-insensitively: a Linux directory has no meaningful order of its
// own, and a fixed order keeps the file grid the same from one search to the
// next.
std::vector<std::string> findDosFiles(std::string_view mask);

}  // namespace tavo
