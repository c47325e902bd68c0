#pragma once
// The parallel printer ports LPT1..LPT3.
//
// Each port sends raw bytes to a file: by default `LPTn.PRN` in the current
// directory, appended to (a port may be mapped to a device such as
// /dev/usb/lp0 or to a named pipe instead). The file is opened at the first
// byte and kept open. After each byte the port reports a PC printer status
// byte; a byte that cannot be written reports an I/O error.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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

class PrinterPorts {
 public:
  PrinterPorts();

  // Where port n (1..3) writes; empty = the default LPTn.PRN.
  void mapPort(int port, std::string path);
  std::string portPath(int port) const;

  // Sends one byte to port n and returns the status after it. A port number
  // outside 1..3 reports a time-out.
  std::uint8_t sendByte(int port, std::uint8_t byte);
  // Sends bytes until one fails; returns the status after the last byte sent.
  std::uint8_t sendBytes(int port, std::string_view bytes);
  // Status without sending.
  std::uint8_t status(int port) const;

  // Closes every open port file (they reopen at the next byte).
  void closeAll();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const {
      if (f) std::fclose(f);
    }
  };
  struct Port {
    std::string path;
    std::unique_ptr<std::FILE, FileCloser> file;
    bool failed = false;
  };
  Port ports_[printerPortCount];
};

// The port number of a DOS printer device name ("LPT1:", "lpt2", "PRN" = 1),
// or 0 when the name is not a printer device.
int printerPortFromDeviceName(std::string_view name);

}  // namespace tavo
