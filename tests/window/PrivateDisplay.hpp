// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// An X server of the test's own (Xvfb, 1920 x 1080), started on first use
// and stopped when the test program ends, so that the window tests run the
// same on a desktop and on a machine without a display. It does not reset
// when its last client leaves: a test that opens a second window would
// otherwise find it restarting.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tavo::testing {

class PrivateDisplay {
 public:
  // Empty when the server is running and DISPLAY names it; otherwise why not.
  static const std::string& start() {
    static PrivateDisplay display;
    return display.error_;
  }

 private:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "no pipe for Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid_ < 0 || number.empty()) {
      error_ = "Xvfb did not start (tools/setup.sh installs it: Debian package xvfb)";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace tavo::testing
