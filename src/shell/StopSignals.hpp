#pragma once
// SIGINT, SIGTERM and SIGHUP taken as a request to stop, for a command that
// stops at a point of its own choosing and cleans up behind it (a sweep
// removes its temporaries). A signal that was ignored when the program
// started (nohup, a shell's background job) stays ignored.

namespace tavo {

class StopSignals {
 public:
  StopSignals();   // installs the handler
  ~StopSignals();  // gives the signals back the actions they had
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Whether one of the signals came since this was made.
  static bool requested();
};

}  // namespace tavo
