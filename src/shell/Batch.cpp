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

#include "dosfiles/DosNames.hpp"
#include "input/MissionFile.hpp"
#include "input/MissionTimes.hpp"
#include "mission/MissionLoading.hpp"
#include "mission/MissionSetup.hpp"
#include "dosfiles/DosFiles.hpp"
#include "platform/TableFileOpening.hpp"
#include "shell/AdapterSetting.hpp"
#include "shell/BatchReadings.hpp"
#include "shell/FileIdentity.hpp"
#include "shell/MissionReading.hpp"
#include "shell/ModelSetting.hpp"
#include "shell/MainMenu.hpp"
#include "shell/ProgramContext.hpp"
#include "shell/ProgressText.hpp"
#include "shell/RunDriver.hpp"
#include "shell/RunPlotWiring.hpp"

namespace tavo {

const char* const batchUsageText =
    "  tavo run [-j N] [--no-plots] [--adapter=NAME] [--models=SET] [--eop=FILE]\n"
    "           [--oem[=FILE]] [--events[=FILE]] [--record] [--] FILE.IN [FILE.IN ...]\n"
    "      Runs the missions without screens or keys and writes their output\n"
    "      files into the current folder, the same files as the interactive\n"
    "      program. -j N runs N missions at the same time (default: the number\n"
    "      of processor cores). A progress bar goes to stderr when it is a\n"
    "      terminal. Exit status 0 when every mission ran, 1 when a mission\n"
    "      could not be read or its run failed, 2 for bad arguments, two\n"
    "      missions writing the same output file or a table that would overwrite\n"
    "      a file the batch reads, 3 when every mission ran but the standard\n"
    "      output could not be written, 130 after SIGINT, SIGTERM or SIGHUP.\n"
    "      A mission with plots also writes its end-of-run plot as MISSION.PNG\n"
    "      and the picture pair MISSION.PIC, MISSION.PAR (MISSION: the mission\n"
    "      file's name without .IN), and each plot of a full plot log in the\n"
    "      middle of the run as MISSION_1.PNG, MISSION_1.PIC, ...\n"
    "  --no-plots\n"
    "      Writes no plot files.\n"
    "  --oem[=FILE]\n"
    "      Also writes the states of the output points as a CCSDS Orbit\n"
    "      Ephemeris Message 2.0 (KVN), frame TOD, time system UTC: in\n"
    "      fixed-step mode the epoch and every print time, in event mode the\n"
    "      reported events. Default name MISSION.oem; =FILE for one mission.\n"
    "  --events[=FILE]\n"
    "      Also writes the event summaries of an event-mode run as CSV, one\n"
    "      row per pair of events (shadow entrance to exit with the umbra,\n"
    "      pass rise to set with its peak, ...). Default MISSION.events.csv.\n"
    "  --record\n"
    "      Also writes the run record MISSION.run.json: program version, the\n"
    "      files read and written with their SHA-256, the set-up, the end\n"
    "      reason, evaluations, accepted and rejected steps, wall time.\n";

namespace {

namespace fs = std::filesystem;

// Set by SIGINT, SIGTERM and SIGHUP while a batch runs; the runs stop as on
// Esc. The handler then gives SIGINT and SIGTERM back their default action,
// so that a second one ends the program at once, whatever it is doing. Not
// SIGHUP: a closed terminal sends it twice (the system and the shell).
volatile std::sig_atomic_t batchSignalled = 0;
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t stopSignalHandled[3] = {0, 0, 0};  // by onBatchSignal, in stopSignals' order
extern "C" void onBatchSignal(int) {
  batchSignalled = 1;
  for (int k = 0; k < 3; ++k) {
    if (stopSignalHandled[k] && stopSignals[k] != SIGHUP) std::signal(stopSignals[k], SIG_DFL);
  }
}

constexpr int maxJobs = 9999;

// The job count of -j: "" when it is one, else why not.
std::string parseJobCount(const std::string& text, int& jobs) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return "is not a number of jobs";
  }
  const std::size_t digits = text.find_first_not_of('0');
  if (digits == std::string::npos) return "needs a number of jobs of at least 1";
  if (text.size() - digits > 4) return "is above the largest number of jobs, " + std::to_string(maxJobs);
  jobs = std::stoi(text);
  return {};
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
  std::unique_ptr<MissionExports> exports;  // set: the mission has exports besides its tables
  std::string readError;  // set: the mission could not be read
  std::vector<FileRead> filesRead;  // of this mission
  // Of the whole batch: what no table of this mission may overwrite.
  std::vector<FileRead> filesReadByBatch;
  bool finished = false;
};

