// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/Batch.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "input/InputError.hpp"
#include "outputs/TableFileOpening.hpp"
#include "shell/AdapterSetting.hpp"
#include "shell/ModelSetting.hpp"
#include "shell/BatchMission.hpp"
#include "shell/BatchSignals.hpp"
#include "shell/ProgressText.hpp"
#include "shell/WorkerPool.hpp"

namespace tavo {

namespace {

using Missions = std::vector<std::unique_ptr<BatchMission>>;

// What ended a task by an exception (memory that ran out, the system
// refusing a file operation), in a few words.
std::string exceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an unknown fault";
}

// Every mission is read before any runs. The readings are independent
// (each mission has its own records) and are shared among the jobs as the
// runs are, so that a batch of short runs does not wait for its files one
// after the other; what they found is said in the order of the batch.
// ATMOS76.DAT and each gravity file are read once for all of them.
bool readAll(Missions& missions, BatchShared& shared, unsigned jobs, std::ostream& err) {
  bool allRead = true;
  PoolWork reading;
  reading.count = missions.size();
  reading.run = [&](std::size_t k) { readBatchMission(*missions[k], shared); };
  reading.finished = [&](std::size_t k, std::exception_ptr error) {
    if (error) {
      missions[k]->readError = shownFileName(missions[k]->name) + ": the mission could not be read: " + exceptionText(error);
    }
    if (!missions[k]->readError.empty()) {
      err << missions[k]->readError << '\n';
      allRead = false;
    }
  };
  runPool(reading, jobs);
  return allRead;
}

int batchStatus(const Missions& missions, bool reportLost) {
  if (batchStopRequested()) return batchInterrupted;
  for (const auto& m : missions) {
    if (m->result.end == RunEnd::failed || m->result.end == RunEnd::aborted || !m->failures.empty()) {
      return batchRunFailed;
    }
  }
  return reportLost ? batchReportLost : batchSucceeded;
}

}  // namespace

std::vector<FileRead> filesReadByBatch(const std::vector<std::unique_ptr<BatchMission>>& missions) {
  std::vector<FileRead> files;
  std::map<FileKey, bool> seen;
  for (const auto& m : missions) {
    for (const FileRead& f : m->records.filesRead) {
      const auto key = existingFileKey(f.path);
      if (key && seen.emplace(*key, true).second) files.push_back(f);
    }
  }
  return files;
}

bool readInitialState(const BatchRequest& request, std::optional<OemEphemeris>& state, std::string& error) {
  if (!request.initialState) return true;
  OemReadResult read = readOemFile(*request.initialState);
  if (!read.ephemeris) {
    error = read.error->message();
    return false;
  }
  state = std::move(read.ephemeris);
  return true;
}

int runBatch(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  Missions missions;
  for (const std::string& name : request.missions) {
    missions.push_back(std::make_unique<BatchMission>(name));
    missions.back()->headless.console.adapter = request.adapter;
  }
  unsigned jobs = request.jobs > 0 ? static_cast<unsigned>(request.jobs) : std::thread::hardware_concurrency();
  jobs = std::clamp<unsigned>(jobs, 1, static_cast<unsigned>(missions.size()));

  // The ephemeris every mission starts from, read once before any mission.
  std::optional<OemEphemeris> initialState;
  if (std::string error; !readInitialState(request, initialState, error)) {
    err << "tavo run: " << error << "; nothing was run\n";
    return batchRunFailed;
  }
  BatchReadings readings;
  BatchShared shared{request, readings, {}, {}, initialState ? &*initialState : nullptr};
  if (!readAll(missions, shared, jobs, err)) {
    err << "tavo run: nothing was run\n";
    return batchRunFailed;
  }
  shared.filesRead = filesReadByBatch(missions);
  shared.readKeys = keysOf(shared.filesRead);
  std::vector<MissionPlan> plans;
  for (const auto& m : missions) plans.push_back(m->plan);
  std::vector<std::string> refusals = planRefusals(plans, shared.filesRead);
  for (const auto& m : missions) {
    if (m->exportRefusal) refusals.push_back(*m->exportRefusal);
  }
  for (const std::string& line : refusals) err << line << '\n';
  if (!refusals.empty()) return batchUsageError;

  bool progressShown = false;
  bool reportLost = false;  // out could not be written: lines of the report are lost
  const auto startTime = std::chrono::steady_clock::now();
  auto clearProgress = [&] {
    if (progressShown) err << "\r\033[K" << std::flush;
    progressShown = false;
  };
  PoolWork running;
  running.count = missions.size();
  running.run = [&](std::size_t k) { runBatchMission(*missions[k], shared); };
  running.finished = [&](std::size_t k, std::exception_ptr error) {
    BatchMission& m = *missions[k];
    if (error) {
      m.result.end = RunEnd::failed;
      m.result.message = "The run ended: " + exceptionText(error) + "; its tables hold the rows written so far.";
    }
    clearProgress();
    if (!reportBatchMission(m, out, err) && !reportLost) {
      reportLost = true;
      err << "tavo run: the standard output cannot be written; the runs go on without their lines\n";
    }
  };
  auto drawProgress = [&] {
    std::vector<double> fractions;
    for (const auto& m : missions) fractions.push_back(m->done.load(std::memory_order_relaxed));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    err << '\r' << progressBarText(fractions, missions[0]->durationDays, elapsed) << "\033[K" << std::flush;
    progressShown = true;
  };
  if (request.progress) {
    running.intervalSeconds = request.progressIntervalSeconds;
    running.whileWaiting = [&](bool done) {
      if (done) return clearProgress();
      drawProgress();
    };
    // The bar is there from the start: a batch that ends within the first
    // interval showed nothing at all and looked hung until it returned.
    drawProgress();
  }
  runPool(running, jobs);
  return batchStatus(missions, reportLost);
}

bool batchRequestOf(const std::vector<std::string>& arguments, BatchRequest& request, std::string& error) {
  if (!parseBatchArguments(arguments, request, error)) return false;
  const std::optional<DisplayAdapter> adapter =
      chooseDisplayAdapter(request.adapterName, std::getenv(adapterEnvironmentVariable), error);
  if (!adapter) return false;
  request.adapter = *adapter;
  const std::optional<ModelChoice> models =
      chooseModels(request.modelsName, request.earthOrientationFile, std::getenv(modelsEnvironmentVariable),
                   std::getenv(earthOrientationEnvironmentVariable), error);
  if (!models) return false;
  request.models = *models;
  return true;
}

int runBatchCommand(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << batchUsageText << std::flush;
    return std::cout ? batchSucceeded : batchRunFailed;
  }
  BatchRequest request;
  if (std::string error; !batchRequestOf(arguments, request, error)) {
    std::cerr << error << '\n';
    return batchUsageError;
  }
  request.progress = ::isatty(STDERR_FILENO) != 0;
  BatchSignals signals;
  return runBatch(request, std::cout, std::cerr);
}

}  // namespace tavo
