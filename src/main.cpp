// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// TAVO: with no arguments the interactive program on the terminal or in a
// window; the commands run (batch mode), new, check, sweep and oem-state;
// --help and --version.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/Console.hpp"
#include "platform/DevicePair.hpp"
#include "platform/ProcessSignals.hpp"
#include "platform/display/DisplayChoice.hpp"
#include "platform/terminal/TerminalScreen.hpp"
#include "platform/display/WindowLoading.hpp"
#include "shell/AdapterSetting.hpp"
#include "shell/Batch.hpp"
#include "shell/CheckCommand.hpp"
#include "shell/NewCommand.hpp"
#include "shell/OemState.hpp"
#include "shell/Sweep.hpp"
#include "shell/MainMenu.hpp"
#include "shell/ModelSetting.hpp"
#include "shell/ProgramContext.hpp"

#ifndef TAVO_VERSION
// A build may define its own value, which must be a string literal because --version prints it
// with %s.
#define TAVO_VERSION "unknown"
#endif

namespace {

constexpr const char* helpText =
    "Usage: tavo [--display=D] [--adapter=NAME]\n"
    "                            the interactive program (on an 80 x 25 terminal, or\n"
    "                            in a window when there is no terminal)\n"
    "       tavo run [OPTIONS] FILE.IN [FILE.IN ...]\n"
    "                            batch mode: runs missions without screens\n"
    "       tavo new NAME.IN [OPTIONS]\n"
    "                            writes a commented mission from a few options\n"
    "       tavo check [OPTIONS] FILE.IN [FILE.IN ...]\n"
    "                            what each value of a mission means, and warnings\n"
    "       tavo sweep TEMPLATE.IN PARAMS.csv\n"
    "                            one mission file per row of a CSV table\n"
    "       tavo oem-state FILE.oem TIME\n"
    "                            the state an orbit ephemeris message gives at a time\n"
    "       tavo --help          this text\n"
    "       tavo --version       the version\n";

constexpr const char* aboutText =
    "\n"
    "TAVO predicts the motion of an Earth satellite by numerical integration and\n"
    "finds the times of orbital events. Mission files (*.IN), PRINTER.DAT and the\n"
    "output tables are read and written in the current directory; see README.md.\n";

// A variable that is set but empty counts as unset, so an empty DISPLAY does not pass for a
// display.
bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void runOn(tavo::KeySource& keys, tavo::Presenter& presenter, tavo::DisplayAdapter adapter,
           const tavo::ModelChoice& models) {
  tavo::SystemClock clock;
  tavo::Console console(keys, clock, presenter);
  console.adapter = adapter;
  // A printer port may be sent elsewhere: TAVO_LPT1="|lp -o raw" feeds a command, a path a device or file.
  tavo::mapPortsFromEnvironment(console.printers, [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
  tavo::ProgramContext context(console);
  context.models = models;
  tavo::runInteractiveProgram(context, tavo::standardMenuActions());
}

int runInteractive(tavo::DisplayRequest request, tavo::DisplayAdapter adapter, const tavo::ModelChoice& models) {
  using tavo::DisplayKind;
  const DisplayKind kind = tavo::chooseDisplay(request, tavo::attachedToTerminal(),
                                               environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"));
  if (kind == DisplayKind::none) {
    std::fprintf(stderr, request == tavo::DisplayRequest::terminal
                             ? "tavo: the interactive program needs a terminal (try tavo --help)\n"
                             : "tavo: the interactive program needs a terminal or a display (try tavo --help)\n");
    return 2;
  }
  try {
    // The window first, so that a window that cannot open is reported on a
    // terminal that curses has not taken yet.
    std::unique_ptr<tavo::DesktopWindow> window;
    if (kind != DisplayKind::terminal) {
      tavo::WindowOpening opening = tavo::openWindow(kind == DisplayKind::windowAndTerminal);
      if (!opening.window) {
        std::fprintf(stderr, "tavo: %s\n", opening.error.c_str());
        return 1;
      }
      window = std::move(opening.window);
    }
    if (kind == DisplayKind::window) {
      runOn(*window, *window, adapter, models);
      return 0;
    }
    tavo::TerminalScreen terminal;  // gives the terminal back on every way out
    if (!window) {
      runOn(terminal, terminal, adapter, models);
      return 0;
    }
    tavo::PresenterPair both(*window, terminal);
    tavo::MergedKeySource keys(*window, terminal, [&] { window->waitForInput(std::chrono::milliseconds(10)); });
    runOn(keys, both, adapter, models);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavo: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Writes the text of --help or --version: 0 when it reached the standard
// output whole, else the fault said on stderr and 3, as a batch whose report
// was lost.
int writeStandardOutput(const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "tavo: the standard output cannot be written: %s\n", std::strerror(errno != 0 ? errno : EIO));
  return tavo::batchReportLost;
}

// The program with its arguments (without the program's name); the exit status.
int runTavo(std::vector<std::string> args) {
  // The leading --display=D and --adapter=NAME options, in any order: the
  // display is the interactive program's; an adapter before "run" is handed
  // on to the batch command.
  std::vector<std::string> displayOptions;
  std::optional<std::string> adapterName;
  while (!args.empty()) {
    if (args[0].rfind("--display=", 0) == 0) {
      displayOptions.push_back(args[0]);
    } else if (args[0].rfind(tavo::adapterOptionPrefix, 0) == 0) {
      adapterName = args[0].substr(tavo::adapterOptionPrefix.size());
    } else {
      break;
    }
    args.erase(args.begin());
  }
  const tavo::DisplaySetting display = tavo::displaySetting(displayOptions, std::getenv("TAVO_DISPLAY"));
  if (!display.error.empty() && (args.empty() || (args[0] != "run" && args[0] != "sweep" && args[0] != "check" && args[0] != "new"))) {
    std::fprintf(stderr, "tavo: %s\n", display.error.c_str());
    return 2;
  }
  if (args.empty()) {
    std::string error;
    const auto adapter =
        tavo::chooseDisplayAdapter(adapterName, std::getenv(tavo::adapterEnvironmentVariable), error);
    if (!adapter) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    // The model set of the interactive runs comes from the environment alone.
    const auto models = tavo::chooseModels(std::nullopt, std::nullopt, std::getenv(tavo::modelsEnvironmentVariable),
                                           std::getenv(tavo::earthOrientationEnvironmentVariable), error);
    if (!models) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    return runInteractive(display.request, *adapter, *models);
  }
  if ((args[0] == "--help" || args[0] == "-h" || args[0] == "--version") && args.size() > 1) {
    std::fprintf(stderr, "tavo: %s takes no further argument, found \"%s\" (try tavo --help)\n", args[0].c_str(),
                 args[1].c_str());
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    return writeStandardOutput(std::string(helpText) + tavo::displayOptionHelp + aboutText + "\nBatch mode:\n" +
                               tavo::batchUsageText + "\nMissions:\n" + tavo::newUsageText + tavo::checkUsageText +
                               tavo::sweepUsageText + "\nEphemerides:\n" +
                               tavo::oemStateUsageText + "\nBoth:\n" + tavo::adapterUsageText +
                               tavo::modelsUsageText);
  }
  if (args[0] == "--version") return writeStandardOutput(std::string("tavo ") + TAVO_VERSION + "\n");
  // Batch mode: "tavo run FILE.IN ..." is dispatched here.
  if (args[0] == "run") {
    std::vector<std::string> batchArgs(args.begin() + 1, args.end());
    if (adapterName) batchArgs.insert(batchArgs.begin(), std::string(tavo::adapterOptionPrefix) + *adapterName);
    return tavo::runBatchCommand(batchArgs);
  }
  if (args[0] == "sweep") return tavo::runSweepCommand({args.begin() + 1, args.end()});
  if (args[0] == "check") return tavo::runCheckCommand({args.begin() + 1, args.end()});
  if (args[0] == "new") return tavo::runNewCommand({args.begin() + 1, args.end()});
  if (args[0] == "oem-state") return tavo::runOemStateCommand({args.begin() + 1, args.end()});
  std::fprintf(stderr, "tavo: unknown argument '%s' (try tavo --help)\n", args[0].c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever goes wrong beyond what the program says itself (memory that
  // runs out, a current folder that was removed, the system refusing a
  // thread) ends it with one line and status 1; the files it was writing
  // are closed on the way out, whole rows in the tables and every export
  // and plot file either whole or as it was.
  tavo::ignoreFileSizeLimitSignal();
  try {
    return runTavo(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("tavo: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavo: %s\n", e.what());
  } catch (...) {
    std::fputs("tavo: ended by an unknown fault\n", stderr);
  }
  return 1;
}
