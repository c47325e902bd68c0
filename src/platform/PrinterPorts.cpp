// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/PrinterPorts.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <thread>

#include "dosfiles/DosNames.hpp"

extern char** environ;

namespace tavo {

namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds left until deadline, for poll (0 once it has passed).
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, 60000));
}

// One byte into a file, device or pipe opened without blocking: a port that
// cannot take it at once is waited for until deadline, and a pipe whose
// reader has gone fails without the program being killed by SIGPIPE (the
// signal is blocked around the write and a pending one taken away).
bool writeByteBy(int fd, std::uint8_t byte, Clock::time_point deadline) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool ok = false;
  for (;;) {
    const ssize_t written = ::write(fd, &byte, 1);
    if (written == 1) {
      ok = true;
      break;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int wait = millisecondsUntil(deadline);
      if (wait == 0) break;
      pollfd ready{fd, POLLOUT, 0};
      if (::poll(&ready, 1, wait) < 0 && errno != EINTR) break;
      continue;
    }
    if (written < 0 && errno == EPIPE) {
      const timespec noWait{0, 0};
      while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
      }
    }
    break;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

// Waits for child until deadline; its wait status, or nothing when it has
// not ended by then.
std::optional<int> waitUntil(pid_t child, Clock::time_point deadline) {
  auto nap = std::chrono::microseconds(500);
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    if (got == child) return status;
    if (got < 0 && errno != EINTR) return -1;  // not ours to wait for: a failure
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(nap);
    nap = std::min(nap * 2, std::chrono::microseconds(20000));
  }
}

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

PrinterPorts::PrinterPorts() = default;

PrinterPorts::~PrinterPorts() { closeAll(); }

void PrinterPorts::closeFile(Port& p) {
  if (p.fd >= 0) ::close(p.fd);
  p.fd = -1;
}

void PrinterPorts::reset(Port& p) {
  if (p.child > 0) finishCommand(p);
  closeFile(p);
  p.failed = false;
  p.inJob = false;
}

void PrinterPorts::mapPort(int port, std::string path) {
  if (port < 1 || port > printerPortCount) return;
  Port& p = ports_[port - 1];
  reset(p);
  p.command.clear();
  p.sink = nullptr;
  p.path = std::move(path);
}

void PrinterPorts::mapPortToCommand(int port, std::vector<std::string> argv) {
  if (port < 1 || port > printerPortCount) return;
  Port& p = ports_[port - 1];
  reset(p);
  p.sink = nullptr;
  p.path.clear();
  p.command = std::move(argv);
}

void PrinterPorts::mapPortToSink(int port, PrinterSink sink) {
  if (port < 1 || port > printerPortCount) return;
  Port& p = ports_[port - 1];
  reset(p);
  p.command.clear();
  p.path.clear();
  p.sink = std::move(sink);
}

std::string PrinterPorts::portPath(int port) const {
  if (port < 1 || port > printerPortCount) return {};
  const Port& p = ports_[port - 1];
  if (!p.command.empty()) {
    std::string text = "|";
    for (const std::string& w : p.command) text += (text.size() > 1 ? " " : "") + w;
    return text;
  }
  return p.path.empty() ? "LPT" + std::to_string(port) + ".PRN" : p.path;
}

void PrinterPorts::beginJob(Port& p) {
  if (p.inJob) return;
  p.inJob = true;
  p.jobDeadline = after(timeouts_.job);
  reapEnded();
}

bool PrinterPorts::startCommand(Port& p) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  // The program's end does not wait: a command that takes no more bytes
  // shows as EAGAIN, and the job's time runs out.
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The command gets the signals as a program started from the shell does,
  // whatever this program ignores or blocks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (std::string& w : p.command) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return false;
  }
  p.child = pid;
  p.fd = fds[1];
  return true;
}

bool PrinterPorts::finishCommand(Port& p) {
  closeFile(p);  // the end of the command's input
  const pid_t child = p.child;
  p.child = -1;
  if (auto status = waitUntil(child, after(timeouts_.commandEnd)))
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  // A command that does not end is ended: asked first, then killed.
  ::kill(child, SIGTERM);
  if (!waitUntil(child, after(0.5))) {
    ::kill(child, SIGKILL);
    if (!waitUntil(child, after(0.5))) ended_.push_back(child);
  }
  return false;
}

