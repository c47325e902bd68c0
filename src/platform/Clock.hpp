// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Time of day, for timed pauses.

namespace tavo {

// s: the wall clock's day, after which secondsSinceMidnight starts again at 0.
// (The simulation's day of universal time is astro's secondsPerDay; the
// platform sits below the numeric core and does not see it.)
constexpr double secondsPerClockDay = 86400.0;

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight, 0 <= t < 86400.
  virtual double secondsSinceMidnight() = 0;
  // Lets time pass while a loop polls the keyboard (keeps a busy poll from
  // eating a processor). seconds >= 0.
  virtual void nap(double seconds) = 0;
};

// The machine's local clock.
class SystemClock : public Clock {
 public:
  double secondsSinceMidnight() override;
  void nap(double seconds) override;
};

// A clock for tests and batch runs: time moves only by nap and by the given
// step at every reading, so a timed pause ends after a known number of polls.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0.0, double stepPerReading = 0.0) : now_(start), step_(stepPerReading) {}
  double secondsSinceMidnight() override {
    double t = now_;
    advance(step_);
    return t;
  }
  void nap(double seconds) override { advance(seconds); }
  void set(double t) { now_ = t; }
  void advance(double seconds);
  double now() const { return now_; }

 private:
  double now_;
  double step_;
};

}  // namespace tavo
