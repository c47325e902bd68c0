// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What went wrong while reading an input file, as a value the caller shows.
//
// The numeric core never writes to a screen: a reader returns an InputError
// naming the file, the line and what it expected there; the menu shows it on a
// framed screen, batch mode prints it as one line.

#include <string>

namespace tavo {

struct InputError {
  std::string fileName;  // as the caller named it (mission file or gravity file)
  int lineNumber = 0;    // 1-based; 0 when the file as a whole is at fault
  std::string problem;   // what was expected and what was found there

  // "<file> line <n>: <problem>", or "<file>: <problem>" without a line;
  // the file name as shownFileName gives it.
  std::string message() const;
};

// A value as it is quoted in a message: in double quotes, cut to maxLength
// characters (with "..." appended) so that a message still fits a screen row.
std::string quotedForMessage(const std::string& text, std::size_t maxLength = 24);

// A file name as messages show it: control characters as '?', and a name of
// more than maxLength characters cut there with "..." appended, so that a
// message stays one line of a sensible length whatever a mission names.
std::string shownFileName(const std::string& name, std::size_t maxLength = 100);

}  // namespace tavo
