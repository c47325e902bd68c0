#include "shell/Batch.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "input/MissionFile.hpp"
#include "shell/AdapterSetting.hpp"
#include "shell/FileIdentity.hpp"
#include "shell/MissionReading.hpp"
#include "shell/MainMenu.hpp"
#include "shell/ProgramContext.hpp"
#include "shell/RunDriver.hpp"
#include "shell/RunPlotWiring.hpp"

namespace tavo {

const char* const batchUsageText =
    "  tavo run [-j N] [--no-plots] [--adapter=NAME] FILE.IN [FILE.IN ...]\n"
    "      Runs the missions without screens or keys and writes their output\n"
    "      files into the current folder, the same files as the interactive\n"
    "      program. -j N runs N missions at the same time (default: the number\n"
    "      of processor cores). A progress bar goes to stderr when it is a\n"
    "      terminal. Exit status 0 when every mission ran, 1 when a mission\n"
    "      could not be read or its run failed, 2 for bad arguments or two\n"
    "      missions writing the same output file, 130 when interrupted.\n"
    "      A mission with plots also writes its end-of-run plot as MISSION.PNG\n"
    "      and the picture pair MISSION.PIC, MISSION.PAR (MISSION: the mission\n"
    "      file's name without .IN), and each plot of a full plot log in the\n"
    "      middle of the run as MISSION_1.PNG, MISSION_1.PIC, ...\n"
    "  --no-plots\n"
    "      Writes no plot files.\n";

namespace {

namespace fs = std::filesystem;

// Set by SIGINT and SIGTERM while a batch runs; the runs stop as on Esc.
volatile std::sig_atomic_t batchSignalled = 0;
extern "C" void onBatchSignal(int) { batchSignalled = 1; }

bool parseJobCount(const std::string& text, int& jobs) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  jobs = std::stoi(text);
  return jobs >= 1;
}

// One mission of the batch with its own program records.
struct BatchMission {
  explicit BatchMission(std::string fileName) : name(std::move(fileName)) {}

  std::string name;  // as given on the command line
  HeadlessConsole headless;
  std::unique_ptr<ProgramContext> context;
  std::atomic<double> done{0.0};  // fraction of the simulated span reached
  double durationDays = 0.0;
  RunResult result;
  std::unique_ptr<BatchPlotWriter> plots;  // set: the mission's plots are written
  std::string readError;  // set: the mission could not be read
  bool finished = false;
};

bool readMission(BatchMission& mission) {
  mission.context = std::make_unique<ProgramContext>(mission.headless.console);
  ProgramContext& context = *mission.context;
  const std::string atmosphereFault = loadStartupAtmosphere(context);
  if (!atmosphereFault.empty()) {
    mission.readError = atmosphereFault;
    return false;
  }
  MissionReadOptions options = programMissionReadOptions();
  const MissionReadResult read = readMissionFile(mission.name, context.settings, context.gravity,
                                                 context.osculatingElements, options);
  if (read.error) {
    mission.readError = read.error->message();
    return false;
  }
  // The interactive program names the mission in the table headers as its
  // file selection lists it: the file's own name, in the current folder.
  context.settings.inputFileName = fs::path(mission.name).filename().string();
  mission.durationDays = context.settings.durationDays;
  return true;
}

void runMission(BatchMission& mission) {
  ProgramContext& context = *mission.context;
  const double start = context.settings.epochTime;
  const double span = context.settings.finalTime - start;
  RunOptions options;
  options.showSummaries = false;
  options.stepAccepted = [&mission, start, span](double t) {
    if (span > 0.0) {
      const double fraction = std::clamp((t - start) / span, 0.0, 1.0);
      if (fraction > mission.done.load(std::memory_order_relaxed)) {
        mission.done.store(fraction, std::memory_order_relaxed);
      }
    }
  };
  options.stopRequested = [] { return batchSignalled != 0; };
  if (mission.plots) options.drawRunPlot = mission.plots->hook(context);
  RunContext run = runContextOf(context);
  mission.result = runPropagation(run, options);
  mission.done.store(1.0, std::memory_order_relaxed);
}

// What a finished mission tells the user.
void reportMission(const BatchMission& mission, std::ostream& out, std::ostream& err) {
  for (const std::string& file : mission.result.filesWritten) {
    out << mission.name << ": wrote " << file << '\n';
  }
  if (mission.plots) {
    for (const std::string& file : mission.plots->written()) out << mission.name << ": wrote " << file << '\n';
    for (const std::string& failure : mission.plots->failures()) err << mission.name << ": " << failure << '\n';
  }
  const RunResult& r = mission.result;
  if (r.end == RunEnd::reachedGround) {
    out << mission.name << ": the orbit reached the ground; the run ended there\n";
  } else if (r.end == RunEnd::aborted) {
    err << mission.name << ": stopped; the output files hold the rows written so far\n";
  } else if (r.end == RunEnd::failed) {
    err << mission.name << ": " << r.message << '\n';
  }
  out.flush();
}

std::string progressLine(const std::vector<std::unique_ptr<BatchMission>>& missions,
                         double elapsedSeconds) {
  double sum = 0.0;
  std::size_t finished = 0;
  for (const auto& m : missions) {
    const double done = m->done.load(std::memory_order_relaxed);
    sum += done;
    if (done >= 1.0) ++finished;
  }
  const double fraction = missions.empty() ? 1.0 : sum / static_cast<double>(missions.size());
  constexpr int barWidth = 30;
  const int filled = std::clamp(static_cast<int>(fraction * barWidth), 0, barWidth);
  std::string bar = "[";
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(barWidth - filled), '-');
  bar += ']';
  char text[160];
  if (missions.size() == 1) {
    const double days = missions[0]->durationDays;
    std::snprintf(text, sizeof text, " %3d%%  day %.2f of %.2f", static_cast<int>(fraction * 100.0),
                  fraction * days, days);
  } else {
    std::snprintf(text, sizeof text, " %3d%%  %zu of %zu missions done",
                  static_cast<int>(fraction * 100.0), finished, missions.size());
  }
  std::string line = bar + text;
  if (fraction > 0.01 && fraction < 1.0) {
    const double left = elapsedSeconds * (1.0 - fraction) / fraction;
    char eta[64];
    if (left < 120.0) {
      std::snprintf(eta, sizeof eta, "  about %.0f s left", left);
    } else {
      std::snprintf(eta, sizeof eta, "  about %.0f min left", left / 60.0);
    }
    line += eta;
  }
  return line;
}

}  // namespace

