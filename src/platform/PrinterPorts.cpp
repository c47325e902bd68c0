#include "platform/PrinterPorts.hpp"

#include <cctype>

namespace tavo {

PrinterPorts::PrinterPorts() = default;

void PrinterPorts::mapPort(int port, std::string path) {
  if (port < 1 || port > printerPortCount) return;
  Port& p = ports_[port - 1];
  p.file.reset();
  p.failed = false;
  p.path = std::move(path);
}

std::string PrinterPorts::portPath(int port) const {
  if (port < 1 || port > printerPortCount) return {};
  const Port& p = ports_[port - 1];
  return p.path.empty() ? "LPT" + std::to_string(port) + ".PRN" : p.path;
}

std::uint8_t PrinterPorts::sendByte(int port, std::uint8_t byte) {
  if (port < 1 || port > printerPortCount) return printerTimeOut;
  Port& p = ports_[port - 1];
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

void PrinterPorts::closeAll() {
  for (Port& p : ports_) p.file.reset();
}

int printerPortFromDeviceName(std::string_view name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!n.empty() && n.back() == ':') n.pop_back();
  if (n == "PRN") return 1;
  if (n.size() == 4 && n.compare(0, 3, "LPT") == 0 && n[3] >= '1' && n[3] <= '3') return n[3] - '0';
  return 0;
}

}  // namespace tavo
