/*
 * Delivers printer bytes to a sink, a spawned command or an appended file, tried in that order.
 * sendByte starts the command or opens the file on the first byte; endJob closes the command's
 * input, waits for it and reports its result. The failed flag carries the outcome between calls,
 * and status turns it into the reported byte: 0x90 when all is well, 0x88 after a failure. Ports
 * count from 1 and sit in ports_ at port - 1, so a number out of range is turned away before the
 * array is touched.
 */
#include "platform/PrinterPorts.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>

#include "dosfiles/DosNames.hpp"

extern char** environ;

namespace tavo {

namespace {

// One byte into a pipe without being killed by SIGPIPE when the reader has
// gone: the signal is blocked around the write and a pending one taken away.
bool writeByteToPipe(int fd, std::uint8_t byte) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  ssize_t written;
  do written = ::write(fd, &byte, 1);
  while (written < 0 && errno == EINTR);
  const bool ok = written == 1;
  if (!ok && errno == EPIPE) {
    const timespec noWait{0, 0};
    // The pending signal must go before the old mask is restored, or it would be delivered at that
    // moment. The zero timeout makes the call return at once when none is left.
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

}  // namespace

PrinterPorts::PrinterPorts() = default;

PrinterPorts::~PrinterPorts() { closeAll(); }

// Ends the old destination before a port is mapped anew. A running command gets its end of input
// and is waited for, so remapping can block until that command exits; its result is dropped.
void PrinterPorts::reset(Port& p) {
  if (p.child > 0) finishCommand(p);
  p.file.reset();
  p.failed = false;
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

bool PrinterPorts::startCommand(Port& p) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of spawned programs, while the copy made by adddup2
  // stays open as standard input. Were the write end inherited, the command would hold its own
  // input open and never see its end.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& w : p.command) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return false;
  }
  p.child = pid;
  p.pipeFd = fds[1];
  return true;
}

bool PrinterPorts::finishCommand(Port& p) {
  // The write end has to close before the wait: a command reading to the end of its input would
  // otherwise never exit, and waitpid would block for good.
  if (p.pipeFd >= 0) ::close(p.pipeFd);
  p.pipeFd = -1;
  int status = 0;
  pid_t got;
  do got = ::waitpid(p.child, &status, 0);
  while (got < 0 && errno == EINTR);
  p.child = -1;
  return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::uint8_t PrinterPorts::sendByte(int port, std::uint8_t byte) {
  if (port < 1 || port > printerPortCount) return printerTimeOut;
  Port& p = ports_[port - 1];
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
    p.failed = !writeByteToPipe(p.pipeFd, byte);
    return status(port);
  }
  if (!p.file) {
    p.file.reset(std::fopen(portPath(port).c_str(), "ab"));
    if (!p.file) {
      p.failed = true;
      return status(port);
    }
  }
  // Flushed byte by byte so that a failing device shows at the byte that
  // failed, as the printer status would.
  p.failed = std::fputc(byte, p.file.get()) == EOF || std::fflush(p.file.get()) != 0;
  // Dropping the file here makes the next byte open it again, and that byte's own outcome replaces
  // the failure.
  if (p.failed) p.file.reset();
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
  if (p.command.empty()) {
    const std::uint8_t st = status(port);
    p.failed = false;
    return st;
  }
  // An earlier write failure sticks even if the command then exits with 0, and the command is
  // still waited for so that no zombie stays behind. A job without bytes started no process and
  // counts as a success.
  bool ok = !p.failed;
  if (p.child > 0 && !finishCommand(p)) ok = false;
  p.failed = !ok;
  const std::uint8_t st = status(port);
  p.failed = false;
  return st;
}

void PrinterPorts::closeAll() {
  for (Port& p : ports_) {
    if (p.child > 0) finishCommand(p);
    p.file.reset();
    p.failed = false;
  }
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