bool parseBatchArguments(const std::vector<std::string>& arguments, BatchRequest& request,
                         std::string& error) {
  bool optionsEnded = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& a = arguments[k];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (a == "-j" || a == "--jobs")) {
      if (k + 1 >= arguments.size() || !parseJobCount(arguments[k + 1], request.jobs)) {
        error = "tavo run: " + a + " needs a number of jobs of at least 1";
        return false;
      }
      ++k;
    } else if (!optionsEnded && a.rfind("-j", 0) == 0) {
      if (!parseJobCount(a.substr(2), request.jobs)) {
        error = "tavo run: " + a + " is not a number of jobs of at least 1";
        return false;
      }
    } else if (!optionsEnded && a == "--no-plots") {
      request.writePlots = false;
    } else if (!optionsEnded && a.rfind(adapterOptionPrefix, 0) == 0) {
      request.adapterName = a.substr(adapterOptionPrefix.size());
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      error = "tavo run: unknown option " + a;
      return false;
    } else {
      request.missions.push_back(a);
    }
  }
  if (request.missions.empty()) {
    error = "tavo run: no mission file given (tavo run [-j N] FILE.IN ...)";
    return false;
  }
  return true;
}

int runBatch(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  std::vector<std::unique_ptr<BatchMission>> missions;
  for (const std::string& name : request.missions) {
    missions.push_back(std::make_unique<BatchMission>(name));
    missions.back()->headless.console.adapter = request.adapter;
  }

  unsigned jobs = request.jobs > 0 ? static_cast<unsigned>(request.jobs) : std::thread::hardware_concurrency();
  jobs = std::clamp<unsigned>(jobs, 1, static_cast<unsigned>(missions.size()));

  // Every mission is read before any runs. The readings are independent
  // (each mission has its own records) and are shared among the jobs as the
  // runs are, so that a batch of short runs does not wait for its files one
  // after the other; what they found is said in the order of the batch.
  std::vector<char> readOk(missions.size(), 0);
  {
    std::atomic<std::size_t> nextToRead{0};
    auto reader = [&] {
      for (std::size_t k; (k = nextToRead.fetch_add(1)) < missions.size();) {
        readOk[k] = readMission(*missions[k]) ? 1 : 0;
      }
    };
    std::vector<std::thread> readers;
    for (unsigned j = 1; j < jobs; ++j) readers.emplace_back(reader);
    reader();
    for (auto& t : readers) t.join();
  }
  bool allRead = true;
  for (std::size_t k = 0; k < missions.size(); ++k) {
    if (!readOk[k]) {
      err << missions[k]->readError << '\n';
      allRead = false;
    }
  }
  if (!allRead) {
    err << "tavo run: nothing was run\n";
    return batchRunFailed;
  }
  // Who writes each file first: the mission (its place in the batch) and
  // which of its output files (1..6).
  struct Writer {
    std::size_t mission;
    int outputFile;
  };
  std::map<std::string, Writer> writers;  // by file identity
  bool collision = false;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const BatchMission& m = *missions[i];
    bool givenTwice = false;
    for (int k = 1; k <= outputFileCount; ++k) {
      const OutputFile& f = m.context->settings.outputFiles[static_cast<std::size_t>(k - 1)];
      if (!f.enabled) continue;
      const auto [it, inserted] = writers.emplace(fileIdentity(f.fileName), Writer{i, k});
      if (inserted) continue;
      collision = true;
      const BatchMission& first = *missions[it->second.mission];
      if (it->second.mission == i) {
        err << "tavo run: " << m.name << " writes output files " << it->second.outputFile << " and "
            << k << " both to " << f.fileName << "; nothing was run\n";
      } else if (first.name == m.name) {
        // The same mission twice in one batch: said once, not for every file.
        if (!givenTwice) err << "tavo run: " << m.name << " is given twice; nothing was run\n";
        givenTwice = true;
      } else {
        err << "tavo run: " << first.name << " and " << m.name << " would both write "
            << f.fileName << "; nothing was run\n";
      }
    }
  }
  if (collision) return batchUsageError;
  BatchPlotPlan plotPlan;
  if (request.writePlots) {
    std::vector<BatchPlotMission> plotting;
    for (const auto& m : missions) plotting.push_back({m->name, &m->context->settings});
    plotPlan = planBatchPlots(plotting);
    for (const std::string& line : plotPlan.collisions) err << line << '\n';
    if (!plotPlan.collisions.empty()) return batchUsageError;
    for (std::size_t i = 0; i < missions.size(); ++i) {
      if (missions[i]->context->settings.plotsEnabled) {
        missions[i]->plots = std::make_unique<BatchPlotWriter>(missions[i]->name, i, plotPlan);
      }
    }
  }

  std::mutex mutex;
  std::condition_variable progressWake;
  std::size_t nextToRun = 0, nextToReport = 0, running = jobs;
  bool progressShown = false;
  const auto startTime = std::chrono::steady_clock::now();

  auto clearProgress = [&] {
    if (progressShown) {
      err << "\r\033[K" << std::flush;
      progressShown = false;
    }
  };
  auto worker = [&] {
    for (;;) {
      std::size_t k;
      {
        std::lock_guard lock(mutex);
        if (nextToRun >= missions.size()) break;
        k = nextToRun++;
      }
      runMission(*missions[k]);
      std::lock_guard lock(mutex);
      missions[k]->finished = true;
      while (nextToReport < missions.size() && missions[nextToReport]->finished) {
        clearProgress();
        reportMission(*missions[nextToReport], out, err);
        ++nextToReport;
      }
    }
    std::lock_guard lock(mutex);
    --running;
    progressWake.notify_all();
  };

  std::vector<std::thread> threads;
  for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(worker);
  if (request.progress) {
    std::unique_lock lock(mutex);
    while (running > 0) {
      progressWake.wait_for(lock, std::chrono::duration<double>(request.progressIntervalSeconds));
      if (running == 0) break;
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
      err << '\r' << progressLine(missions, elapsed) << "\033[K" << std::flush;
      progressShown = true;
    }
    clearProgress();
  }
  for (auto& t : threads) t.join();

  if (batchSignalled) return batchInterrupted;
  for (const auto& m : missions) {
    if (m->result.end == RunEnd::failed || m->result.end == RunEnd::aborted) return batchRunFailed;
    if (m->plots && !m->plots->failures().empty()) return batchRunFailed;
  }
  return batchSucceeded;
}

int runBatchCommand(const std::vector<std::string>& arguments) {
  BatchRequest request;
  std::string error;
  if (!parseBatchArguments(arguments, request, error)) {
    std::cerr << error << '\n';
    return batchUsageError;
  }
  const std::optional<DisplayAdapter> adapter =
      chooseDisplayAdapter(request.adapterName, std::getenv(adapterEnvironmentVariable), error);
  if (!adapter) {
    std::cerr << error << '\n';
    return batchUsageError;
  }
  request.adapter = *adapter;
  request.progress = ::isatty(STDERR_FILENO) != 0;
  batchSignalled = 0;
  auto previousInt = std::signal(SIGINT, onBatchSignal);
  auto previousTerm = std::signal(SIGTERM, onBatchSignal);
  const int status = runBatch(request, std::cout, std::cerr);
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return status;
}

}  // namespace tavo
