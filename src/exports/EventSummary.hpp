// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// Event summaries: the reported events of an event-mode run gathered into
// pairs, one CSV row per pair with its start, end and duration:
//   - shadow (codes 11, 12): penumbra entrance to exit, with the umbra's
//     entrance and exit inside it;
//   - ground-site pass (13): rise to set, with the peak elevation, its time
//     and the range there;
//   - Sun or Moon above the Earth's limb (15, 14): rise to set;
//   - a quantity above its threshold (altitude, declination, flight-path
//     angle, latitude, speed: codes 2, 3, 4, 7, 10): the crossing upward to
//     the crossing downward;
//   - equator crossings and the angles that only grow or only fall through
//     their threshold (codes 8, 9, 1, 5, 6): each crossing to the next one,
//     a revolution.
// A pair of which only one event lies in the run (or whose other event was
// not reported) has that side empty and says why in its note.
//
// The peak of a pass and the umbra of a shadow are found on the orbit
// integrated again from the pair's first event, with the run's forces and
// tolerance, by the propagation's root finder to the run's root tolerance
// (at least 1e-4 s): the peak where the elevation rate is zero, the umbra's
// entrance and exit on either side of the pass's deepest point. What is
// paired how is the event catalogue's.
//
// Lines end in LF; the header names each column with its unit; texts that
// hold a comma or a quote are quoted. Times (the _utc columns) are ISO 8601
// UTC with its leap seconds and the zone letter ("2016-12-31T23:59:60.000Z",
// runUtcText); the _days columns count days since the epoch on the
// program's own clock, as the tables do.

#include <string>

#include "exports/ExportFile.hpp"
#include "propagation/Propagation.hpp"
#include "propagation/RunPlan.hpp"

namespace tavo {

// The header row of the summaries (without its line end).
extern const char* const eventSummaryHeader;

class EventSummaryExport : public RunObserver {
 public:
  EventSummaryExport(std::string path, const RunModels& models);
  // The summaries go into this open file (see ExportFile::writeInto).
  void writeInto(std::FILE* file) { file_.writeInto(file); }

  std::optional<std::string> openingOutputs(const RunPoint& epoch) override;
  std::optional<std::string> outputPoint(const RunPoint& point, bool lastPrintTime) override;
  void eventFound(double tEvent, const std::string& text, bool falling) override;
  void runEnded(RunEnd end, const std::string& message) override;

  bool written() const { return opened_ && failure_.empty(); }
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return file_.path(); }
  long rowsWritten() const { return rows_; }

 private:
  // One reported event: its time, the state and the force model there (to
  // integrate on from it) and its elements.
  struct Event {
    double t = 0.0;
    StateVector state{};
    OrbitalElements elements;
    ForceModel forces;
  };
  void writeRow(const Event* start, const Event* end, const std::string& note);
  std::string refinedColumns(const Event& start, const Event& end) const;

  ExportFile file_;
  RunModels models_;
  bool opened_ = false;
  bool anyEvent_ = false;
  std::optional<Event> open_;  // a start whose end has not come yet
  std::optional<Event> last_;  // the output point of the event being reported
  long rows_ = 0;
  std::string failure_;
};

}  // namespace tavo
