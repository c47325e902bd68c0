// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// File tests and the file selection dialogue: a grid of the names matching a
// mask, moved through with the cursor keys.
//
// Names are matched with DOS wild cards, case-insensitively (see
// dosfiles/DosFiles.hpp). A name longer than 12 characters is kept whole in
// its list entry, so it can be chosen and opened; its grid cell shows its
// first 11 characters and '~', and the "Filename : " line shows it whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Console.hpp"

namespace tavo {

// Entry 0: the mask; entries 1..n: one name each, padded with blanks to at
// least 12 characters.
using FileList = std::vector<std::string>;

constexpr std::size_t fileListEntryWidth = 12;

// True when a regular file of that name exists (any case; hidden and
// read-only files count, directories do not).
bool fileExists(std::string_view name);

// Number of files matching the mask (wild cards * and ?).
int countFiles(std::string_view mask);

// Fills entries 1..n of the list with the names matching the mask in entry
// 0 (the list is resized to n + 1 entries).
void listFiles(FileList& list);

// The name of a list entry without its padding blanks.
std::string trimFileName(std::string_view entry);

// The grid picker. In: list entries 1..count, four attribute bytes (texts,
// cells, the current cell, the frame). Out: count := index of the entry
// under the cursor when it ended, key := the key code that ended it (a
// character key, or a key without a character other than the four cursor
// keys).
void pickFromList(Console& console, const FileList& list, int& count, int& key, std::uint8_t textAttr,
                  std::uint8_t cellAttr, std::uint8_t currentAttr, std::uint8_t frameAttr);

// The file selection dialogue. In: the title and a mask ("*.IN"). Out:
// selected > 0 and fileSpec = the chosen list entry (padded to 12) when a
// file was chosen with Enter; selected = 0 with fileSpec unchanged after
// Esc; selected = 0 and fileSpec empty when no file matched (after the
// "No disk files of this type were found!!" screen). Any other key searches
// the directory again and starts on the first name.
void selectFile(Console& console, std::string_view title, std::string& fileSpec, int& selected);

}  // namespace tavo
