// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Opening the files a run writes its tables into, so that a table can never
// destroy a file it should not: it is opened without being cut, its kind and
// its identity can be checked, and it is locked against other runs, all
// before a byte of it changes.
//
// Identity: two names mean one file when they lead to the same file on disk
// (symbolic links, hard links and other paths included); a file that does
// not exist yet is the name, without regard to letter case as on DOS, in the
// folder that it would be created in.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The path to create for a DOS file name: an existing regular file of that
// name in any letter case (it is replaced, as on DOS), else the name as
// written with '\' read as '/'.
std::string dosCreationPath(std::string_view name);

// What a file on disk is, as far as writing a table into it goes.
// brokenLink: a symbolic link that leads to nothing (or round in a loop),
// which creating the file would follow to wherever it points.
enum class FileKind { missing, regular, nullDevice, folder, pipe, socket, device, brokenLink };

// The kind of what path leads to (links followed).
FileKind fileKindOf(const std::filesystem::path& path);

// "a folder", "a pipe (FIFO)", "a socket", "a device", "a symbolic link
// that leads to no file"; for the messages of a file that is not a regular one.
const char* fileKindWords(FileKind kind);

// Whether a file of this kind may be written: a regular file, the null
// device, or a name that is free.
bool writableKind(FileKind kind);

struct FileKey {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  std::string name;  // empty for a file that exists; else the upper-case name in the folder
  auto operator<=>(const FileKey&) const = default;
};

// The key of an existing file (links followed); nothing when there is none.
std::optional<FileKey> existingFileKey(const std::filesystem::path& path);

// The file that path would be written into: the existing file, or for a new
// one its folder and its name in upper case. Nothing when the folder does not
// exist either (the file cannot be created).
std::optional<FileKey> outputFileKey(const std::filesystem::path& path);

// The same for a table named `dosName` (the path of dosCreationPath).
std::optional<FileKey> tableFileKey(std::string_view dosName);

// One table file opened for writing and not yet cut.
struct TableFileOpening {
  int fd = -1;           // open for writing, or -1
  bool created = false;  // the file did not exist and was created empty
  int error = 0;         // fd == -1: the system's error number
  FileKind kind = FileKind::missing;  // of the file opened
  FileKey key;           // of the file opened
};

// Opens path for writing without cutting it and without waiting: a pipe, a
// socket or a device other than the null device is not opened (kind says
// which; fd stays -1, error 0).
TableFileOpening openTableFile(const std::string& path);

// Takes an exclusive advisory lock (flock) on the open table, held while fd
// (or a copy of it) is open; false when another open of the file, in this
// process or another, holds it. The null device, which every program writes
// into, is not locked.
bool lockTableFile(int fd, FileKind kind);

}  // namespace tavo
