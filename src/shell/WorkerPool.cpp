// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/WorkerPool.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tavo {

namespace {

class Pool {
 public:
  explicit Pool(const PoolWork& work) : work_(work), ended_(work.count, 0), errors_(work.count) {}

  // Takes tasks until none is left.
  void work() {
    for (std::size_t k; take(k);) {
      std::exception_ptr error;
      try {
        work_.run(k);
      } catch (...) {
        error = std::current_exception();
      }
      ended(k, error);
    }
    std::lock_guard lock(mutex_);
    --running_;
    wake_.notify_all();
  }

  // Starts up to `count` threads; how many the system started.
  unsigned start(unsigned count) {
    threads_.reserve(count);
    for (unsigned j = 0; j < count && threads_.size() < work_.count; ++j) {
      enter();
      try {
        threads_.emplace_back([this] { work(); });
      } catch (...) {
        // The system starts no more threads (EAGAIN, or no memory for one):
        // go on with those there are.
        std::lock_guard lock(mutex_);
        --running_;
        break;
      }
    }
    return static_cast<unsigned>(threads_.size());
  }

  void enter() {
    std::lock_guard lock(mutex_);
    ++running_;
  }

  // The calling thread while the others work: whileWaiting at every interval.
  void watch() {
    std::unique_lock lock(mutex_);
    while (running_ > 0) {
      wake_.wait_for(lock, std::chrono::duration<double>(work_.intervalSeconds));
      if (running_ > 0) work_.whileWaiting(false);
    }
    work_.whileWaiting(true);
  }

  void join() {
    for (auto& t : threads_) t.join();
    if (tellingFailed_) std::rethrow_exception(tellingFailed_);
  }

 private:
  bool take(std::size_t& k) {
    std::lock_guard lock(mutex_);
    if (next_ >= work_.count) return false;
    k = next_++;
    return true;
  }

  void ended(std::size_t k, std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    ended_[k] = 1;
    errors_[k] = error;
    for (; nextToTell_ < work_.count && ended_[nextToTell_]; ++nextToTell_) {
      // What the telling throws ends the pool: the calling thread throws it
      // once every thread has ended.
      try {
        if (work_.finished && !tellingFailed_) work_.finished(nextToTell_, errors_[nextToTell_]);
      } catch (...) {
        tellingFailed_ = std::current_exception();
      }
    }
  }

  const PoolWork& work_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::size_t next_ = 0, nextToTell_ = 0;
  unsigned running_ = 0;
  std::vector<char> ended_;
  std::vector<std::exception_ptr> errors_;
  std::exception_ptr tellingFailed_;
  std::vector<std::thread> threads_;
};

}  // namespace

unsigned runPool(const PoolWork& work, unsigned jobs) {
  Pool pool(work);
  const unsigned wanted = jobs == 0 ? 1 : jobs;
  const bool callerWaits = static_cast<bool>(work.whileWaiting);
  const unsigned started = pool.start(callerWaits ? wanted : wanted - 1);
  const bool callerWorks = !callerWaits || started == 0;
  if (callerWorks) {
    pool.enter();
    pool.work();
  } else {
    pool.watch();
  }
  pool.join();
  return started + (callerWorks ? 1 : 0);
}

}  // namespace tavo
