// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// One observer that tells several: every call goes to the first observer,
// then to the others in their order. A failure returned by one ends the call
// there (the run ends with it); runEnded reaches every observer.

#include <vector>

#include "propagation/Propagation.hpp"

namespace tavo {

class ObserverFanOut : public RunObserver {
 public:
  ObserverFanOut(RunObserver& first, const std::vector<RunObserver*>& others) : observers_{&first} {
    for (RunObserver* o : others) {
      if (o) observers_.push_back(o);
    }
  }

  void runStarting() override {
    for (RunObserver* o : observers_) o->runStarting();
  }
  void initialPoint(const RunPoint& epoch) override {
    for (RunObserver* o : observers_) o->initialPoint(epoch);
  }
  std::optional<std::string> openingOutputs(const RunPoint& epoch) override {
    for (RunObserver* o : observers_) {
      if (auto failure = o->openingOutputs(epoch)) return failure;
    }
    return std::nullopt;
  }
  void stepAccepted(double t, double h) override {
    for (RunObserver* o : observers_) o->stepAccepted(t, h);
  }
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override {
    for (RunObserver* o : observers_) {
      if (auto failure = o->outputPoint(point, lastPrintTime)) return failure;
    }
    return std::nullopt;
  }
  void eventFound(double tEvent, const std::string& text, bool falling) override {
    for (RunObserver* o : observers_) o->eventFound(tEvent, text, falling);
  }
  void runEnded(RunEnd end, const std::string& message) override {
    for (RunObserver* o : observers_) o->runEnded(end, message);
  }

 private:
  std::vector<RunObserver*> observers_;
};

}  // namespace tavo
