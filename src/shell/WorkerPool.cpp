#include "shell/WorkerPool.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tavo {

unsigned runPool(const PoolWork& work, unsigned jobs) {
  std::mutex mutex;
  std::condition_variable wake;
  std::size_t nextToRun = 0, nextToTell = 0;
  unsigned running = 0;
  std::vector<char> ended(work.count, 0);
  std::vector<std::exception_ptr> errors(work.count);

  auto worker = [&] {
    for (;;) {
      std::size_t k;
      {
        std::lock_guard lock(mutex);
        if (nextToRun >= work.count) break;
        k = nextToRun++;
      }
      std::exception_ptr error;
      try {
        work.run(k);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard lock(mutex);
      ended[k] = 1;
      errors[k] = error;
      for (; nextToTell < work.count && ended[nextToTell]; ++nextToTell) {
        if (work.finished) work.finished(nextToTell, errors[nextToTell]);
      }
    }
    std::lock_guard lock(mutex);
    --running;
    wake.notify_all();
  };

  const bool callerWaits = static_cast<bool>(work.whileWaiting);
  const unsigned wanted = jobs == 0 ? 1 : jobs;
  std::vector<std::thread> threads;
  for (unsigned j = callerWaits ? 0 : 1; j < wanted && threads.size() < work.count; ++j) {
    {
      std::lock_guard lock(mutex);
      ++running;
    }
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error&) {
      std::lock_guard lock(mutex);
      --running;
      break;  // the system starts no more threads: go on with those there are
    }
  }
  const unsigned started = static_cast<unsigned>(threads.size());
  if (!callerWaits || started == 0) {
    {
      std::lock_guard lock(mutex);
      ++running;
    }
    worker();
  } else {
    std::unique_lock lock(mutex);
    while (running > 0) {
      wake.wait_for(lock, std::chrono::duration<double>(work.intervalSeconds));
      if (running > 0) work.whileWaiting(false);
    }
    work.whileWaiting(true);
  }
  for (auto& t : threads) t.join();
  return started + ((!callerWaits || started == 0) ? 1 : 0);
}

}  // namespace tavo
