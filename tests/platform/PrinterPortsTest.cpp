// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/PrinterPorts.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <sstream>

#include "ChildProcess.hpp"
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

// The port file is open only while a job runs: after the file is sent and
// moved away, the next job makes a new one (it went into the moved file).
TEST(PrinterPorts, APortFileIsOpenedForEachJob) {
  testing::CurrentScratchFolder folder;
  PrinterPorts ports;
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "first\f")));
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  std::filesystem::rename("LPT1.PRN", "sent.prn");
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "second\f")));
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  EXPECT_EQ(content("sent.prn"), "first\f");
  EXPECT_EQ(content("LPT1.PRN"), "second\f");
  std::filesystem::remove("LPT1.PRN");
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "third")));
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  EXPECT_EQ(content("LPT1.PRN"), "third");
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
  testing::CurrentScratchFolder folder;
  PrinterPorts ports;
  ports.mapPortToCommand(1, {"sh", "-c", "cat > job.bin"});
  const std::string job("\x1b*t150R\0\xff\x0c", 10);
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, job)));
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  EXPECT_EQ(content("job.bin"), job);
  // The next job starts the command again.
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "second")));
  EXPECT_TRUE(printerStatusOk(ports.endJob(1)));
  EXPECT_EQ(content("job.bin"), "second");
}

TEST(PrinterPortCommands, ACommandThatFailsIsAPrinterFailure) {
  testing::CurrentScratchFolder folder;
  PrinterPorts ports;
  // Ends with an error after reading the job.
  ports.mapPortToCommand(1, {"sh", "-c", "cat > /dev/null; exit 3"});
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "job")));
  EXPECT_FALSE(printerStatusOk(ports.endJob(1)));
  // Stops reading at once: the bytes after that fail, and the program lives on.
  ports.mapPortToCommand(2, {"true"});
  EXPECT_FALSE(printerStatusOk(ports.sendBytes(2, std::string(200000, 'x'))));
  EXPECT_FALSE(printerStatusOk(ports.sendByte(2, 'x')));  // failed until the job ends
  EXPECT_FALSE(printerStatusOk(ports.endJob(2)));
  // Cannot be started.
  ports.mapPortToCommand(3, {"no-such-printer-command-here"});
  EXPECT_FALSE(printerStatusOk(ports.sendByte(3, 'x')));
  EXPECT_FALSE(printerStatusOk(ports.endJob(3)));
  EXPECT_EQ(ports.portPath(3), "|no-such-printer-command-here");
}

// Ports that take nothing, or stop taking bytes, or a command that never
// ends: the job fails when its time is up instead of holding the program
// (which froze, Esc included, until the command ended; a named pipe with no
// reader blocked in open for ever). Each case runs in a child process that
// an alarm ends if it hangs; a command that does not end is ended, so no
// process is left behind.
TEST(PrinterPortCommands, PortsThatTakeNoJobFailInsteadOfWaiting) {
  struct Case {
    const char* what;
    std::vector<std::string> command;  // empty: a named pipe
    bool reader;                       // the pipe has a reader that never reads
    std::size_t jobBytes;
    bool bytesTaken;                   // sendBytes went through (the job fitted a pipe buffer)
  };
  const Case cases[] = {
      {"a named pipe with no reader", {}, false, 10, false},
      {"a named pipe whose reader never reads", {}, true, 200000, false},
      {"a command that never reads, a long job", {"sleep", "1000"}, false, 200000, false},
      {"a command that never reads, a short job", {"sleep", "1000"}, false, 100, true},
      {"a command that reads and never ends", {"sh", "-c", "cat >/dev/null; exec sleep 1000"}, false, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::CurrentScratchFolder folder;
    const auto outcome = testing::runInChild([&]() -> std::pair<int, std::string> {
      ::alarm(20);  // a hang ends the child: the test fails
      PrinterPorts ports;
      ports.setTimeouts({0.3, 0.3});
      int reader = -1;
      if (c.command.empty()) {
        if (::mkfifo("lp.fifo", 0600) != 0) return {2, "mkfifo failed"};
        if (c.reader) reader = ::open("lp.fifo", O_RDONLY | O_NONBLOCK);
        ports.mapPort(2, "lp.fifo");
      } else {
        ports.mapPortToCommand(2, c.command);
      }
      std::string report;
      if (printerStatusOk(ports.sendBytes(2, std::string(c.jobBytes, 'x'))) != c.bytesTaken)
        report += "sendBytes gave the wrong status; ";
      if (printerStatusOk(ports.endJob(2))) report += "the job was said to be printed; ";
      if (reader >= 0) ::close(reader);
      if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) report += "a command is still running; ";
      return {report.empty() ? 0 : 1, report};
    });
    EXPECT_EQ(outcome.status, 0) << outcome.report;
  }
}

TEST(PrinterPortCommands, SettingsMapPortsToCommandsOrPathsWithoutAShell) {
  EXPECT_EQ(splitCommandWords("lp -o raw"), (std::vector<std::string>{"lp", "-o", "raw"}));
  EXPECT_EQ(splitCommandWords("  lp   -d 'Office Laser' -t\"a b\"$HOME;x "),
            (std::vector<std::string>{"lp", "-d", "Office Laser", "-ta b$HOME;x"}));
  EXPECT_EQ(splitCommandWords("''"), (std::vector<std::string>{""}));

  testing::CurrentScratchFolder folder;
  PrinterPorts ports;
  const std::map<std::string, std::string> env = {
      {"TAVO_LPT1", "|sh -c 'cat > \"from env.bin\"'"}, {"TAVO_LPT2", "printer.out"}, {"TAVO_LPT3", "|"}};
  mapPortsFromEnvironment(ports, [&](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  EXPECT_EQ(ports.portPath(1), "|sh -c cat > \"from env.bin\"");
  EXPECT_EQ(ports.portPath(2), "printer.out");
  EXPECT_EQ(ports.portPath(3), "LPT3.PRN");  // a "|" with no command keeps the default
  EXPECT_TRUE(printerStatusOk(ports.sendBytes(1, "$(rm -rf .)")));
  ports.closeAll();
  EXPECT_EQ(content("from env.bin"), "$(rm -rf .)");
}

}  // namespace
}  // namespace tavo
