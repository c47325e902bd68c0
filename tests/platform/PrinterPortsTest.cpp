#include "platform/PrinterPorts.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/ScratchFolder.hpp"

namespace tavo {
namespace {

std::string content(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PrinterPorts, BytesAreAppendedToLptFilesRawAndStatusIsGood) {
  testing::CurrentScratchFolder folder;
  folder.write("LPT2.PRN", "old");
  PrinterPorts ports;
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(2, std::string("\x1b*\0\r\n", 5))));
  EXPECT_TRUE(printerStatusOk(ports.sendByte(1, 0xFF)));
  ports.closeAll();
  EXPECT_EQ(content("LPT2.PRN"), std::string("old\x1b*\0\r\n", 8));
  EXPECT_EQ(content("LPT1.PRN"), "\xFF");
}

TEST(PrinterPorts, WriteFailuresAndBadPortsShowAsErrorStatus) {
  testing::CurrentScratchFolder folder;
  PrinterPorts ports;
  ports.mapPort(3, "/dev/full");
  EXPECT_FALSE(printerStatusOk(ports.sendByte(3, 'x')));
  ports.mapPort(1, (folder.path() / "no-such-folder" / "lp").string());
  EXPECT_FALSE(printerStatusOk(ports.sendByte(1, 'x')));
  EXPECT_FALSE(printerStatusOk(ports.sendByte(0, 'x')));
  EXPECT_FALSE(printerStatusOk(ports.sendByte(4, 'x')));
  ports.mapPort(3, "mapped.prn");
  EXPECT_TRUE(printerStatusOk(ports.sendByte(3, 'y')));
  ports.closeAll();
  EXPECT_EQ(content("mapped.prn"), "y");
}

TEST(PrinterPorts, StatusBitsAndDeviceNames) {
  EXPECT_TRUE(printerStatusOk(printerSelected | printerNotBusy | printerAcknowledge));
  EXPECT_FALSE(printerStatusOk(printerSelected | printerPaperOut));
  EXPECT_FALSE(printerStatusOk(printerSelected | printerTimeOut));
  EXPECT_FALSE(printerStatusOk(printerNotBusy));
  EXPECT_EQ(printerPortFromDeviceName("LPT1:"), 1);
  EXPECT_EQ(printerPortFromDeviceName("lpt3"), 3);
  EXPECT_EQ(printerPortFromDeviceName("PRN"), 1);
  EXPECT_EQ(printerPortFromDeviceName("LPT4:"), 0);
  EXPECT_EQ(printerPortFromDeviceName("LPT0:"), 0);
  EXPECT_EQ(printerPortFromDeviceName("COM1:"), 0);
}

}  // namespace
}  // namespace tavo
