#pragma once
// The DOS file system on Linux: names matched case-insensitively, wild-card
// directory search, CR LF text.
//
// A DOS name may hold a folder part with '\' or '/' separators; each part is
// matched case-insensitively against what is on disk, so a mission naming
// EGM96.GRV finds egm96.grv. Only regular files (and links to them) count:
// no directories. Hidden files (dot files) are included, as DOS includes
// hidden and system files in these searches. Errors (a folder that cannot be
// read) count as "no file"; nothing is thrown.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// The path on disk of the regular file named `name` (relative names mean the
// current directory), matched case-insensitively; nothing when none exists.
// An exact match is preferred over a case-insensitive one.
std::optional<std::filesystem::path> resolveDosPath(std::string_view name);

// True when a regular file of that name exists (case-insensitive).
bool dosFileExists(std::string_view name);

// DOS wild-card match of a file name against a mask, case-insensitive.
// The name and the mask are each split at their last '.' into base and
// extension, matched separately: '*' matches any run of characters, '?' any
// one character or nothing at the end of the part. A mask without a '.' has
// an empty extension pattern, except "*" which matches every name.
bool matchesDosMask(std::string_view name, std::string_view mask);

// The names (as the directory gives them, without folder) of the regular
// files matching `mask` (which may hold a folder part), sorted by name
// case-insensitively: a Linux directory has no meaningful order of its own,
// and a fixed order keeps the file grid the same from one search to the next.
std::vector<std::string> findDosFiles(std::string_view mask);

// The folders that hold the data files, in the order they are searched after
// the current directory; worked out once. First the installed data folder,
// found from where the running program lies (share/tavo beside its bin
// folder), so that an install under any prefix, or a package unpacked
// anywhere, finds its own files; then, for a program that runs from the
// build tree, the source tree's data folder.
const std::vector<std::filesystem::path>& dataFolders();

// Data files (ATMOS76.DAT, gravity files, PRINTER.DAT): the current directory
// first, then the data folders. Nothing when the file is in none of them.
std::optional<std::filesystem::path> findDataFile(std::string_view name);

// Reads a text file into lines without their line ends (CR LF, or a bare LF).
// A last line without a line end still counts. Nothing when it cannot be read.
std::optional<std::vector<std::string>> readDosTextLines(const std::filesystem::path& path);

// Upper-case copy (ASCII letters only).
std::string toUpperAscii(std::string_view s);

}  // namespace tavo
