// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs part of a test in a child process of its own (to change what must
// not change for the test program: its user, its mount namespace, its peak
// memory) and brings back the child's exit status and the text it reported.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

namespace tavo::testing {

struct ChildOutcome {
  int status = -1;     // the exit status; -1 when the child did not exit normally
  std::string report;  // what the body gave back
};

// body returns the exit status and the report of the child.
inline ChildOutcome runInChild(const std::function<std::pair<int, std::string>()>& body) {
  ChildOutcome outcome;
  int channel[2];
  // Close-on-exec: a program the body starts must not hold the report open.
  if (::pipe2(channel, O_CLOEXEC) != 0) return outcome;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const auto [status, report] = body();
    (void)!::write(channel[1], report.data(), report.size());
    ::_exit(status);
  }
  ::close(channel[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    outcome.report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

}  // namespace tavo::testing