// The file a table of the batch would be written into (see tableFileKey);
// for a folder that does not exist, its name: the table cannot be created
// anyway, and two such names are still told apart as DOS would.
FileKey tableKey(const std::string& name) {
  if (auto key = tableFileKey(name)) return *key;
  return FileKey{0, 0, fileIdentity(name)};
}

bool readMission(BatchMission& mission, BatchReadings& shared, const ModelChoice& models) {
  mission.context = std::make_unique<ProgramContext>(mission.headless.console);
  ProgramContext& context = *mission.context;
  context.models = models;
  if (!shared.atmosphereFault().empty()) {
    mission.readError = shared.atmosphereFault();
    return false;
  }
  MissionReadOptions options = programMissionReadOptions();
  options.readGravity = [&shared](const fs::path& path, const std::string& shownName, GravityTables& tables) {
    return shared.readGravity(path, shownName, tables);
  };
  const MissionReadResult read = readMission(mission.name, context.settings, context.gravity,
                                                 context.osculatingElements, options);
  if (read.error) {
    // A fault of a file the mission needs (its gravity file) names the
    // mission too: the batch may hold many.
    mission.readError = read.error->message();
    if (read.error->fileName != mission.name) mission.readError = shownFileName(mission.name) + ": " + mission.readError;
    return false;
  }
  // A model set that cannot serve the mission (a modern epoch before UTC,
  // a run beyond the Earth orientation file) is refused with it.
  if (const RunModels models = runModelsOf(context.settings, context.gravity.j2, context.models);
      !models.refusal.empty()) {
    mission.readError = shownFileName(mission.name) + ": " + models.refusal;
    return false;
  }
  mission.filesRead = filesReadByMission(mission.name, context.settings, read, context.models);
  // The interactive program names the mission in the table headers as its
  // file selection lists it: the file's own name, in the current folder.
  context.settings.inputFileName = fs::path(mission.name).filename().string();
  mission.durationDays = context.settings.durationDays;
  return true;
}

void runMission(BatchMission& mission, const BatchReadings& shared) {
  ProgramContext& context = *mission.context;
  const MissionTimes times = missionTimesOf(context.settings);
  const double start = times.epochTime;
  const double span = times.finalTime - start;
  RunOptions options;
  options.showSummaries = false;
  options.showStatus = false;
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
  if (mission.exports) mission.exports->wire(options);
  RunContext run = runContextOf(context);
  run.atmosphere = &shared.atmosphere();
  run.filesRead = &mission.filesReadByBatch;
  mission.result = runPropagation(run, options);
  if (mission.exports) mission.exports->finish(mission.result);
  mission.done.store(1.0, std::memory_order_relaxed);
}

// What a finished mission tells the user. False when out could not be
// written (a closed pipe): the lines meant for it are lost.
bool reportMission(const BatchMission& mission, std::ostream& out, std::ostream& err) {
  const std::string name = shownFileName(mission.name);
  for (const std::string& file : mission.result.filesWritten) {
    out << mission.name << ": wrote " << file << '\n';
  }
  if (mission.plots) {
    for (const std::string& file : mission.plots->written()) out << mission.name << ": wrote " << file << '\n';
    for (const std::string& failure : mission.plots->failures()) err << mission.name << ": " << failure << '\n';
  }
  if (mission.exports) {
    for (const std::string& file : mission.exports->written()) out << mission.name << ": wrote " << file << '\n';
    for (const std::string& failure : mission.exports->failures()) err << mission.name << ": " << failure << '\n';
  }
  const RunResult& r = mission.result;
  if (r.end == RunEnd::reachedGround) {
    out << mission.name << ": the orbit reached the ground; the run ended there\n";
  } else if (r.end == RunEnd::aborted) {
    err << name << ": stopped; the output files hold the rows written so far\n";
  } else if (r.end == RunEnd::notStarted) {
    err << name << ": stopped before its run started; its output files were left as they were\n";
  } else if (r.end == RunEnd::failed) {
    err << name << ": " << r.message << '\n';
  }
  out.flush();
  const bool written = static_cast<bool>(out);
  out.clear();  // the next mission tries again; its lines are as complete as the system takes them
  return written;
}

