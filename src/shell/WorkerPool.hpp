// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The jobs of a batch: tasks 0..count-1 shared among worker threads, each
// task's end told in the order of the tasks.

#include <cstddef>
#include <exception>
#include <functional>

namespace tavo {

struct PoolWork {
  std::size_t count = 0;
  // Task k, on a worker thread. An exception it throws ends that task only:
  // it is handed to finished.
  std::function<void(std::size_t k)> run;
  // Told under the pool's lock, in the order 0..count-1, as soon as task k
  // and every one before it have ended; error is set when task k threw.
  std::function<void(std::size_t k, std::exception_ptr error)> finished;
  // When set, the calling thread does no task: it calls this under the
  // pool's lock every intervalSeconds until the tasks are done (the progress
  // bar), and once more at the end with done set.
  std::function<void(bool done)> whileWaiting;
  double intervalSeconds = 0.25;
};

// Runs the work on up to `jobs` threads. A thread that the system cannot
// start (a limit on threads or on memory) is done without: the tasks are
// shared among those that started, and when none did, the calling thread
// does them all (without whileWaiting). Returns the number of threads that
// did tasks.
unsigned runPool(const PoolWork& work, unsigned jobs);

}  // namespace tavo
