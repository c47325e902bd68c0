// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/ExternalProgram.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>

#include "dosfiles/DosFiles.hpp"

namespace tavo {

namespace {

constexpr const char* editorProgramName = "EDITOR.EXE";

// Splits at whitespace only; quotes and backslashes are ordinary characters. "vi -u NONE" gives
// three words, and a string of blanks gives an empty list, which chooseEditor takes as an unset
// variable.
std::vector<std::string> splitWords(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  // The regular-file test is needed besides X_OK because a directory with its search bit set
  // passes access() too. stat() follows symbolic links, so a link to a program counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool programInPath(const std::string& program) {
  // A name with a slash is a path and skips the PATH search, the same rule execvp applies when
  // runProgramAndWait starts it.
  if (program.find('/') != std::string::npos) return isExecutableFile(program);
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The <= lets a trailing colon count as one more, empty element: for "/bin:" the second round
  // starts at 5, equal to the size, and yields an empty directory.
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty PATH element means the current directory, by POSIX convention.
    if (dir.empty()) dir = ".";
    if (isExecutableFile(dir + "/" + program)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

EditorChoice chooseEditor(const std::function<std::optional<std::string>(const std::string&)>& env,
                          const std::function<bool(const std::string&)>& inPath) {
  EditorChoice choice;
  if (auto p = findDosFile(editorProgramName)) {
    std::string path = p->string();
    // execvp would look up a name without a slash in PATH, so the file found here needs the "./"
    // to be started itself.
    if (path.find('/') == std::string::npos) path = "./" + path;
    choice.argv = {path};
    return choice;
  }
  for (const char* var : {"VISUAL", "EDITOR"}) {
    if (auto v = env(var)) {
      auto words = splitWords(*v);
      // The first variable holding at least one word wins. Its program is not checked with inPath,
      // so a wrong name only shows when runEditor gets -1 from starting it.
      if (!words.empty()) {
        choice.argv = words;
        choice.notice = std::string("No EDITOR.EXE here: starting ") + *v + " ($" + var + ")";
        return choice;
      }
    }
  }
  for (const char* fallback : {"nano", "vi"}) {
    if (inPath(fallback)) {
      choice.argv = {fallback};
      choice.notice = std::string("No EDITOR.EXE here: starting ") + fallback;
      return choice;
    }
  }
  choice.notice = "No EDITOR.EXE here, and no editor found ($VISUAL, $EDITOR, nano, vi)";
  return choice;
}

int runProgramAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  // execvp wants char* but does not write to the strings. The pointers borrow from argv, which
  // outlives their use here.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // As system() does: while the program runs, Ctrl+C and Ctrl+\ are its
  // business and must not end this one.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  // Both signals are ignored before the fork, so that there is no moment at which the child runs
  // and Ctrl+C could still end the parent.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // An ignored signal stays ignored across exec, so without these resets the started program
    // could not be interrupted from the keyboard.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);  // ignored by this program only
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  // When fork fails, pid is -1 and waiting is skipped; waitpid(-1) would collect some other child
  // instead. The signal handlers are still restored before the function returns.
  bool waited = pid > 0;
  while (waited && ::waitpid(pid, &status, 0) < 0) {
    // EINTR only means that a signal handler ran during the wait, so the loop waits again; another
    // error gives up.
    if (errno != EINTR) waited = false;
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  if (!waited) return -1;
  // 127 is what the child exits with when execvp returns, so it is turned into the "not started"
  // result. A program that itself ends with 127 is reported the same way.
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
  // Ended by SIGKILL (9), the result is 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);  // as a shell reports it
  return -1;
}

int runEditor(Console& console) {
  // An unset and an empty variable both become nullopt here, so chooseEditor moves on to the next
  // candidate for either.
  auto env = console.environment ? console.environment : [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
  const EditorChoice choice = chooseEditor(env, programInPath);
  TextScreen& s = console.screen;
  if (!choice.notice.empty()) {
    putText(s, 1, 1, choice.notice, s.attribute);
    console.presenter.present(s, console.framebuffer, true);
  }
  if (choice.argv.empty()) {
    putText(s, 3, 1, "< press any key to continue >", s.attribute);
    waitKey(console);
    return -1;
  }
  if (!choice.notice.empty()) console.clock.nap(1.0);  // long enough to read it
  // suspend and resume must enclose the run: the editor needs the terminal for itself, and the
  // messages below are put on the screen only after it has been taken back.
  console.presenter.suspend();
  const int status = console.runProgram ? console.runProgram(choice.argv) : runProgramAndWait(choice.argv);
  console.presenter.resume();
  if (status == -1) {
    // What the command processor would have said about a program it cannot start.
    putText(s, 2, 1, "Bad command or file name: " + choice.argv[0], s.attribute);
    putText(s, 3, 1, "< press any key to continue >", s.attribute);
    waitKey(console);
  }
  return status;
}

}  // namespace tavo
