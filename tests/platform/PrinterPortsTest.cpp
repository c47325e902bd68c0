/*
 * Sends bytes to numbered printer ports and checks both the returned status and what arrived. A
 * port leads to a file, by default LPTn.PRN, or to a command that gets the job on its standard
 * input. Output is compared only after closeAll() or endJob(), which finish the job. The last
 * tests cover how commands are split into words and how settings choose a port's target.
 */
#include "platform/PrinterPorts.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <sstream>

#include "TempFolder.hpp"

namespace tavo {
namespace {

std::string content(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PrinterPorts, BytesAreAppendedToLptFilesRawAndStatusIsGood) {
  testing::TempFolder folder;
  folder.write("LPT2.PRN", "old");
  PrinterPorts ports;
  // The explicit length 5 keeps the NUL and what follows it; a plain literal would end at the NUL.
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(2, std::string("\x1b*\0\r\n", 5))));
  EXPECT_TRUE(printerStatusOk(ports.sendByte(1, 0xFF)));
  ports.closeAll();
  // Three old bytes and five new ones make 8: the file is appended to, and CR LF passes unchanged.
  EXPECT_EQ(content("LPT2.PRN"), std::string("old\x1b*\0\r\n", 8));
  EXPECT_EQ(content("LPT1.PRN"), "\xFF");
}

TEST(PrinterPorts, WriteFailuresAndBadPortsShowAsErrorStatus) {
  testing::TempFolder folder;
  PrinterPorts ports;
  // On Linux /dev/full opens normally but fails writes with "no space left", so the error must
  // already show in the status of a single byte.
  ports.mapPort(3, "/dev/full");
  EXPECT_FALSE(printerStatusOk(ports.sendByte(3, 'x')));
  ports.mapPort(1, (folder.path() / "no-such-folder" / "lp").string());
  EXPECT_FALSE(printerStatusOk(ports.sendByte(1, 'x')));
  EXPECT_FALSE(printerStatusOk(ports.sendByte(0, 'x')));
  EXPECT_FALSE(printerStatusOk(ports.sendByte(4, 'x')));
  // Mapping a port anew after a failure makes it usable again.
  ports.mapPort(3, "mapped.prn");
  EXPECT_TRUE(printerStatusOk(ports.sendByte(3, 'y')));
  ports.closeAll();
  EXPECT_EQ(content("mapped.prn"), "y");
}

TEST(PrinterPorts, StatusBitsAndDeviceNames) {
  EXPECT_TRUE(printerStatusOk(printerSelected | printerNotBusy | printerAcknowledge));
  // Being selected is not enough: paper out or time-out spoils the status, and not-busy without
  // selected fails too.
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

namespace tavo {
namespace {

TEST(PrinterPortCommands, ACommandReceivesTheJobOnItsInput) {
  testing::TempFolder folder;
  PrinterPorts ports;
  ports.mapPortToCommand(1, {"sh", "-c", "cat > job.bin"});
  const std::string job("\x1b*t150R\0\xff\x0c", 10);
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, job)));
  // endJob() must wait for the command to finish, as job.bin is read right after it.
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  EXPECT_EQ(content("job.bin"), job);
  // The next job starts the command again.
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "second")));
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  // The shell's > empties the file at each start, so only the second job is left.
  EXPECT_EQ(content("job.bin"), "second");
}

TEST(PrinterPortCommands, ACommandThatFailsIsAPrinterFailure) {
  testing::TempFolder folder;
  PrinterPorts ports;
  // Ends with an error after reading the job.
  ports.mapPortToCommand(1, {"sh", "-c", "cat > /dev/null; exit 3"});
  // The command reads the whole job, so its exit code 3 can show only when the job ends.
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "job")));
  EXPECT_FALSE(printerStatusOk(ports.endJob(1)));
  // Stops reading at once: the bytes after that fail, and the program lives on.
  ports.mapPortToCommand(2, {"true"});
  // 200000 bytes are more than a Linux pipe holds by default (65536), so they cannot all vanish
  // into the buffer unread.
  EXPECT_FALSE(printerStatusOk(ports.sendBytes(2, std::string(200000, 'x'))));
  EXPECT_FALSE(printerStatusOk(ports.sendByte(2, 'x')));  // failed until the job ends
  EXPECT_FALSE(printerStatusOk(ports.endJob(2)));
  // Cannot be started.
  ports.mapPortToCommand(3, {"no-such-printer-command-here"});
  EXPECT_FALSE(printerStatusOk(ports.sendByte(3, 'x')));
  EXPECT_FALSE(printerStatusOk(ports.endJob(3)));
  EXPECT_EQ(ports.portPath(3), "|no-such-printer-command-here");
}

TEST(PrinterPortCommands, SettingsMapPortsToCommandsOrPathsWithoutAShell) {
  EXPECT_EQ(splitCommandWords("lp -o raw"), (std::vector<std::string>{"lp", "-o", "raw"}));
  // Quotes group characters without ending a word, so -t"a b"$HOME;x stays one word, and $ and ;
  // are plain characters.
  EXPECT_EQ(splitCommandWords("  lp   -d 'Office Laser' -t\"a b\"$HOME;x "),
            (std::vector<std::string>{"lp", "-d", "Office Laser", "-ta b$HOME;x"}));
  // Empty quotes still make a word, an empty argument.
  EXPECT_EQ(splitCommandWords("''"), (std::vector<std::string>{""}));

  testing::TempFolder folder;
  PrinterPorts ports;
  const std::map<std::string, std::string> env = {
      {"TAVO_LPT1", "|sh -c 'cat > \"from env.bin\"'"}, {"TAVO_LPT2", "printer.out"}, {"TAVO_LPT3", "|"}};
  // The lookup is passed in as a function, so the test needs no real environment variables.
  mapPortsFromEnvironment(ports, [&](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  EXPECT_EQ(ports.portPath(1), "|sh -c cat > \"from env.bin\"");
  EXPECT_EQ(ports.portPath(2), "printer.out");
  EXPECT_EQ(ports.portPath(3), "LPT3.PRN");  // a "|" with no command keeps the default
  // The job is only input for cat, so its text must arrive byte for byte and not be run.
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "$(rm -rf .)")));
  ports.closeAll();
  EXPECT_EQ(content("from env.bin"), "$(rm -rf .)");
}

}  // namespace
}  // namespace tavo
