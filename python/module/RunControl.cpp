// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "RunControl.hpp"

#include <pythread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace py = pybind11;

namespace tavo::python {

namespace {

// How often a run takes the GIL for the progress callback and, in the main
// thread, Python's signal handlers: often enough that Ctrl+C and a progress
// bar answer at once, seldom enough to cost nothing (a step takes tens of
// microseconds).
constexpr std::chrono::milliseconds checkInterval{100};

// SIGINT while runs go: counted, then handed to the handler that was there
// (Python's). Signal dispositions belong to the process, so this is the
// module's one piece of shared state.
std::mutex chainMutex;
int activeRuns = 0;
bool chained = false;
struct sigaction previousAction;
std::atomic<unsigned> interruptCount{0};

void onInterrupt(int signal, siginfo_t* info, void* context) {
  const int saved = errno;
  interruptCount.fetch_add(1, std::memory_order_relaxed);
  if (previousAction.sa_flags & SA_SIGINFO) {
    previousAction.sa_sigaction(signal, info, context);
  } else {
    previousAction.sa_handler(signal);
  }
  errno = saved;
}

bool callableAction(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void chainInterrupts() {
  std::lock_guard lock(chainMutex);
  if (activeRuns++ > 0) return;
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) != 0 || !callableAction(current)) return;
  previousAction = current;
  struct sigaction ours = current;
  ours.sa_flags = (current.sa_flags | SA_SIGINFO) & ~SA_RESETHAND;
  ours.sa_sigaction = onInterrupt;
  chained = ::sigaction(SIGINT, &ours, nullptr) == 0;
}

void unchainInterrupts() {
  std::lock_guard lock(chainMutex);
  if (--activeRuns > 0 || !chained) return;
  chained = false;
  // A handler set meanwhile (signal.signal) stays.
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
      current.sa_sigaction == onInterrupt) {
    ::sigaction(SIGINT, &previousAction, nullptr);
  }
}

bool inMainThread() {
  static const unsigned long mainIdent =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  return PyThread_get_thread_ident() == mainIdent;
}

}  // namespace

RunControl::RunControl(py::object progress, double epochTime, double finalTime)
    : progress_(std::move(progress)),
      epochTime_(epochTime),
      span_(finalTime - epochTime),
      mainThread_(inMainThread()),
      stopOnInterrupt_(false),
      nextCall_(std::chrono::steady_clock::now() + checkInterval) {
  if (!mainThread_) {
    const py::module_ signal = py::module_::import("signal");
    stopOnInterrupt_ = signal.attr("getsignal")(signal.attr("SIGINT")).is(signal.attr("default_int_handler"));
  }
  chainInterrupts();
  interruptsSeen_ = interruptCount.load(std::memory_order_relaxed);
}

RunControl::~RunControl() { unchainInterrupts(); }

bool RunControl::callPython(bool withProgress) {
  py::gil_scoped_acquire gil;
  if (mainThread_ && PyErr_CheckSignals() != 0) {
    raised_.emplace();
    return false;
  }
  if (withProgress) {
    try {
      progress_(done_);
    } catch (py::error_already_set& error) {
      raised_.emplace(std::move(error));
      return false;
    }
  }
  return true;
}

void RunControl::stepAccepted(double t) {
  if (span_ > 0.0) {
    const double fraction = (t - epochTime_) / span_;
    if (fraction > done_) done_ = fraction < 1.0 ? fraction : 1.0;
  }
}

bool RunControl::stopNow() {
  if (stopped_) return true;
  const unsigned interrupts = interruptCount.load(std::memory_order_relaxed);
  const bool interrupt = interrupts != interruptsSeen_;
  interruptsSeen_ = interrupts;
  if (interrupt && !mainThread_ && stopOnInterrupt_) {
    interrupted_ = stopped_ = true;
    return true;
  }
  const bool withProgress = !progress_.is_none();
  if (!interrupt && !withProgress && !mainThread_) return false;
  const auto now = std::chrono::steady_clock::now();
  if (interrupt || now >= nextCall_) {
    nextCall_ = now + checkInterval;
    if (!callPython(withProgress && !interrupt)) stopped_ = true;
  }
  return stopped_;
}

void RunControl::finish(bool reachedEnd) {
  if (raised_) {
    py::error_already_set error = std::move(*raised_);
    raised_.reset();
    throw error;
  }
  if (interrupted_) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  if (reachedEnd && !progress_.is_none()) {
    done_ = 1.0;
    progress_(done_);
  }
}

}  // namespace tavo::python