// Tables that would overwrite each other or a file that the batch reads
// (a mission, a gravity file, ATMOS76.DAT, PRINTER.DAT), compared as files on
// disk: each is said on err, and the batch is refused before anything runs.
// Also gives every mission the files of the whole batch, for the check that
// its run makes when it opens the tables. False when anything was refused.
bool refuseCollisions(const std::vector<std::unique_ptr<BatchMission>>& missions, std::ostream& err) {
  std::vector<FileRead> filesRead;
  std::map<FileKey, std::string> readRoles;
  for (const auto& m : missions) {
    for (const FileRead& f : m->filesRead) {
      const auto key = existingFileKey(f.path);
      if (key && readRoles.emplace(*key, f.role).second) filesRead.push_back(f);
    }
  }
  // Who writes each file first: the mission (its place in the batch) and
  // which of its output files (1..6).
  struct Writer {
    std::size_t mission;
    int outputFile;
  };
  std::map<FileKey, Writer> writers;
  bool refused = false;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    BatchMission& m = *missions[i];
    m.filesReadByBatch = filesRead;
    const std::string name = shownFileName(m.name);
    bool givenTwice = false;
    for (int k = 1; k <= outputFileCount; ++k) {
      const OutputFile& f = m.context->settings.outputFiles[static_cast<std::size_t>(k - 1)];
      if (!f.enabled) continue;
      const FileKey key = tableKey(f.fileName);
      const std::string table = shownFileName(f.fileName);
      if (auto role = readRoles.find(key); role != readRoles.end()) {
        refused = true;
        err << "tavo run: " << name << ": Output file " << k << " \"" << table << "\" is " << role->second
            << "; the table would overwrite it; nothing was run\n";
        continue;
      }
      const auto [it, inserted] = writers.emplace(key, Writer{i, k});
      if (inserted) continue;
      refused = true;
      const BatchMission& first = *missions[it->second.mission];
      if (it->second.mission == i) {
        err << "tavo run: " << name << " writes output files " << it->second.outputFile << " and " << k
            << " both to " << table << "; nothing was run\n";
      } else if (!first.filesRead.empty() && !m.filesRead.empty() &&
                 existingFileKey(first.filesRead.front().path) == existingFileKey(m.filesRead.front().path)) {
        // The same mission twice in one batch: said once, not for every file.
        if (!givenTwice) err << "tavo run: " << name << " is given twice; nothing was run\n";
        givenTwice = true;
      } else {
        err << "tavo run: " << shownFileName(first.name) << " and " << name << " would both write " << table
            << "; nothing was run\n";
      }
    }
  }
  return !refused;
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
  return bar + text + timeLeftText(elapsedSeconds, fraction);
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
      if (k + 1 >= arguments.size()) {
        error = "tavo run: " + a + " needs a number of jobs of at least 1";
        return false;
      }
      if (const std::string why = parseJobCount(arguments[k + 1], request.jobs); !why.empty()) {
        error = "tavo run: " + a + " " + arguments[k + 1] + " " + why;
        return false;
      }
      ++k;
    } else if (!optionsEnded && a.rfind("-j", 0) == 0) {
      if (const std::string why = parseJobCount(a.substr(2), request.jobs); !why.empty()) {
        error = "tavo run: " + a + " " + why;
        return false;
      }
    } else if (!optionsEnded && a == "--no-plots") {
      request.writePlots = false;
    } else if (!optionsEnded && a.rfind(adapterOptionPrefix, 0) == 0) {
      request.adapterName = a.substr(adapterOptionPrefix.size());
    } else if (!optionsEnded && a.rfind(modelsOptionPrefix, 0) == 0) {
      request.modelsName = a.substr(modelsOptionPrefix.size());
    } else if (!optionsEnded && a.rfind(earthOrientationOptionPrefix, 0) == 0) {
      request.earthOrientationFile = a.substr(earthOrientationOptionPrefix.size());
    } else if (!optionsEnded && parseExportOption(a, request.exports, error)) {
      if (!error.empty()) return false;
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
  if (auto refusal = exportRequestRefusal(request.exports, request.missions.size())) {
    error = *refusal;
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
  // ATMOS76.DAT and each gravity file are read once for all of them.
  std::vector<char> readOk(missions.size(), 0);
  BatchReadings shared;
  {
    std::atomic<std::size_t> nextToRead{0};
    auto reader = [&] {
      for (std::size_t k; (k = nextToRead.fetch_add(1)) < missions.size();) {
        readOk[k] = readMission(*missions[k], shared, request.models) ? 1 : 0;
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
  if (!refuseCollisions(missions, err)) return batchUsageError;
  {
    std::vector<ExportingMission> exporting;
    for (const auto& m : missions) {
      exporting.push_back({m->name, &m->context->settings, exportNamesOf(request.exports, m->name)});
    }
    const std::vector<std::string> collisions =
        exportCollisions(exporting, missions.front()->filesReadByBatch);
    for (const std::string& line : collisions) err << line << '\n';
    if (!collisions.empty()) return batchUsageError;
    for (std::size_t i = 0; i < missions.size(); ++i) {
      if (exporting[i].names.all().empty()) continue;
      const ProgramContext& context = *missions[i]->context;
      missions[i]->exports = std::make_unique<MissionExports>(
          exporting[i].names, missions[i]->name, context.settings,
          runModelsOf(context.settings, context.gravity.j2, context.models), missions[i]->filesRead);
    }
  }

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
  bool reportLost = false;  // out could not be written: lines of the report are lost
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
      runMission(*missions[k], shared);
      std::lock_guard lock(mutex);
      missions[k]->finished = true;
      while (nextToReport < missions.size() && missions[nextToReport]->finished) {
        clearProgress();
        if (!reportMission(*missions[nextToReport], out, err) && !reportLost) {
          reportLost = true;
          err << "tavo run: the standard output cannot be written; the runs go on without their lines\n";
        }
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
    if (m->exports && !m->exports->failures().empty()) return batchRunFailed;
  }
  return reportLost ? batchReportLost : batchSucceeded;
}

int runBatchCommand(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << batchUsageText;
    return batchSucceeded;
  }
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
  const std::optional<ModelChoice> models =
      chooseModels(request.modelsName, request.earthOrientationFile, std::getenv(modelsEnvironmentVariable),
                   std::getenv(earthOrientationEnvironmentVariable), error);
  if (!models) {
    std::cerr << error << '\n';
    return batchUsageError;
  }
  request.models = *models;
  request.progress = ::isatty(STDERR_FILENO) != 0;
  batchSignalled = 0;
  // A signal that was ignored when the program started (nohup, a shell's
  // background job) stays ignored.
  std::vector<std::pair<int, void (*)(int)>> previous;
  for (int k = 0; k < 3; ++k) {
    const int sig = stopSignals[k];
    auto handler = std::signal(sig, SIG_IGN);
    stopSignalHandled[k] = handler != SIG_IGN;
    if (stopSignalHandled[k]) std::signal(sig, onBatchSignal);
    previous.emplace_back(sig, handler);
  }
  // A reader of stdout that has gone (| head) makes writes fail instead of
  // ending the program: the runs go on, and the batch says so.
  auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
  const int status = runBatch(request, std::cout, std::cerr);
  std::signal(SIGPIPE, previousPipe);
  for (const auto& [sig, handler] : previous) std::signal(sig, handler);
  return status;
}

}  // namespace tavo