void PrinterPorts::reapEnded() {
  std::erase_if(ended_, [](pid_t child) {
    int status = 0;
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    return got == child || (got < 0 && errno == ECHILD);
  });
}

std::uint8_t PrinterPorts::sendByte(int port, std::uint8_t byte) {
  if (port < 1 || port > printerPortCount) return printerTimeOut;
  Port& p = ports_[port - 1];
  beginJob(p);
  if (p.sink) {
    p.failed = !p.sink(byte);
    return status(port);
  }
  if (!p.command.empty()) {
    if (p.failed) return status(port);
    if (p.child < 0 && !startCommand(p)) {
      p.failed = true;
      return status(port);
    }
    p.failed = !writeByteBy(p.fd, byte, p.jobDeadline);
    return status(port);
  }
  if (p.fd < 0) {
    // Without waiting: a named pipe with no reader fails here (ENXIO) instead
    // of blocking until one comes, a device that is busy shows as EAGAIN.
    p.fd = ::open(portPath(port).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (p.fd < 0) {
      p.failed = true;
      return status(port);
    }
  }
  // Byte by byte, so that a failing device shows at the byte that failed,
  // as the printer status would.
  p.failed = !writeByteBy(p.fd, byte, p.jobDeadline);
  if (p.failed) closeFile(p);
  return status(port);
}

std::uint8_t PrinterPorts::sendBytes(int port, std::string_view bytes) {
  std::uint8_t st = status(port);
  for (unsigned char b : bytes) {
    st = sendByte(port, b);
    if (!printerStatusOk(st)) break;
  }
  return st;
}

std::uint8_t PrinterPorts::status(int port) const {
  if (port < 1 || port > printerPortCount) return printerTimeOut;
  const Port& p = ports_[port - 1];
  return p.failed ? static_cast<std::uint8_t>(printerIoError | printerNotBusy)
                  : static_cast<std::uint8_t>(printerSelected | printerNotBusy);
}

std::uint8_t PrinterPorts::endJob(int port) {
  if (port < 1 || port > printerPortCount) return printerTimeOut;
  Port& p = ports_[port - 1];
  bool ok = !p.failed;
  if (p.child > 0 && !finishCommand(p)) ok = false;
  closeFile(p);
  p.failed = !ok;
  const std::uint8_t st = status(port);
  p.failed = false;
  p.inJob = false;
  return st;
}

void PrinterPorts::closeAll() {
  for (Port& p : ports_) reset(p);
  reapEnded();
}

int printerPortFromDeviceName(std::string_view name) {
  std::string n = toUpperAscii(name);
  // One trailing colon is dropped, so "lpt2:" becomes "LPT2" and gives '2' - '0' = 2, while "LPT4"
  // gives 0.
  if (!n.empty() && n.back() == ':') n.pop_back();
  if (n == "PRN") return 1;
  if (n.size() == 4 && n.compare(0, 3, "LPT") == 0 && n[3] >= '1' && n[3] <= '3') return n[3] - '0';
  return 0;
}

std::vector<std::string> splitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word so that an empty pair of quotes still yields a word: a '' b gives three
  // words, the second empty. Quotes may also sit inside a word, so x"y z" becomes xy z. An
  // unclosed quote runs to the end of the text and its word is still added.
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
      else word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

void mapPortFromSetting(PrinterPorts& ports, int port, std::string_view setting) {
  if (setting.empty()) return;
  if (setting.front() == '|') {
    std::vector<std::string> words = splitCommandWords(setting.substr(1));
    if (!words.empty()) ports.mapPortToCommand(port, std::move(words));
    return;
  }
  ports.mapPort(port, std::string(setting));
}

void mapPortsFromEnvironment(PrinterPorts& ports,
                             const std::function<std::optional<std::string>(const std::string&)>& env) {
  for (int port = 1; port <= printerPortCount; ++port)
    if (auto setting = env("TAVO_LPT" + std::to_string(port))) mapPortFromSetting(ports, port, *setting);
}

}  // namespace tavo
