// TAVO: with no arguments the interactive program on the terminal; with
// "run" the batch mode; --help and --version.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <exception>
#include <string>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/Console.hpp"
#include "platform/terminal/TerminalScreen.hpp"
#include "shell/Batch.hpp"
#include "shell/MainMenu.hpp"
#include "shell/ProgramContext.hpp"

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

namespace {

constexpr const char* helpText =
    "Usage: tavo                 the interactive program (needs an 80 x 25 terminal)\n"
    "       tavo run [-j N] FILE.IN [FILE.IN ...]\n"
    "                            batch mode: runs missions without screens\n"
    "       tavo --help          this text\n"
    "       tavo --version       the version\n"
    "\n"
    "TAVO predicts the motion of an Earth satellite by numerical integration and\n"
    "finds the times of orbital events. Mission files (*.IN), PRINTER.DAT and the\n"
    "output tables are read and written in the current directory; see README.md.\n";

int runInteractive() {
  if (!tavo::attachedToTerminal()) {
    std::fprintf(stderr, "tavo: the interactive program needs a terminal (try tavo --help)\n");
    return 2;
  }
  try {
    tavo::TerminalScreen terminal;  // gives the terminal back on every way out
    tavo::SystemClock clock;
    tavo::Console console(terminal, clock, terminal);
    // A printer port may be sent elsewhere: TAVO_LPT1="|lp -o raw" feeds a command, a path a device or file.
    tavo::mapPortsFromEnvironment(console.printers, [](const std::string& name) -> std::optional<std::string> {
      const char* value = std::getenv(name.c_str());
      return value ? std::optional<std::string>(value) : std::nullopt;
    });
    tavo::ProgramContext context(console);
    tavo::runInteractiveProgram(context, tavo::standardMenuActions());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavo: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return runInteractive();
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(helpText, stdout);
    std::fputs("\nBatch mode:\n", stdout);
    std::fputs(tavo::batchUsageText, stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("tavo %s\n", TAVO_VERSION);
    return 0;
  }
  // Batch mode: "tavo run FILE.IN ..." is dispatched here.
  if (args[0] == "run") return tavo::runBatchCommand({args.begin() + 1, args.end()});
  std::fprintf(stderr, "tavo: unknown argument '%s' (try tavo --help)\n", args[0].c_str());
  return 2;
}
