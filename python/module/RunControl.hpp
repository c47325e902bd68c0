// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a script's run asks of Python while it goes, the GIL released: the
// progress callback, the signals (Ctrl+C), and an exception that either
// raises, which ends the run as Esc does and is raised again when the run
// has ended.
//
// Python runs its signal handlers in the main thread only. A run in the
// main thread takes the GIL now and then (every checkInterval of wall time,
// and at once when SIGINT arrives) and lets them run: KeyboardInterrupt, or
// the exception of any handler, stops it. A run in another thread cannot
// run them; while runs go, SIGINT is also counted by a handler of the
// module's own that then calls Python's, so that every run of every thread
// stops on Ctrl+C with KeyboardInterrupt, as long as Python's own handler
// for SIGINT is the default one (which raises KeyboardInterrupt).

#include <pybind11/pybind11.h>

#include <chrono>
#include <optional>

namespace tavo::python {

class RunControl {
 public:
  // progress: a callable taking the fraction of the simulated span done
  // (0..1), or None. span: the run's epoch and final times (s). With the GIL held.
  RunControl(pybind11::object progress, double epochTime, double finalTime);
  ~RunControl();
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  // The GIL released: after an accepted step (progress), and the stop
  // question of every attempted step.
  void stepAccepted(double t);
  bool stopNow();

  // The GIL held, after the run: raises what stopped it (KeyboardInterrupt,
  // the exception of the progress callback or of a signal handler), and
  // tells the progress callback the end of a run that went to it.
  void finish(bool reachedEnd);

 private:
  // With the GIL taken: Python's signal handlers (main thread), then the
  // progress callback. False when one raised.
  bool callPython(bool withProgress);

  pybind11::object progress_;
  double epochTime_, span_;
  double done_ = 0.0;  // fraction of the span reached
  bool mainThread_;
  bool stopOnInterrupt_;  // another thread: SIGINT stops it (Python's handler is the default)
  unsigned interruptsSeen_;
  std::chrono::steady_clock::time_point nextCall_;
  std::optional<pybind11::error_already_set> raised_;
  bool interrupted_ = false;  // another thread, stopped by SIGINT
  bool stopped_ = false;
};

}  // namespace tavo::python
