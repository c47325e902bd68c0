// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command processor: starting the external editor and other programs.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Console.hpp"

namespace tavo {

// What stands behind EDITOR.EXE on this machine.
struct EditorChoice {
  std::vector<std::string> argv;  // empty when no editor was found
  std::string notice;             // shown on the screen when not EDITOR.EXE itself
};

// EDITOR.EXE from the current directory (any case) when it exists; otherwise
// $VISUAL, then $EDITOR (split at blanks), then the first of nano, vi found
// in PATH. `env` gives environment variables; `inPath` tells whether a
// program name is found in PATH.
EditorChoice chooseEditor(const std::function<std::optional<std::string>(const std::string&)>& env,
                          const std::function<bool(const std::string&)>& inPath);

// True when `program` names an executable file (directly, or in PATH).
bool programInPath(const std::string& program);

// fork/exec argv and wait; exit status (128 + n when ended by signal n), or
// -1 when it could not be started.
int runProgramAndWait(const std::vector<std::string>& argv);

// Menu action 3: starts the editor with no arguments and waits. When the
// editor is not EDITOR.EXE the notice is shown on row 1 first; the terminal
// is handed to the editor while it runs. Returns the editor's exit status,
// or -1 when there is none or it could not be started (then a message is
// shown and a key awaited).
int runEditor(Console& console);

}  // namespace tavo
