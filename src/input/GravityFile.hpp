// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a gravity coefficient file into the unnormalised tables.
//
// The file is a list of numbers separated by commas, blanks or line ends,
// made of records of four: degree n, order m (whole numbers), C(n,m), S(n,m).
// A record with n <= 40 and m <= 40 sets c[n][m] and s[n][m]; a record with n
// or m above 40 is read and ignored; entries no record names keep the values
// they had. A character 0x1A (the DOS end-of-file mark) ends the file.
//
// Anything else is a broken file and is reported with its line: a field that
// is not a number, an empty field between two commas, a degree or order that
// is negative or outside the 16-bit range, a file that ends inside a record.
// The tables are changed only when the whole file was read.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "dynamics/GravityTables.hpp"
#include "input/InputError.hpp"

namespace tavo {

// Reads the records held in text (the whole content of a file) into tables.
// fileName only names the file in an error.
std::optional<InputError> readGravityRecords(std::string_view text, const std::string& fileName,
                                             GravityTables& tables);

// The same for the records read from a stream, a block at a time: the memory
// needed does not grow with the length of the file. A read error gives "the
// file cannot be read" and leaves the tables as they were.
std::optional<InputError> readGravityRecords(std::istream& in, const std::string& fileName,
                                             GravityTables& tables);

// Reads the file at path into tables (as a stream); shownName names it in an
// error.
std::optional<InputError> readGravityFile(const std::filesystem::path& path,
                                          const std::string& shownName, GravityTables& tables);

}  // namespace tavo
