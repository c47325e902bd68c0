// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A run kept whole: every output point it reported (its time, state,
// elements and geometry) and every event, in the order the run told them,
// so that the run can be told again to other observers after it has ended.
// A script runs a mission once and then asks for its tables, its ephemeris
// or its event summaries: each is written by the program's own writer, as
// an observer of the run told again (replayRun), and holds what a batch run
// with that export would have written.
//
// Times are SimTime seconds (since 0 h UT of the epoch date).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dynamics/ForceModel.hpp"
#include "propagation/Propagation.hpp"

namespace tavo {

struct RecordedPoint {
  double t = 0.0;
  StateVector state{};
  OrbitalElements osculating;
  OrbitalElements mean;  // mean runs only; zero otherwise
  AuxiliaryGeometry geometry;
  bool lastPrintTime = false;
};

struct RecordedEvent {
  std::size_t point = 0;  // index into RunRecording::points() of its output point
  std::string text;       // the event-type text ("  Entrance"; empty for codes without texts)
  bool falling = false;   // the event function fell across its search interval
};

class RunRecording : public RunObserver {
 public:
  // meanElements: the run reports mean elements (OutputPlan::meanElements).
  explicit RunRecording(bool meanElements) : meanElements_(meanElements) {}

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override;
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override;
  void eventFound(double tEvent, const std::string& text, bool falling) override;
  void runEnded(RunEnd end, const std::string& message) override;

  // The epoch as the outputs were opened with it; none when the run ended
  // before that.
  const std::optional<RecordedPoint>& epoch() const { return epoch_; }
  // The output points after the epoch: the print times in fixed-step mode,
  // the reported events in event mode.
  const std::vector<RecordedPoint>& points() const { return points_; }
  const std::vector<RecordedEvent>& events() const { return events_; }
  bool meanElements() const { return meanElements_; }
  // The elements the run reported at a point (mean in a mean run).
  const OrbitalElements& reported(const RecordedPoint& p) const { return meanElements_ ? p.mean : p.osculating; }
  bool ended() const { return ended_; }
  RunEnd end() const { return end_; }
  const std::string& message() const { return message_; }

 private:
  RecordedPoint recorded(const RunPoint& point, bool lastPrintTime) const;

  bool meanElements_;
  std::optional<RecordedPoint> epoch_;
  std::vector<RecordedPoint> points_;
  std::vector<RecordedEvent> events_;
  bool ended_ = false;
  RunEnd end_ = RunEnd::finalTime;
  std::string message_;
};

// Tells observer the recorded run again: runStarting, the epoch (initialPoint
// and openingOutputs), every output point with its events, and runEnded with
// the run's end, or with the observer's failure, which ends the telling as
// it ends a run. forces stands for the force model of every point: the
// exports integrate from it, and its accumulators and memo are what a
// derivative overwrites (makeForceModel of the run's models and tables).
// Returns the observer's failure.
std::optional<std::string> replayRun(const RunRecording& recording, const ForceModel& forces,
                                     RunObserver& observer);

}  // namespace tavo
