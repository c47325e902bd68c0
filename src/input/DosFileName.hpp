#pragma once
// Finding the file that a DOS file name in an input file means.
//
// Mission files were written on DOS, where names are not case-sensitive and
// folders are separated by backslashes. Here a name is matched the same way:
// '\' is read as '/', and every part of the name that does not exist as
// written is matched case-insensitively against the folder's entries
// ("EGM96.GRV" finds "egm96.grv"). A relative name is taken from the given
// base folder; with an empty base, from the current directory, as DOS did.

#include <filesystem>
#include <optional>
#include <string>

namespace tavo {

// The path of the regular file that name means, or nothing when there is
// none. When several entries differ only in case, the one written exactly as
// the name wins, else the first in byte order of the entry names.
std::optional<std::filesystem::path> findDosFile(const std::string& name,
                                                 const std::filesystem::path& baseFolder = {});

// The same search for an entry of any kind (a folder, a pipe, a device: what
// findDosFile passes over), links followed; nothing when there is none.
std::optional<std::filesystem::path> findDosEntry(const std::string& name,
                                                  const std::filesystem::path& baseFolder = {});

// What an entry that is not a regular file is, for messages: "a folder", "a
// pipe (FIFO)", "a socket", "a device"; "not a regular file" for any other.
std::string entryKindWords(const std::filesystem::path& entry);

}  // namespace tavo
