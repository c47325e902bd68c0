// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/EventSummary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/Calendar.hpp"
#include "dynamics/Integrator.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "exports/ExportTimes.hpp"
#include "propagation/EventSearch.hpp"

namespace tavo {

// writeRow and refinedColumns place their commas by hand to match this order of thirteen columns;
// refinedColumns supplies the six from peak_elevation_deg to umbra_duration_s. A change here needs
// the same change in both.
const char* const eventSummaryHeader =
    "event,start_utc,start_days,end_utc,end_days,duration_s,peak_elevation_deg,peak_utc,peak_range_km,"
    "umbra_start_utc,umbra_end_utc,umbra_duration_s,note";

namespace {

constexpr double degreesPerRadian = 57.29577951308238;
constexpr int timeDecimals = 3;  // ms in the ISO texts; the days columns carry the full time

// The UTC text of a time of the run (inside its span, which openingOutputs
// found to have UTC).
std::string utcText(double julianDate0, double t) { return runUtcText(julianDate0, t, timeDecimals).value_or(""); }

// Quotes the text only when it holds a comma, a quote or a line break, and doubles each inner
// quote: 5" pipe becomes "5"" pipe".
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The orbit integrated again from one state: the state at any later time,
// each from the same start so that it is a smooth function of the time.
class OrbitFrom {
 public:
  OrbitFrom(ForceModel forces, const IntegratorSettings& settings, double t0, const StateVector& x0)
      : forces_(std::move(forces)), settings_(settings), t0_(t0), x0_(x0) {}
  // Works on copies of the start time and state, so that each call begins from the same point. The
  // whole arc from t0_ is integrated each time, so the cost grows with the distance of t from t0_.
  StateVector at(double t) {
    StateVector x = x0_;
    double s = t0_;
    integrate(forces_, settings_, IntegratorHooks{}, s, t, x);
    return x;
  }

