// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The parallel printer ports LPT1..LPT3.
//
// Each port sends raw bytes to a destination: by default the file `LPTn.PRN`
// in the current directory, appended to. A port may instead be mapped to
// another path (a device such as /dev/usb/lp0, a named pipe), to a command
// that receives the bytes on its standard input (for example a CUPS queue
// taking raw data, "lp -o raw"), or to a byte sink of the caller. After each
// byte the port reports a PC printer status byte; a byte that cannot be
// delivered reports an I/O error.
//
// A print job runs from its first byte to endJob. A file is opened at the
// first byte of a job, without waiting (a named pipe that no one reads is a
// printer failure at once), and closed at endJob, so that a file moved away
// between jobs (lp -o raw LPT1.PRN && mv LPT1.PRN sent.prn) is made anew by
// the next one. A command is started at the first byte of a job and gets the
// end of its input at endJob, which waits for it to end: a command that
// cannot be started, stops reading before the job is over, or ends with a
// non-zero status or by a signal makes the port fail. Its output goes to
// /dev/null (the screen belongs to the program); it is started without a
// shell, so nothing in the job or the setting is interpreted.
//
// Nothing here waits for long: a port that has not taken the whole job
// within PrinterTimeouts::job of its first byte (a device or pipe that
// stops taking bytes, a command that never reads) fails, and so does a
// command that has not ended PrinterTimeouts::commandEnd after its job was
// handed over; such a command is ended (SIGTERM, then SIGKILL).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

constexpr int printerPortCount = 3;

// Printer status bits as the PC BIOS reports them.
constexpr std::uint8_t printerTimeOut = 0x01;
constexpr std::uint8_t printerIoError = 0x08;
constexpr std::uint8_t printerSelected = 0x10;
constexpr std::uint8_t printerPaperOut = 0x20;
constexpr std::uint8_t printerAcknowledge = 0x40;
constexpr std::uint8_t printerNotBusy = 0x80;

// True when the status shows the printer selected with no error, paper-out
// or time-out bit (busy and acknowledge are ignored).
constexpr bool printerStatusOk(std::uint8_t status) {
  return (status & (printerTimeOut | printerIoError | printerSelected | printerPaperOut)) == printerSelected;
}

// A destination of the caller's: takes one byte, false when it failed.
using PrinterSink = std::function<bool(std::uint8_t)>;

// s: how long a port may take.
struct PrinterTimeouts {
  double job = 5.0;         // to take a whole job, from its first byte
  double commandEnd = 5.0;  // for a command to end once it has its job
};

class PrinterPorts {
 public:
  PrinterPorts();
  ~PrinterPorts();
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // Where port n (1..3) writes; empty = the default LPTn.PRN.
  void mapPort(int port, std::string path);
  // Port n feeds its print jobs to a command (argv[0] looked up in PATH).
  void mapPortToCommand(int port, std::vector<std::string> argv);
  void mapPortToSink(int port, PrinterSink sink);
  // What port n writes to, for messages: the path, or "|" and the command.
  std::string portPath(int port) const;
  void setTimeouts(PrinterTimeouts timeouts) { timeouts_ = timeouts; }

  // Sends one byte to port n and returns the status after it. A port number
  // outside 1..3 reports a time-out. After a failure a file is opened again
  // at the next byte (until the job's time is up); a command job stays
  // failed until endJob.
  std::uint8_t sendByte(int port, std::uint8_t byte);
  // Sends bytes until one fails; returns the status after the last byte sent.
  std::uint8_t sendBytes(int port, std::string_view bytes);
  // Status without sending.
  std::uint8_t status(int port) const;

  // The end of a print job on port n: a file is closed; a command gets the
  // end of its input and is waited for; the status tells whether the whole
  // job went through. The port is ready for the next job afterwards.
  std::uint8_t endJob(int port);

  // Ends every job and closes every open port file (they reopen at the next byte).
  void closeAll();

 private:
  using Clock = std::chrono::steady_clock;
  struct Port {
    std::string path;
    std::vector<std::string> command;  // not empty: the port feeds this command
    PrinterSink sink;
    int fd = -1;       // the port file, or the command's standard input, during a job
    pid_t child = -1;  // the command of the job in progress
    bool failed = false;
    bool inJob = false;
    Clock::time_point jobDeadline{};  // the job is to be taken by then
  };
  void beginJob(Port& p);
  bool startCommand(Port& p);
  bool finishCommand(Port& p);
  void closeFile(Port& p);
  void reset(Port& p);
  void reapEnded();
  Port ports_[printerPortCount];
  PrinterTimeouts timeouts_;
  std::vector<pid_t> ended_;  // commands ended by a signal and not yet reaped
};

// The port number of a DOS printer device name ("LPT1:", "lpt2", "PRN" = 1),
// or 0 when the name is not a printer device.
int printerPortFromDeviceName(std::string_view name);

// The words of a command setting: split at blanks, with '...' and "..."
// grouping words that hold blanks (nothing else is special).
std::vector<std::string> splitCommandWords(std::string_view text);

// Maps port n from a setting: "|command args" feeds a command, any other
// non-empty text is a path; an empty text (or a "|" with no command) leaves
// the default. The settings are the environment variables TAVO_LPT1,
// TAVO_LPT2 and TAVO_LPT3, read through env.
void mapPortFromSetting(PrinterPorts& ports, int port, std::string_view setting);
void mapPortsFromEnvironment(PrinterPorts& ports,
                             const std::function<std::optional<std::string>(const std::string&)>& env);

}  // namespace tavo
