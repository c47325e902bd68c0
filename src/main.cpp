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
#include "shell/AdapterSetting.hpp"
#include "shell/Batch.hpp"
#include "shell/MainMenu.hpp"
#include "shell/ProgramContext.hpp"

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

namespace {

constexpr const char* helpText =
    "Usage: tavo [--adapter=NAME]\n"
    "                            the interactive program (needs an 80 x 25 terminal)\n"
    "       tavo run [OPTIONS] FILE.IN [FILE.IN ...]\n"
    "                            batch mode: runs missions without screens\n"
    "       tavo --help          this text\n"
    "       tavo --version       the version\n"
    "\n"
    "TAVO predicts the motion of an Earth satellite by numerical integration and\n"
    "finds the times of orbital events. Mission files (*.IN), PRINTER.DAT and the\n"
    "output tables are read and written in the current directory; see README.md.\n";

int runInteractive(tavo::DisplayAdapter adapter) {
  if (!tavo::attachedToTerminal()) {
    std::fprintf(stderr, "tavo: the interactive program needs a terminal (try tavo --help)\n");
    return 2;
  }
  try {
    tavo::TerminalScreen terminal;  // gives the terminal back on every way out
    tavo::SystemClock clock;
    tavo::Console console(terminal, clock, terminal);
    console.adapter = adapter;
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
  std::vector<std::string> args(argv + 1, argv + argc);
  // --adapter=NAME before everything else is the interactive program's; one
  // before "run" is handed on to the batch command.
  std::optional<std::string> adapterName;
  if (!args.empty() && args[0].rfind(tavo::adapterOptionPrefix, 0) == 0) {
    adapterName = args[0].substr(tavo::adapterOptionPrefix.size());
    if (args.size() > 1 && args[1] == "run") {
      args.erase(args.begin());
      args.insert(args.begin() + 1, std::string(tavo::adapterOptionPrefix) + *adapterName);
    } else if (args.size() > 1) {
      std::fprintf(stderr, "tavo: unknown argument '%s' (try tavo --help)\n", args[1].c_str());
      return 2;
    } else {
      args.clear();
    }
  }
  if (args.empty()) {
    std::string error;
    const auto adapter =
        tavo::chooseDisplayAdapter(adapterName, std::getenv(tavo::adapterEnvironmentVariable), error);
    if (!adapter) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    return runInteractive(*adapter);
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(helpText, stdout);
    std::fputs("\nBatch mode:\n", stdout);
    std::fputs(tavo::batchUsageText, stdout);
    std::fputs("\nBoth:\n", stdout);
    std::fputs(tavo::adapterUsageText, stdout);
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
