// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "scripting/RunRecording.hpp"

namespace tavo {

// Keeps a run as plain copies of its points and events, and tells it again to another observer
// later. As an observer, RunRecording stores the epoch apart from the output points and ties each
// event to a point by index. replayRun then walks the points in order, rebuilding each RunPoint
// with the caller's force model.
RecordedPoint RunRecording::recorded(const RunPoint& point, bool lastPrintTime) const {
  RecordedPoint p;
  p.t = point.t;
  p.state = point.state;
  p.osculating = point.osculating;
  if (meanElements_) p.mean = point.mean;
  p.geometry = point.geometry;
  p.lastPrintTime = lastPrintTime;
  return p;
}

std::optional<std::string> RunRecording::openingOutputs(const RunPoint& epoch) {
  epoch_ = recorded(epoch, false);
  return std::nullopt;
}

std::optional<std::string> RunRecording::outputPoint(const RunPoint& point, bool lastPrintTime) {
  points_.push_back(recorded(point, lastPrintTime));
  return std::nullopt;
}

// The event takes the index of the last point stored, 2 after the third one. tEvent is not kept,
// as the replay passes the point's own time.
void RunRecording::eventFound(double tEvent, const std::string& text, bool falling) {
  // Told right after the event's output point.
  if (!points_.empty()) events_.push_back({points_.size() - 1, text, falling});
}

void RunRecording::runEnded(RunEnd end, const std::string& message) {
  ended_ = true;
  end_ = end;
  message_ = message;
}

std::optional<std::string> replayRun(const RunRecording& recording, const ForceModel& forces, RunObserver& observer) {
  const auto pointOf = [&](const RecordedPoint& p) {
    return RunPoint{p.t, p.state, recording.reported(p), p.osculating, p.mean, p.geometry, forces};
  };
  const auto fail = [&](const std::string& failure) {
    // The observer hears of its own failure as the end of the run, so it can still close what it
    // opened.
    observer.runEnded(RunEnd::failed, failure);
    return std::optional<std::string>(failure);
  };
  observer.runStarting();
  // Without an epoch the outputs were never opened, so the observer is told only the start and the
  // end.
  if (!recording.epoch()) {
    observer.runEnded(recording.end(), recording.message());
    return std::nullopt;
  }
  const RunPoint epoch = pointOf(*recording.epoch());
  observer.initialPoint(epoch);
  if (auto failure = observer.openingOutputs(epoch)) return fail(*failure);
  std::size_t nextEvent = 0;
  const auto& events = recording.events();
  for (std::size_t k = 0; k < recording.points().size(); ++k) {
    const RecordedPoint& p = recording.points()[k];
    if (auto failure = observer.outputPoint(pointOf(p), p.lastPrintTime)) return fail(*failure);
    // Events are stored in point order, so one cursor is enough: with events at points 0, 0 and 2,
    // two follow point 0, none point 1 and one point 2.
    for (; nextEvent < events.size() && events[nextEvent].point == k; ++nextEvent) {
      observer.eventFound(p.t, events[nextEvent].text, events[nextEvent].falling);
    }
  }
  observer.runEnded(recording.end(), recording.message());
  return std::nullopt;
}

}  // namespace tavo