 private:
  ForceModel forces_;
  IntegratorSettings settings_;
  double t0_;
  StateVector x0_;
};

// s: the least tolerance of the refinements, whatever the run's root
// tolerance (a tenth of a millisecond, far below the milliseconds the times
// are written with).
constexpr double refinementTolerance = 1e-4;

// s: half the span of the central difference whose zero is the deepest
// point of a shadow pass; the umbra is then bracketed between the pass's
// ends and that point, and only the brackets depend on it.
constexpr double deepestPointSpan = 1.0;

}  // namespace

EventSummaryExport::EventSummaryExport(std::string path, const RunModels& models)
    : file_(std::move(path), "The event summary file"), models_(models) {}

std::optional<std::string> EventSummaryExport::openingOutputs(const RunPoint&) {
  const OutputPlan& plan = models_.output;
  if (!runUtcText(plan.julianDate0, plan.epochTime, timeDecimals) ||
      !runUtcText(plan.julianDate0, plan.finalTime, timeDecimals)) {
    failure_ = "The event summary file \"" + file_.path() +
               "\" needs UTC dates, from 1960 to the year 9999, and this run leaves them.";
    return failure_;
  }
  if (auto error = file_.open()) return failure_ = *error;
  opened_ = true;
  if (auto error = file_.write(std::string(eventSummaryHeader) + "\n")) return failure_ = *error;
  return std::nullopt;
}

// Returns no error even after a row has failed; such a failure is seen through failure() and
// written().
std::optional<std::string> EventSummaryExport::outputPoint(const RunPoint& point, bool) {
  if (models_.events.eventMode) last_ = Event{point.t, point.state, point.osculating, point.forces};
  return std::nullopt;
}

void EventSummaryExport::eventFound(double tEvent, const std::string&, bool falling) {
  if (!last_ || last_->t != tEvent) return;
  const EventKind& kind = eventKind(models_.events.code);
  Event event = std::move(*last_);
  last_.reset();
  const bool first = !anyEvent_;
  anyEvent_ = true;
  if (kind.pairing == EventPairing::cycle) {
    if (open_) writeRow(&*open_, &event, "");
    open_ = std::move(event);
    return;
  }
  if (kind.pairing != EventPairing::interval) return;
  if (falling == kind.startsFalling) {
    if (open_) writeRow(&*open_, nullptr, "its end was not reported");
    open_ = std::move(event);
  } else if (open_) {
    writeRow(&*open_, &event, "");
    open_.reset();
  } else {
    writeRow(nullptr, &event, first ? "began before the run" : "its start was not reported");
  }
}

void EventSummaryExport::runEnded(RunEnd end, const std::string&) {
  if (!opened_) return;
  if (open_) {
    const bool cycle = eventKind(models_.events.code).pairing == EventPairing::cycle;
    const char* note = end == RunEnd::finalTime ? (cycle ? "the next crossing lies beyond the run"
                                                         : "still going on at the end of the run")
                       : end == RunEnd::failed ? "the run failed before its end"
                                               : "the run was stopped before its end";
    writeRow(&*open_, nullptr, note);
    open_.reset();
  }
  if (auto error = file_.close(); error && failure_.empty()) failure_ = *error;
}

std::string EventSummaryExport::refinedColumns(const Event& start, const Event& end) const {
  // peak_elevation_deg,peak_utc,peak_range_km,umbra_start_utc,umbra_end_utc,umbra_duration_s
  const EventCode code = models_.events.code;
  const double tolerance = std::max(models_.events.rootTolerance, refinementTolerance);
  const EarthModel& earth = models_.forces.earth;
  const double jd0 = models_.output.julianDate0;
  OrbitFrom orbit(start.forces, models_.integrator, start.t, start.state);
  if (code == EventCode::siteElevation) {
    // The peak: where the elevation stops rising (it rises at the pass's
    // rise and falls at its set).
    const double tPeak = findEventTime(start.t, end.t, tolerance, [&](double t) {
      return siteElevationRate(t, orbit.at(t), earth, models_.site);
    });
    SiteGeometry site;
    siteGeometry(tPeak, orbit.at(tPeak), earth, models_.site, site);
    return number("%.6f", site.elevation * degreesPerRadian) + "," + utcText(jd0, tPeak) + "," +
           number("%.3f", site.range) + ",,,";
  }
  if (code == EventCode::earthShadow || code == EventCode::moonShadow) {
    // Negative inside the umbra: the spacecraft's angle from the shadow's
    // axis less the umbra's half-width.
    ShadowGeometry shadow;
    auto umbra = [&](double t) {
      const double penumbraValue = shadowGeometry(t, orbit.at(t), start.elements, code, earth, shadow);
      return penumbraValue + shadow.penumbraAngle - shadow.umbraAngle;
    };
    // The deepest point, where the umbra value stops falling (it falls at
    // the penumbra's entrance and rises at its exit).
    const double tDeepest = findEventTime(start.t, end.t, tolerance, [&](double t) {
      return umbra(t + deepestPointSpan) - umbra(t - deepestPointSpan);
    });
    if (!(umbra(tDeepest) < 0.0)) return ",,,,,";
    const double entrance = findEventTime(start.t, tDeepest, tolerance, umbra);
    const double exit = findEventTime(tDeepest, end.t, tolerance, umbra);
    return ",,," + utcText(jd0, entrance) + "," + utcText(jd0, exit) + "," +
           number("%.3f", exit - entrance);
  }
  return ",,,,,";
}

void EventSummaryExport::writeRow(const Event* start, const Event* end, const std::string& note) {
  if (!failure_.empty()) return;
  const OutputPlan& plan = models_.output;
  const EventCode code = models_.events.code;
  auto times = [&](const Event* e) {
    if (!e) return std::string(",");
    return utcText(plan.julianDate0, e->t) + "," +
           number("%.9f", daysSinceEpoch(e->t, plan.epochTime));
  };
  std::string row = csvField(eventKind(code).summaryName) + "," + times(start) + "," + times(end) + ",";
  std::string refined = ",,,,,";
  if (start && end) {
    row += number("%.3f", end->t - start->t);
    refined = refinedColumns(*start, *end);
  }
  std::string finalNote = note;
  const bool shadow = code == EventCode::earthShadow || code == EventCode::moonShadow;
  if (shadow && start && end && refined == ",,,,,") finalNote = "penumbra only";
  row += "," + refined + "," + csvField(finalNote) + "\n";
  if (auto error = file_.write(row)) {
    failure_ = *error;
    return;
  }
  ++rows_;
}

}  // namespace tavo
