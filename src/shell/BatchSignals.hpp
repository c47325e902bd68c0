// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// The signals of a batch: SIGINT, SIGTERM and SIGHUP stop the runs as Esc
// does (files closed on whole rows, a mission not yet started keeps its old
// files); a second SIGINT or SIGTERM ends the program at once; a signal that
// was ignored when the program started (nohup, a shell's background job)
// stays ignored. SIGPIPE is ignored while the batch runs: a closed stdout
// makes writes fail instead of ending the runs.

namespace tavo {

// True once a stop signal came (safe to ask from any thread).
bool batchStopRequested();

// The handlers while it lives; the previous ones again after.
class BatchSignals {
 public:
  BatchSignals();
  ~BatchSignals();
  BatchSignals(const BatchSignals&) = delete;
  BatchSignals& operator=(const BatchSignals&) = delete;

 private:
  using Handler = void (*)(int);
  Handler previous_[3];
  Handler previousPipe_;
};

}  // namespace tavo
